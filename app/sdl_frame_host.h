#pragma once
// The frame loop's window on SDL: its events go to the input layer first; the window keeps its own focus,
// minimised state and size from them (headless windows never get focus from the system, so focus starts on).
// The close box asks the game to quit. A windowed device is never lost; a full-screen one is while its window is
// away, and can be reset once it is back.
#include <cstdint>
#include <functional>

#include "app/frame_host.h"
#include "data/game/game_state.h"
#include "render/device/graphics.h"

namespace yeb {

class SdlFrameHost final : public FrameHost {
  public:
    SdlFrameHost(GameState& state, Graphics& graphics, Window& window, SdlInput& input, const std::int16_t& windowed);

    // Called at the head of every pass with its number, before the events are pumped; a wait for a lost device
    // counts as a pass.
    std::function<void(std::uint32_t pass)> beforePass;
    // Each typed character, as an 8-bit code.
    std::function<void(std::int32_t keyAscii)> keyPress;

    void processPassEvents() override;
    void processEvents() override;
    bool deviceExists() override { return graphics_.device != nullptr; }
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

    GameState& state_;
    Graphics& graphics_;
    Window& window_;
    SdlInput& input_;
    const std::int16_t& windowed_;
    std::uint32_t pass_ = 0;
    bool focused_ = true;
    bool minimised_ = false;
    bool lost_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace yeb
