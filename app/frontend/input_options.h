#pragma once
// The Input Options dialog: the game's 39 actions with the key or controller control bound to each, as the
// game folder's INPUT.INI keeps them. With changes allowed, the player chooses an action and the next key or
// control pressed moves to it (taken from any action that had it); Defaults brings back the default controls;
// OK writes the controls the player changed, and those the file holds in a value it refuses, into the file as it
// stands; Cancel forgets the changes. Otherwise the dialog only shows the controls.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/frontend/settings_values.h"
#include "game/error_log.h"
#include "platform/input/action_bindings.h"

namespace yeb {

class InputOptions {
  public:
    // report: where values of the file out of their range are told.
    // failures: where a controls file that cannot be written is told; none: the choices stay in memory unsaid.
    InputOptions(std::filesystem::path gameFolder, bool edit, const ValueReport& report,
                 WriteFailures* failures = nullptr);

    bool editable() const { return edit_; }
    // The action of a slot and the name of what is bound to it ("" for nothing).
    static std::u16string actionName(int slot);
    std::u16string controlOf(int slot) const;
    // True for an action that takes a key, false for one that takes a controller's button or stick.
    static bool takesKey(int slot);

    // The slot waiting for the next control pressed, -1 none. Choosing again, or an unknown slot, stops waiting.
    void choose(int slot);
    int waiting() const { return configuration_.chosenAction(); }
    // A key (KeyboardKey | key code) or controller control pressed while a slot waits: true when it moved to the
    // slot. A control of another kind than the action's leaves the slot waiting.
    bool pressed(std::uint32_t control);
    // Leaves the action waiting as it was.
    void stopWaiting() { configuration_.chooseAction(-1); }
    void restoreDefaults();
    // Writes the changed controls, and those INPUT.INI holds unreadably, into it; false when it could not be
    // written (the choices then last until the menu closes).
    bool ok();

    const ActionBindings& bindings() const { return configuration_.bindings(); }

  private:
    std::filesystem::path gameFolder_;
    bool edit_;
    WriteFailures* failures_;
    InputConfiguration configuration_;
    ActionBindings shown_;  // as the dialog opened: of what the file reads well, OK writes only what the player changed
};

}  // namespace yeb
