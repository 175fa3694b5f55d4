#pragma once
// The player's controls, kept in INPUT.INI in the game's folder under [DIActionMapYeb-09]: "Key<slot>" the key
// code and "Control<slot>" the controller control of each action slot. What the file lacks keeps its default.
#include <filesystem>
#include <optional>
#include <string>

#include "app/frontend/settings_values.h"
#include "platform/input/action_bindings.h"

namespace yeb {

inline constexpr const char* InputSettingsName = "INPUT.INI";

// A key code past 255 or a control of no kind the devices have keeps its default and is reported.
ActionBindings readInputSettings(const std::filesystem::path& gameFolder, const ValueReport& report);
// The keys and controls of bindings that differ from shown (the bindings as the dialog opened), and those the
// file holds in a value readInputSettings refuses, set into the file as it stands and written at once
// (writeDialogKeys): a slot the player left alone that the file holds readably keeps whatever the file says,
// another copy's choice among it, and nothing to set writes nothing. Raises error 75 when the file cannot be
// written (it then stays as it was), and returns what the player is to be told of a file in place whose folder
// could not be synced.
std::optional<std::u16string> writeInputSettings(const std::filesystem::path& gameFolder,
                                                 const ActionBindings& bindings, const ActionBindings& shown);

}  // namespace yeb
