#pragma once
// The map load's services for tests, benchmarks and fuzz targets that load maps: by default no loading
// pictures or screens, every draw 0, notices and refusals dropped, tiles left as read and no view. A test changes
// an answer or watches a call through onDraw, onMessage, onRefused, onPrepareTiles or onRecalcView, and gives the
// loading screen it watches when it makes one.
#include <cstdint>
#include <functional>
#include <string_view>

#include "support/loading_screen_stand_ins.h"
#include "world/map_loader.h"

namespace yeb::test {

class StandInMapLoad final : public MapLoadServices {
  public:
    explicit StandInMapLoad(LoadingScreenCalls& screen = quietLoadingScreen()) : screen_(screen) {}

    float randomDraw() override { return onDraw(); }
    LoadingScreenCalls& loadingScreen() override { return screen_; }
    void postMessage(std::u16string_view text) override { onMessage(text); }
    void refused(std::u16string_view reason) override { onRefused(reason); }
    void prepareTiles(Maps& maps, std::int32_t map) override { onPrepareTiles(maps, map); }
    void recalcView(bool fillWindowContents, bool playMapMusic) override {
        onRecalcView(fillWindowContents, playMapMusic);
    }

    std::function<float()> onDraw = [] { return 0.0f; };
    std::function<void(std::u16string_view)> onMessage = [](std::u16string_view) {};
    std::function<void(std::u16string_view)> onRefused = [](std::u16string_view) {};
    std::function<void(Maps&, std::int32_t)> onPrepareTiles = [](Maps&, std::int32_t) {};
    std::function<void(bool, bool)> onRecalcView = [](bool, bool) {};

  private:
    LoadingScreenCalls& screen_;
};

}  // namespace yeb::test
