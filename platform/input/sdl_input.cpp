/*
 * Turns SDL events into queues of action changes and a table of key states. handleEvent sorts the
 * events; keyChanged, controllerButton and controllerAxis compare each change with the state they
 * hold, drop repeats and push an entry for the actions bound to the control. The entries wait in a
 * Queue that SdlInput shares with a QueueDevice, whose read hands them to the game. Controllers
 * become known in enumerateDevices, so it has to run before their events have any effect; the
 * keyboard's queue and key states exist from construction and outlast a new enumeration.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "platform/input/key_codes.h"

namespace yeb {

// Held by shared_ptr on both sides, the SdlInput that fills it and the device that empties it, so
// either may be destroyed first.
struct SdlInput::Queue {
    std::deque<InputEntry> entries;
    bool attached = true;  // an unplugged controller can no longer be acquired

    // A full queue gives up its oldest change: the newest say best what the controls are now.
    void push(InputEntry entry) {
        // Making room before the push keeps the length at WaitingInputLimit or less: with 256
        // entries waiting, the 257th pushes out the first.
        if (entries.size() >= WaitingInputLimit) entries.pop_front();
        entries.push_back(entry);
    }
};

namespace {

// The hat direction of the D-pad buttons held, in hundredths of a degree from north; -1 centred.
std::int32_t hatValue(std::uint8_t pad) {
    // The diagonals have to be tested before the single directions, which would match them too:
    // pad 3 (up and right) must give 4500, not 0. Of two opposite buttons the one tested first
    // wins, so up with down gives 0 and left with right gives 9000.
    const bool up = pad & 1, right = pad & 2, down = pad & 4, left = pad & 8;
    if (up && right) return 4500;
    if (right && down) return 13500;
    if (down && left) return 22500;
    if (left && up) return 31500;
    if (up) return 0;
    if (right) return 9000;
    if (down) return 18000;
    if (left) return 27000;
    return -1;
}

// The bit a D-pad button has in the mask that hatValue reads. 0 means the button is not on the
// D-pad, which is how controllerButton and pressedControl tell ordinary buttons from the hat.
std::uint8_t padBit(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 4;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 8;
        default:
            return 0;
    }
}

// The reading end of a Queue. The control list and the assignments are copies made at enumeration,
// so a later setBindings does not change what assignedControl answers until the devices are
// enumerated again.
class QueueDevice final : public InputDevice {
  public:
    QueueDevice(std::int32_t type, std::shared_ptr<SdlInput::Queue> queue, std::vector<ControlName> controls,
                std::vector<std::uint32_t> assigned)
        : type_(type), queue_(std::move(queue)), controls_(std::move(controls)), assigned_(std::move(assigned)) {}

    std::int32_t deviceType() const override { return type_; }
    AcquireResult acquire(std::uint32_t) override {
        // SDL hands input only to the focused window, which is the foreground rule already.
        return queue_->attached ? AcquireResult::Ok : AcquireResult::Other;
    }
    // The queue is left as it is: changes go on collecting in it while the device is not acquired,
    // up to the queue's limit.
    void unacquire() override {}
    bool read(std::vector<InputEntry>& out, std::size_t max) override {
        // An unplugged controller still hands over the releases queued when it went.
        if (!queue_->attached && queue_->entries.empty()) return false;
        // Takes from the front, so changes come out in the order they happened. With 20 waiting
        // and max 16, four stay for the next call. An attached device with an empty queue still
        // returns true: it was readable and nothing had changed.
        for (std::size_t n = 0; n < max && !queue_->entries.empty(); ++n) {
            out.push_back(queue_->entries.front());
            queue_->entries.pop_front();
        }
        return true;
    }
    std::vector<ControlName> controls() const override { return controls_; }
    std::uint32_t assignedControl(std::int32_t slot) const override {
        // The sign is checked before the cast, which would turn a negative slot into a huge index.
        // Slots outside the table answer 0, the same as an action without a control.
        return slot >= 0 && static_cast<std::size_t>(slot) < assigned_.size() ? assigned_[slot] : 0;
    }

  private:
    std::int32_t type_;
    std::shared_ptr<SdlInput::Queue> queue_;
    std::vector<ControlName> controls_;
    std::vector<std::uint32_t> assigned_;
};

// Searches the scancodes upwards, so when several share a key code the lowest one gives the name.
// An empty result means the code has no named key, and keyboardDevice leaves it out of its list.
std::string keyName(std::uint8_t code) {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (keyCodeOfScancode(scancode) == code) return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    }
    return {};
}

std::unique_ptr<InputDevice> keyboardDevice(std::shared_ptr<SdlInput::Queue> queue, const ActionBindings& bindings) {
    std::vector<ControlName> controls;
    // Starts at 1 because 0 is what keyCodeOfScancode returns for a scancode without a key code.
    for (int code = 1; code < 256; ++code) {
        const std::string name = keyName(static_cast<std::uint8_t>(code));
        if (!name.empty()) controls.push_back({KeyboardKey | static_cast<std::uint32_t>(code), name});
    }
    std::vector<std::uint32_t> assigned(InputActionCount, 0);
    // The slot is one shared index into InputActions, the bindings and the assignments, so the
    // three must keep the same order. Slots of other kinds stay 0 here and are filled by
    // controllerDevice.
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        const std::uint8_t key = bindings.keys[slot];
        if (key != 0 && InputActions[slot].kind == ControlKind::Key) assigned[slot] = KeyboardKey | key;
    }
    return std::make_unique<QueueDevice>(KeyboardDevice, std::move(queue), std::move(controls), std::move(assigned));
}

std::string buttonName(int button) {
    // Indexed by SDL's controller button number, so the order must follow SDL's enumeration. A
    // number past the table, such as a paddle on newer controllers, gets the plain "Button".
    static const char* const names[] = {"Button A",       "Button B", "Button X",   "Button Y",    "Back",
                                        "Guide",          "Start",    "Left Stick", "Right Stick", "Left Shoulder",
                                        "Right Shoulder", "D-pad Up", "D-pad Down", "D-pad Left",  "D-pad Right"};
    return button >= 0 && button < static_cast<int>(std::size(names)) ? names[button] : "Button";
}

std::string axisName(int axis) {
    static const char* const names[] = {"Left Stick X",  "Left Stick Y", "Right Stick X",
                                        "Right Stick Y", "Left Trigger", "Right Trigger"};
    return axis >= 0 && axis < static_cast<int>(std::size(names)) ? names[axis] : "Axis";
}

std::unique_ptr<InputDevice> controllerDevice(std::shared_ptr<SdlInput::Queue> queue, const ActionBindings& bindings) {
    std::vector<ControlName> controls;
    // Stops before the D-pad, whose four buttons are offered below as the single hat. Listing them
    // here as well would show controls that controllerButton never sends as buttons.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_DPAD_UP; ++button) {
        controls.push_back({ControllerButton | static_cast<std::uint32_t>(button), buttonName(button)});
    }
    controls.push_back({ControllerHat, "D-pad"});
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        controls.push_back({ControllerAxis | static_cast<std::uint32_t>(axis), axisName(axis)});
    }
    std::vector<std::uint32_t> assigned(InputActionCount, 0);
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        if (InputActions[slot].kind != ControlKind::Key) assigned[slot] = bindings.controls[slot];
    }
    return std::make_unique<QueueDevice>(GameControllerDevice, std::move(queue), std::move(controls),
                                         std::move(assigned));
}

}  // namespace

std::string controlName(std::uint32_t control) {
    // A control packs its kind in bits 12 to 15 and its number in the low byte: ControllerButton
    // with number 4 gives "Back". The hat needs no number.
    const int number = static_cast<int>(control & 0xFF);
    switch (control & 0xF000) {
        case KeyboardKey:
            return keyName(static_cast<std::uint8_t>(number));
        case ControllerButton:
            return buttonName(number);
        case ControllerAxis:
            return axisName(number);
        case ControllerHat:
            return "D-pad";
        default:
            return {};
    }
}

std::uint32_t pressedControl(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            const std::uint8_t code = keyCodeOfScancode(event.key.keysym.scancode);
            // Auto-repeat is refused, so a key that is merely still held does not count as a new
            // press.
            return code == 0 || event.key.repeat != 0 ? 0 : KeyboardKey | code;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            return padBit(event.cbutton.button) != 0
                       ? ControllerHat
                       : ControllerButton | static_cast<std::uint32_t>(event.cbutton.button);
        case SDL_CONTROLLERAXISMOTION:
            // Strictly more than half of the range: 16384 is ignored and 16385 counts, in either
            // direction. This keeps a stick's small drift from being taken for a choice.
            return std::abs(int{event.caxis.value}) > 16384
                       ? ControllerAxis | static_cast<std::uint32_t>(event.caxis.axis)
                       : 0;
        default:
            return 0;
    }
}

// An open controller and the state last reported for it. The instance is the identifier SDL puts
// in its events, which stays the same while device indices shift as controllers come and go.
struct SdlInput::Controller {
    SDL_GameController* handle = nullptr;
    std::int32_t instance = -1;
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    std::uint8_t pad = 0;          // D-pad buttons held
    std::int32_t triggerHeld = 0;  // the right trigger as a button
    // Numbers of the buttons now down, D-pad included; used to drop repeated events and to know
    // what to release when the controller goes.
    std::vector<std::int32_t> buttonsHeld;
    // Last values on the -100..100 scale, kept so that only a change of the scaled value is
    // queued.
    std::array<std::int32_t, SDL_CONTROLLER_AXIS_MAX> axes{};

    ~Controller() {
        if (handle != nullptr) SDL_GameControllerClose(handle);
    }
};

SdlInput::SdlInput() : keyboard_(std::make_shared<Queue>()), mouse_(std::make_shared<Queue>()) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() {
    // The handles must be closed while the subsystem is still running. Left to the member's own
    // destruction, they would be closed after the call below.
    controllers_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::pushBound(Queue& queue, std::uint32_t control, std::int32_t value) const {
    // A control bound to two actions queues two entries, in slot order. The current bindings are
    // read at the moment of the event, not those of the last enumeration.
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        if (InputActions[slot].kind != ControlKind::Key && bindings_.controls[slot] == control) {
            queue.push({InputActions[slot].application, value});
        }
    }
}

std::vector<std::unique_ptr<InputDevice>> SdlInput::enumerateDevices() {
    std::vector<std::unique_ptr<InputDevice>> devices;
    devices.push_back(keyboardDevice(keyboard_, bindings_));
    devices.push_back(std::make_unique<QueueDevice>(MouseDevice, mouse_, std::vector<ControlName>{},
                                                    std::vector<std::uint32_t>(InputActionCount, 0)));
    // Closes the old handles before opening the controllers anew. Devices from an earlier
    // enumeration keep their queue alive but are fed no more, and the new controllers start with
    // nothing held.
    controllers_.clear();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        auto controller = std::make_unique<Controller>();
        controller->handle = SDL_GameControllerOpen(index);
        if (controller->handle == nullptr) continue;
        controller->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller->handle));
        devices.push_back(controllerDevice(controller->queue, bindings_));
        controllers_.push_back(std::move(controller));
    }
    return devices;
}

void SdlInput::keyChanged(int scancode, bool down) {
    const std::uint8_t code = keyCodeOfScancode(scancode);
    if (code == 0) return;
    const bool wasDown = (keys_[code] & 0x80) != 0;
    // Tells real changes from repeats. It also means a release is only reported for a key whose
    // press was seen.
    if (wasDown == down) return;
    keys_[code] = down ? 0x80 : 0;
    // Return pressed while Left Alt is held is the full-screen toggle's and no action's, and so is its release.
    if (code == KeyReturn) {
        if (down) returnToggles_ = (keys_[KeyLeftAlt] & 0x80) != 0;
        // Copied before the flag is cleared, so the release is judged as its press was. Left Alt
        // down, Return down, Left Alt up, Return up: neither Return change reaches an action,
        // though Alt was up by the end. keys_ still records both.
        const bool toggles = returnToggles_;
        if (!down) returnToggles_ = false;
        if (toggles) return;
    }
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        if (InputActions[slot].kind == ControlKind::Key && bindings_.keys[slot] == code) {
            keyboard_->push({InputActions[slot].application, down ? 0x80 : 0});
        }
    }
}

void SdlInput::releaseAll() {
    for (int code = 0; code < 256; ++code) {
        if ((keys_[code] & 0x80) == 0) continue;
        for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
            // keyChanged wants a scancode, so the key code is traced back to one. The first match
            // will do, since keyChanged translates it to the same code again.
            if (keyCodeOfScancode(scancode) == code) {
                keyChanged(scancode, false);
                break;
            }
        }
    }
    for (auto& controller : controllers_) {
        for (std::int32_t button : controller->buttonsHeld) controllerButton(controller->instance, button, false);
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) controllerAxis(controller->instance, axis, 0);
    }
}

void SdlInput::controllerButton(std::int32_t instance, int button, bool down) {
    for (auto& controller : controllers_) {
        // Events of a controller that was not there at the last enumeration match nothing and are
        // ignored.
        if (controller->instance != instance) continue;
        auto& held = controller->buttonsHeld;
        const auto found = std::find(held.begin(), held.end(), button);
        // A press of a button already held, or a release of one that is not, changes nothing; past
        // this point found is valid whenever the button is released.
        if ((found != held.end()) == down) return;
        if (down) {
            held.push_back(button);
        } else {
            held.erase(found);
        }
        // The D-pad's four buttons make one hat.
        std::uint32_t control = ControllerButton | static_cast<std::uint32_t>(button);
        std::int32_t value = down ? 0x80 : 0;
        if (const std::uint8_t bit = padBit(button); bit != 0) {
            // Holding up and then right takes pad from 1 to 3 and the hat from 0 to 4500; letting
            // go of up leaves 2, which is 9000. The hat thus reports the direction still held, and
            // -1 once all four are up.
            controller->pad = down ? controller->pad | bit : controller->pad & ~bit;
            control = ControllerHat;
            value = hatValue(controller->pad);
        }
        pushBound(*controller->queue, control, value);
    }
}

void SdlInput::controllerAxis(std::int32_t instance, int axis, std::int32_t raw) {
    for (auto& controller : controllers_) {
        if (controller->instance != instance || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) continue;
        // Scales SDL's range to -100..100: 16384 becomes 50, and -32768 rounds to -100. Many raw
        // values share one result, so slight jitter mostly ends at the comparison below.
        const auto value = static_cast<std::int32_t>(std::nearbyint(static_cast<float>(raw) * 100.0f / 32767.0f));
        if (controller->axes[axis] == value) return;
        controller->axes[axis] = value;
        // The right trigger fires like a button once pulled past the dead zone.
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            // Raw 6717 scales to 20 and is still up, 6718 scales to 21 and is down. Further travel
            // on the same side of the threshold queues nothing. The entry is always UseItem, as
            // the return below skips pushBound.
            const std::int32_t held = value > 20 ? 0x80 : 0;
            if (held != controller->triggerHeld) controller->queue->push({ActionNumber::UseItem, held});
            controller->triggerHeld = held;
            return;
        }
        pushBound(*controller->queue, ControllerAxis | static_cast<std::uint32_t>(axis), value);
    }
}

void SdlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Backspace yields no text event, so its code is added here. Unlike keyChanged, this
            // takes auto-repeats too, so holding the key goes on deleting.
            if (event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) typed_.push_back(8);
            if (event.key.repeat == 0) keyChanged(event.key.keysym.scancode, true);
            break;
        case SDL_KEYUP:
            keyChanged(event.key.keysym.scancode, false);
            break;
        case SDL_TEXTINPUT:
            // The cast keeps codes above 127 positive: byte 0xE9 is stored as 233 rather than -23
            // where char is signed.
            for (const char c : toAnsi(fromUtf8(event.text.text))) typed_.push_back(static_cast<unsigned char>(c));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            controllerAxis(event.caxis.which, event.caxis.axis, event.caxis.value);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto& controller : controllers_) {
                if (controller->instance != event.cdevice.which) continue;
                // Loops over a copy because controllerButton erases each released button from
                // buttonsHeld.
                for (std::int32_t button : std::vector<std::int32_t>(controller->buttonsHeld)) {
                    controllerButton(controller->instance, button, false);
                }
                for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
                    controllerAxis(controller->instance, axis, 0);
                controller->queue->attached = false;
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        default:
            break;
    }
}

std::vector<std::int32_t> SdlInput::takeTypedCodes() {
    std::vector<std::int32_t> codes;
    // The swap leaves typed_ empty, so each code is handed out once.
    codes.swap(typed_);
    return codes;
}

void pollKeyboard(const SdlInput* input, KeyStates& target) {
    if (input == nullptr) {
        target.fill(0);
        return;
    }
    target = input->keyStates();
}

}  // namespace yeb
