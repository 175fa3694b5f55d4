#pragma once
// The world's services for benchmarks: what a game would hear, see or log goes nowhere, so that only the
// world's own work is measured; draws come from draw (0 when unset), scripts return nothing.
#include <functional>

#include "world/world_context.h"
#include "world/world_services.h"

namespace yeb {

class QuietWorld final : public WorldServices {
  public:
    std::function<float()> draw;

    Variant runScript(const ScriptRun&) override { return Variant{}; }
    float random() override { return draw ? draw() : 0.0f; }
    void speak(std::u16string_view, std::int32_t) override {}
    bool voiceEnabled() override { return false; }
    void updateCameraTarget() override {}
    void recalcView(bool, bool) override {}
    void playChannel(std::int32_t) override {}
    void playSound(std::int32_t) override {}
    LaidOutText layoutText(std::int32_t, std::u16string_view, std::int32_t) override { return LaidOutText{}; }
    void postMessage(std::u16string_view) override {}
    void logError(std::u16string_view) override {}
    void placeWeather(std::int32_t) override {}
};

// What a world context is made of, with the quiet services: the start of every benchmark of the world.
struct QuietWorldParts {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    QuietWorld worldServices;
    View view;
    InterfaceWindows windows;
    WorldContext world{data, state, math, worldServices, view, windows};
};

}  // namespace yeb
