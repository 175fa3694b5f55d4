#pragma once
// The frame loop's window on SDL: its events go to the input layer first; the window keeps its own focus,
// minimised state and size from them (headless windows never get focus from the system, so focus starts on).
// The close box asks the game to quit. A windowed device is never lost; a full-screen one is while its window is
// away, and can be reset once it is back. Typed characters go to the shell; the pass observer hears of every
// pass before its events are pumped.
#include <cstdint>

#include "app/shell/frame_host.h"
#include "app/shell/pass_observer.h"
#include "app/shell/shell_services.h"
#include "game/game_state.h"
#include "render/device/graphics.h"

namespace yeb {

class SdlFrameHost final : public FrameHost {
  public:
    struct Parts {
        GameState& state;
        Graphics& graphics;
        Window& window;
        SdlInput& input;
        const std::int16_t& windowed;
        ShellServices& shell;
        PassObserver& passes;
    };
    explicit SdlFrameHost(Parts parts);

    void processPassEvents() override;
    void processEvents() override;
    bool deviceExists() override { return parts_.graphics.device != nullptr; }
    std::int32_t testCooperativeLevel() override;
    void resetDevice(const PresentParameters& params) override;
    bool isForeground() override { return focused_ && !minimised_; }
    void clientSize(std::int32_t& width, std::int32_t& height) override;
    void setTopmost(bool topmost) override;
    void pollKeyboard(KeyStates& keys) override;

    // Re-reads the window's size, after the window was placed.
    void refreshClientSize();

  private:
    void pumpEvents();

    Parts parts_;
    std::uint32_t pass_ = 0;
    bool focused_ = true;
    bool minimised_ = false;
    bool lost_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace yeb
