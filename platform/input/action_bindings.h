#pragma once
// Which key and which controller control serve each action of the game, and the model of the controls
// dialog: the player chooses an action, and the next control pressed moves to it.
#include <array>
#include <cstdint>

#include "platform/input/action_map.h"

namespace yeb {

// Control identifiers: the kind in the high bits, the key code, button or axis number in the low byte. A control
// has the same identifier on every device of its kind.
inline constexpr std::uint32_t KeyboardKey = 0x1000;
inline constexpr std::uint32_t ControllerButton = 0x2000;
inline constexpr std::uint32_t ControllerAxis = 0x3000;
inline constexpr std::uint32_t ControllerHat = 0x4000;

struct ActionBindings {
    std::array<std::uint8_t, InputActionCount> keys{};       // key codes, on the keyboard's slots; 0 none
    std::array<std::uint32_t, InputActionCount> controls{};  // controller controls, on the other slots; 0 none
    friend bool operator==(const ActionBindings&, const ActionBindings&) = default;
};

// The keyboard's default keys, and the controller's: D-pad Move, left stick Move axes, right stick Face,
// A Action, B Jump, X Use Item, Y Remote Mine, Start Menu, shoulders Prev and Next Item, stick clicks Prev
// and Next Character.
ActionBindings defaultBindings();

class InputConfiguration {
  public:
    // edit false: the dialog only shows the bindings.
    InputConfiguration(ActionBindings bindings, bool edit) : bindings_(bindings), edit_(edit) {}

    // The action slot the next pressed control goes to; -1 none.
    void chooseAction(std::int32_t slot) { chosen_ = slot; }
    std::int32_t chosenAction() const { return chosen_; }
    // Moves the key or control to the chosen action, taking it from any other action; true when it moved. A key
    // fits only a keyboard action, a controller button a button action, an axis an axis action.
    bool keyPressed(std::uint8_t code);
    bool controlPressed(std::uint32_t control);
    void restoreDefaults();
    const ActionBindings& bindings() const { return bindings_; }

  private:
    ActionBindings bindings_;
    bool edit_;
    std::int32_t chosen_ = -1;
};

}  // namespace yeb
