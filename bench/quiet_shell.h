#pragma once
// The shell's services for benchmarks: scripts, screens, music, frames and error lines go nowhere, so that only
// the shell's own work is measured. Interpolations are kept and reach their target colour, nothing collides and
// a saved game loads.
#include "app/shell/shell_services.h"

namespace yeb {

class QuietShell final : public ShellServices {
  public:
    void runScript(const ScriptRun&) override {}
    bool applyInterpolation(const LerpRecord&, const Variant&) override { return true; }
    std::int32_t colorLerp(std::int32_t, std::int32_t to, float) override { return to; }
    bool collisionHits(std::int32_t, const Rect&, std::int32_t) override { return false; }
    void updateInterfaceScreens() override {}
    void keyPress(std::int32_t) override {}
    void initBuiltinWindows(bool) override {}
    std::int32_t loadGame(const std::filesystem::path&) override { return 0; }
    void playMusic(std::int32_t) override {}
    void renderFrame() override {}
    void logError(std::u16string_view) override {}
};

}  // namespace yeb
