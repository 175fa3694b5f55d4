#pragma once
// The saved games' services in the program: the loading picture drawn from the one random source on the map
// load's loading screen, the restored music through the game's sound, the tiles prepared as a map load prepares
// them, and the icon textures made again on the device when there is one.
#include <cstdint>

#include "app/root/game_sound.h"
#include "base/random_source.h"
#include "render/device/graphics.h"
#include "save/saved_games.h"
#include "world/map_loader.h"

namespace yeb {

struct ProgramSavedGameServiceParts {
    RandomSource& random;
    MapLoadServices& mapLoad;  // the loading screen and the tiles' preparation
    const GameSound& sound;    // the music
    Graphics& graphics;
};

class ProgramSavedGameServices final : public SavedGameServices {
  public:
    explicit ProgramSavedGameServices(ProgramSavedGameServiceParts parts) : parts_(parts) {}

    float randomDraw() override;
    LoadingScreenCalls& loadingScreen() override;
    void playMusic(std::int32_t soundIndex) override;
    void prepareTiles(Maps& maps, std::int32_t map) override;
    void makeIconTextures(GameData& data) override;

  private:
    ProgramSavedGameServiceParts parts_;
};

}  // namespace yeb
