#pragma once
// The input devices on SDL. SDL feeds events only to the focused window and, headless, keeps no key state of
// its own, so this layer keeps its own from the events it is handed: the key states, and a queue of changes per
// device that input reading takes from. The keyboard is mapped to the default keys, each game controller
// present when the map is built to the controller defaults; the mouse is listed and bound to nothing. Return
// pressed with Left Alt held switches the screen mode and is no action's key then.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/action_bindings.h"

union SDL_Event;

namespace yeb {

using KeyStates = std::array<std::uint8_t, 256>;  // by key code; bit 7 set while down

// Changes a device keeps for the frames to come beyond those read in one frame; when a flood of changes fills
// the queue the oldest is dropped, so the queue never grows without end.
inline constexpr std::size_t WaitingInputLimit = 256;

// The name of a key or controller control ("Left Shift", "Button A", "D-pad", "Left Stick X"); empty for none.
std::string controlName(std::uint32_t control);
// The control a key press, a controller button press or an axis pushed past half its way names; 0 for any
// other event. The D-pad's buttons are its one hat.
std::uint32_t pressedControl(const SDL_Event& event);

class SdlInput final : public InputSystem {
  public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The keyboard, the mouse and every game controller attached now.
    std::vector<std::unique_ptr<InputDevice>> enumerateDevices() override;

    // The controls the next enumeration maps, and the keys read from now on.
    void setBindings(const ActionBindings& bindings) { bindings_ = bindings; }
    const ActionBindings& bindings() const { return bindings_; }

    // Every SDL event goes through here before anything else looks at it.
    void handleEvent(const SDL_Event& event);

    // The keyboard as it is now, by key code.
    const KeyStates& keyStates() const { return keys_; }
    // Characters typed since the last call, as codes of the 8-bit code page (unmappable "?", backspace 8).
    std::vector<std::int32_t> takeTypedCodes();

    struct Queue;  // one per device, shared with the device it feeds

  private:
    void keyChanged(int scancode, bool down);
    void releaseAll();
    void controllerButton(std::int32_t instance, int button, bool down);
    void controllerAxis(std::int32_t instance, int axis, std::int32_t value);
    // An entry for every controller action the control is bound to.
    void pushBound(Queue& queue, std::uint32_t control, std::int32_t value) const;

    ActionBindings bindings_ = defaultBindings();
    KeyStates keys_{};
    bool returnToggles_ = false;  // the Return held went down with Left Alt
    std::vector<std::int32_t> typed_;
    std::shared_ptr<Queue> keyboard_;
    std::shared_ptr<Queue> mouse_;
    struct Controller;
    std::vector<std::unique_ptr<Controller>> controllers_;
};

// The key states into target: a copy of the keyboard, or all keys up without one.
void pollKeyboard(const SdlInput* input, KeyStates& target);

}  // namespace yeb
