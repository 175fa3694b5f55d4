#pragma once
// The game's controls: the table of actions every device is mapped onto (with the keyboard's default keys),
// the list of mapped devices, their acquisition for a game and the names of the controls behind an action.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_device.h"

namespace yeb {

enum class ControlKind : std::uint8_t { Axis, Button, Hat, Key };

struct InputAction {
    ActionNumber application{};  // what input reading acts on
    std::uint32_t semantic = 0;  // genre, control kind and, for keys, the key code in the low byte
    const char* name = "";
    ControlKind kind = ControlKind::Button;
};

inline constexpr std::size_t InputActionCount = 39;
extern const std::array<InputAction, InputActionCount> InputActions;

inline constexpr const char* ActionMapName = "DIActionMapYeb-09";

// The key code of a keyboard action (its semantic's low byte); 0 for other kinds.
std::uint8_t defaultKey(const InputAction& action);

using InputDevices = std::vector<std::unique_ptr<InputDevice>>;

// Replaces the devices by those the system finds; when it finds none, the old list stays.
void buildActionMap(InputSystem& system, InputDevices& devices);

// Acquires every device, dropping those that refuse. The fraction of devices registered: a device another
// program holds counts against it, one that failed otherwise is not counted. Nothing left to count gives 0.
float acquireInputDevices(InputDevices& devices, std::uint32_t cooperativeFlags);

void unacquireInputDevices(InputDevices& devices);

// The names of the controls mapped to an action on any device, joined by " or "; "[unassigned]" for none.
std::string controlNamesFor(const InputDevices& devices, ActionNumber application);

}  // namespace yeb
