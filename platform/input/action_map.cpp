/*
 * Holds the table of game actions and works on the list of input devices that serve them.
 * buildActionMap fills the list, acquireInputDevices takes hold of the devices and drops those it
 * cannot get, and unacquireInputDevices lets go of them while keeping the list. controlNamesFor
 * joins table and devices: it asks the devices what is assigned to each slot of an action and
 * turns the answer into text for the player.
 */
#include "platform/input/action_map.h"

namespace yeb {

// The position of an entry is its slot number, which also indexes ActionBindings and is passed to
// assignedControl, so reordering entries changes what those refer to. An action may appear more
// than once: Move Left has one button slot and two key slots.
const std::array<InputAction, InputActionCount> InputActions = {{
    {ActionNumber::Move, 0xFF004601, "Move", ControlKind::Hat},
    {ActionNumber::MoveVertical, 0x0A010202, "Move Vertical", ControlKind::Axis},
    {ActionNumber::MoveHorizontal, 0x0A00C203, "Move Horizontal", ControlKind::Axis},
    {ActionNumber::Face, 0xFF004602, "Face", ControlKind::Hat},
    {ActionNumber::FaceVertical, 0xFF014201, "Face Vertical", ControlKind::Axis},
    {ActionNumber::FaceHorizontal, 0xFF00C201, "Face Horizontal", ControlKind::Axis},
    {ActionNumber::ChangeItem, 0xFF004201, "Change Item", ControlKind::Axis},
    {ActionNumber::ChangeCharacter, 0xFF004202, "Change Character", ControlKind::Axis},
    {ActionNumber::MoveLeft, 0x0A004407, "Move Left", ControlKind::Button},
    {ActionNumber::MoveUp, 0x0A0144E0, "Move Up", ControlKind::Button},
    {ActionNumber::MoveRight, 0x0A004408, "Move Right", ControlKind::Button},
    {ActionNumber::MoveDown, 0x0A0144E8, "Move Down", ControlKind::Button},
    {ActionNumber::Action, 0x0A000402, "Action", ControlKind::Button},
    {ActionNumber::Menu, 0x0A0044FC, "Menu", ControlKind::Button},
    {ActionNumber::UseItem, 0x0A000404, "Use Item", ControlKind::Button},
    {ActionNumber::NextItem, 0x0A0244E4, "Next Item", ControlKind::Button},
    {ActionNumber::PrevItem, 0x0A0244EC, "Prev Item", ControlKind::Button},
    {ActionNumber::NextCharacter, 0x0A07C4E0, "Next Character", ControlKind::Button},
    {ActionNumber::PrevCharacter, 0x0A07C4E8, "Prev Character", ControlKind::Button},
    {ActionNumber::RemoteMine, 0x0A0044FE, "Remote Mine", ControlKind::Button},
    {ActionNumber::Jump, 0x0A000405, "Jump", ControlKind::Button},
    {ActionNumber::MoveLeft, 0x810004CB, "Move Left", ControlKind::Key},
    {ActionNumber::MoveUp, 0x810004C8, "Move Up", ControlKind::Key},
    {ActionNumber::MoveRight, 0x810004CD, "Move Right", ControlKind::Key},
    {ActionNumber::MoveDown, 0x810004D0, "Move Down", ControlKind::Key},
    {ActionNumber::MoveLeft, 0x8100041E, "Move Left", ControlKind::Key},
    {ActionNumber::MoveUp, 0x81000411, "Move Up", ControlKind::Key},
    {ActionNumber::MoveRight, 0x81000420, "Move Right", ControlKind::Key},
    {ActionNumber::MoveDown, 0x8100041F, "Move Down", ControlKind::Key},
    {ActionNumber::Action, 0x8100041C, "Action", ControlKind::Key},
    {ActionNumber::Menu, 0x81000401, "Menu", ControlKind::Key},
    {ActionNumber::UseItem, 0x8100041D, "Use Item", ControlKind::Key},
    {ActionNumber::NextItem, 0x8100042D, "Next Item", ControlKind::Key},
    {ActionNumber::PrevItem, 0x8100042C, "Prev Item", ControlKind::Key},
    {ActionNumber::NextCharacter, 0x81000412, "Next Character", ControlKind::Key},
    {ActionNumber::PrevCharacter, 0x81000410, "Prev Character", ControlKind::Key},
    {ActionNumber::RemoteMine, 0x8100043A, "Remote Mine", ControlKind::Key},
    {ActionNumber::Chat, 0x81000439, "Chat", ControlKind::Key},
    {ActionNumber::Jump, 0x8100042A, "Jump", ControlKind::Key},
}};

std::uint8_t defaultKey(const InputAction& action) {
    // For a key entry the low byte of the semantic number is the key code: 0x8100041E gives 0x1E.
    // Other kinds have no key and give 0.
    return action.kind == ControlKind::Key ? static_cast<std::uint8_t>(action.semantic & 0xFF) : 0;
}

void buildActionMap(InputSystem& system, InputDevices& devices) {
    InputDevices found = system.enumerateDevices();
    // An enumeration that finds nothing leaves the previous list in place.
    if (!found.empty()) devices = std::move(found);
}

float acquireInputDevices(InputDevices& devices, std::uint32_t cooperativeFlags) {
    // The result is the share of counted devices that were acquired. With three devices, one
    // acquired, one denied and one failing otherwise, total drops to 2 and the result is 0.5. A
    // result below 1 therefore tells the caller that access to some device was denied, or that
    // none is left to count.
    int total = static_cast<int>(devices.size());
    int registered = 0;
    for (std::size_t slot = 0; slot < devices.size();) {
        InputDevice& device = *devices[slot];
        const std::uint32_t flags =
            device.deviceType() == KeyboardDevice ? cooperativeFlags | NoWindowsKey : cooperativeFlags;
        const AcquireResult result = device.acquire(flags);
        if (result == AcquireResult::Ok) {
            ++registered;
            ++slot;
            continue;
        }
        // A denied device still counts in the total and so lowers the result; one that fails in
        // another way is left out of it.
        if (result != AcquireResult::AccessDenied) --total;
        // Every device that was not acquired leaves the list. The slot does not advance here,
        // because the next device has just moved into it. A later call counts only the devices
        // that remain.
        devices.erase(devices.begin() + static_cast<std::ptrdiff_t>(slot));
    }
    // With nothing counted there is nothing registered: the caller offers to retry.
    if (total <= 0) return 0.0f;
    return static_cast<float>(registered) / static_cast<float>(total);
}

void unacquireInputDevices(InputDevices& devices) {
    for (auto& device : devices) {
        if (device) device->unacquire();
    }
}

std::string controlNamesFor(const InputDevices& devices, ActionNumber application) {
    std::string text;
    for (std::size_t slot = 0; slot < InputActions.size(); ++slot) {
        // All slots of the action contribute, so the names of its button and its keys end up in
        // one text.
        if (InputActions[slot].application != application) continue;
        // The map is built from the last device to the first, so the first device's assignment is the one the
        // action keeps; a control of any device with that identifier counts.
        std::uint32_t assigned = 0;
        for (const auto& device : devices) {
            assigned = device->assignedControl(static_cast<std::int32_t>(slot));
            if (assigned != 0) break;
        }
        if (assigned == 0) continue;
        // Each device that has the assigned control adds its own name for it, so two devices
        // sharing an identifier give two entries.
        for (const auto& device : devices) {
            for (const ControlName& control : device->controls()) {
                if (control.control == assigned) text += control.name + " or ";
            }
        }
    }
    // Each name was added with a trailing " or ", and the last four characters are cut: "A or B or
    // " becomes "A or B". The text is also empty when a control is assigned but no device in the
    // list has it.
    return text.empty() ? "[unassigned]" : text.substr(0, text.size() - 4);
}

}  // namespace yeb
