#pragma once
// The input devices a game reads, shaped after what the game asks of them: each is acquired for the game
// window, polled, and read as a queue of changes, each change tagged with the application number of the action
// its control is mapped to. The SDL back end and the test fakes implement these.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/action_number.h"

namespace yeb {

// Device kinds by their type number.
inline constexpr std::int32_t MouseDevice = 18;
inline constexpr std::int32_t KeyboardDevice = 19;
inline constexpr std::int32_t GameControllerDevice = 21;

// Cooperative flags.
inline constexpr std::uint32_t NonExclusive = 2;
inline constexpr std::uint32_t Foreground = 4;
inline constexpr std::uint32_t NoWindowsKey = 16;

enum class AcquireResult { Ok, AccessDenied, Other };

// One change of a mapped control: an axis -100..100, a button non-zero while down, a hat in hundredths of a
// degree clockwise from north or -1 when centred.
struct InputEntry {
    ActionNumber action{};
    std::int32_t value = 0;
    friend bool operator==(const InputEntry&, const InputEntry&) = default;
};

// At most this many entries are read from a device per frame; the rest wait for the next.
inline constexpr std::size_t InputBufferSize = 16;

struct ControlName {
    std::uint32_t control = 0;  // the control's identifier, the same on every device of its kind
    std::string name;
};

class InputDevice {
  public:
    virtual ~InputDevice() = default;
    virtual std::int32_t deviceType() const = 0;
    virtual AcquireResult acquire(std::uint32_t cooperativeFlags) = 0;
    virtual void unacquire() = 0;
    // Appends up to max queued entries to out, oldest first; false when the device cannot be read now.
    virtual bool read(std::vector<InputEntry>& out, std::size_t max) = 0;
    // Every control of the device, in the device's own order.
    virtual std::vector<ControlName> controls() const = 0;
    // The control the action map put on action slot, 0 none.
    virtual std::uint32_t assignedControl(std::int32_t slot) const = 0;
};

// Finds the devices that suit the game's actions and maps each one's controls onto the actions.
class InputSystem {
  public:
    virtual ~InputSystem() = default;
    virtual std::vector<std::unique_ptr<InputDevice>> enumerateDevices() = 0;
};

}  // namespace yeb
