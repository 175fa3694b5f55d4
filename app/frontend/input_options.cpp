/*
 * Puts the dialog's slot numbers onto an InputConfiguration, which holds the bindings being edited
 * and the slot that waits. The settings are read once, at construction, and a copy of them is
 * kept. choose sets a slot waiting, pressed offers it a control, and ok hands the current bindings
 * and that copy to the writer; until then no change reaches the file.
 */
#include "app/frontend/input_options.h"

#include "app/frontend/input_settings.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/input/sdl_input.h"

namespace yeb {

// The members must stay declared in this order: configuration_ reads through gameFolder_, since
// the parameter has been moved from, and shown_ copies configuration_.
InputOptions::InputOptions(std::filesystem::path gameFolder, bool edit, const ValueReport& report,
                           WriteFailures* failures)
    : gameFolder_(std::move(gameFolder)),
      edit_(edit),
      failures_(failures),
      configuration_(readInputSettings(gameFolder_, report), edit),
      shown_(configuration_.bindings()) {}

std::u16string InputOptions::actionName(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= InputActionCount) return {};
    return fromUtf8(InputActions[static_cast<std::size_t>(slot)].name);
}

std::u16string InputOptions::controlOf(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= InputActionCount) return {};
    const auto index = static_cast<std::size_t>(slot);
    const ActionBindings& bound = bindings();
    // A key slot holds a bare key code, so its kind is added before the name is looked up; an
    // unbound 0 stays a plain 0.
    const std::uint32_t control = InputActions[index].kind == ControlKind::Key
                                      ? (bound.keys[index] != 0 ? KeyboardKey | bound.keys[index] : 0)
                                      : bound.controls[index];
    return fromUtf8(controlName(control));
}

bool InputOptions::takesKey(int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < InputActionCount &&
           InputActions[static_cast<std::size_t>(slot)].kind == ControlKind::Key;
}

void InputOptions::choose(int slot) {
    const bool known = slot >= 0 && static_cast<std::size_t>(slot) < InputActionCount;
    // A dialog that may not edit passes -1 whatever the slot, so choose never starts a wait there.
    configuration_.chooseAction(edit_ && known && slot != waiting() ? slot : -1);
}

bool InputOptions::pressed(std::uint32_t control) {
    // The bits under 0xF000 tell the kind and the low byte is the key code: KeyboardKey | 30 goes
    // on as key 30.
    if ((control & 0xF000) == KeyboardKey) return configuration_.keyPressed(static_cast<std::uint8_t>(control & 0xFF));
    return configuration_.controlPressed(control);
}

void InputOptions::restoreDefaults() {
    configuration_.restoreDefaults();
    configuration_.chooseAction(-1);
}

bool InputOptions::ok() {
    if (!edit_) return true;
    try {
        const std::optional<std::u16string> notice = writeInputSettings(gameFolder_, bindings(), shown_);
        // A notice still counts as success: the file is in place, and only the sync of its folder
        // failed.
        if (notice && failures_ != nullptr) failures_->reportUnsynced(gameFolder_ / InputSettingsName, *notice);
        return true;
    } catch (const Error& e) {
        if (failures_ != nullptr) failures_->report(gameFolder_ / InputSettingsName, e.description());
        return false;
    }
}

}  // namespace yeb
