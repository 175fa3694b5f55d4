/*
 * Builds the default key and controller assignments from the InputActions table and lets a dialog
 * move them one at a time. Both arrays of a binding set are indexed by slot, the position in
 * InputActions, so an action listed several times has separate bindings. A press takes effect only
 * in edit mode and after chooseAction has named a slot of the matching kind. A successful move
 * clears that choice, so the next one needs a new chooseAction.
 */
#include "platform/input/action_bindings.h"

#include <SDL2/SDL_gamecontroller.h>

namespace yeb {
namespace {

// The controller's default control for an action number of the given kind; 0 none.
std::uint32_t controllerDefault(ActionNumber application, ControlKind kind) {
    // The kind decides first because one action number can have slots of several kinds: Jump's
    // button slot gets B, its key slot 0.
    switch (kind) {
        case ControlKind::Hat:
            return application == ActionNumber::Move ? ControllerHat : 0;
        case ControlKind::Axis:
            switch (application) {
                case ActionNumber::MoveVertical:
                    return ControllerAxis | SDL_CONTROLLER_AXIS_LEFTY;
                case ActionNumber::MoveHorizontal:
                    return ControllerAxis | SDL_CONTROLLER_AXIS_LEFTX;
                case ActionNumber::FaceVertical:
                    return ControllerAxis | SDL_CONTROLLER_AXIS_RIGHTY;
                case ActionNumber::FaceHorizontal:
                    return ControllerAxis | SDL_CONTROLLER_AXIS_RIGHTX;
                default:
                    return 0;
            }
        case ControlKind::Button:
            switch (application) {
                case ActionNumber::Action:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_A;
                case ActionNumber::Jump:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_B;
                case ActionNumber::UseItem:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_X;
                case ActionNumber::RemoteMine:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_Y;
                case ActionNumber::Menu:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_START;
                case ActionNumber::PrevItem:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
                case ActionNumber::NextItem:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
                case ActionNumber::PrevCharacter:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_LEFTSTICK;
                case ActionNumber::NextCharacter:
                    return ControllerButton | SDL_CONTROLLER_BUTTON_RIGHTSTICK;
                default:
                    return 0;
            }
        case ControlKind::Key:
            return 0;
    }
    return 0;
}

ControlKind kindOfControl(std::uint32_t control) {
    // Only the kind bits are compared, so 0x3001 gives 0x3000, an axis. A value with unknown kind
    // bits counts as a button.
    switch (control & 0xF000) {
        case ControllerAxis:
            return ControlKind::Axis;
        case ControllerHat:
            return ControlKind::Hat;
        case KeyboardKey:
            return ControlKind::Key;
        default:
            return ControlKind::Button;
    }
}

}  // namespace

ActionBindings defaultBindings() {
    ActionBindings bindings;
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        const InputAction& action = InputActions[slot];
        bindings.keys[slot] = defaultKey(action);
        bindings.controls[slot] = controllerDefault(action.application, action.kind);
    }
    return bindings;
}

bool InputConfiguration::keyPressed(std::uint8_t code) {
    // The sign is tested before the cast, which would turn -1 into a huge index. Code 0 is refused
    // because it marks an empty slot.
    if (!edit_ || chosen_ < 0 || static_cast<std::size_t>(chosen_) >= InputActionCount || code == 0) return false;
    const auto slot = static_cast<std::size_t>(chosen_);
    if (InputActions[slot].kind != ControlKind::Key) return false;
    // The old holder is cleared before the new assignment. In the other order, pressing the key
    // the slot already has would erase it.
    for (std::uint8_t& key : bindings_.keys) {
        if (key == code) key = 0;
    }
    bindings_.keys[slot] = code;
    chosen_ = -1;
    return true;
}

bool InputConfiguration::controlPressed(std::uint32_t control) {
    if (!edit_ || chosen_ < 0 || static_cast<std::size_t>(chosen_) >= InputActionCount || control == 0) return false;
    const auto slot = static_cast<std::size_t>(chosen_);
    // A control of the wrong kind leaves the choice standing, so the player can simply press
    // another.
    if (InputActions[slot].kind != kindOfControl(control)) return false;
    for (std::uint32_t& bound : bindings_.controls) {
        if (bound == control) bound = 0;
    }
    bindings_.controls[slot] = control;
    chosen_ = -1;
    return true;
}

void InputConfiguration::restoreDefaults() {
    // The chosen slot survives this, so a press that follows still goes to it.
    if (edit_) bindings_ = defaultBindings();
}

}  // namespace yeb
