#pragma once
// The saved games' services for tests, benchmarks and fuzz targets that save and load: by default no loading
// pictures or screens, every draw 0, no music, tiles left as read and no icons made. A test changes an answer
// or watches a call through onDraw, onMusic or onIconTextures, and gives the loading screen it watches when it
// makes one.
#include <cstdint>
#include <functional>

#include "save/saved_games.h"
#include "support/loading_screen_stand_ins.h"

namespace yeb::test {

class StandInSavedGames final : public SavedGameServices {
  public:
    explicit StandInSavedGames(LoadingScreenCalls& screen = quietLoadingScreen()) : screen_(screen) {}

    float randomDraw() override { return onDraw(); }
    LoadingScreenCalls& loadingScreen() override { return screen_; }
    void playMusic(std::int32_t soundIndex) override { onMusic(soundIndex); }
    void prepareTiles(Maps&, std::int32_t) override {}
    void makeIconTextures(GameData& data) override { onIconTextures(data); }

    std::function<float()> onDraw = [] { return 0.0f; };
    std::function<void(std::int32_t)> onMusic = [](std::int32_t) {};
    std::function<void(GameData&)> onIconTextures = [](GameData&) {};

  private:
    LoadingScreenCalls& screen_;
};

}  // namespace yeb::test
