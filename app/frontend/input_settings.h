#pragma once
// The player's controls, kept in INPUT.INI in the game's folder under [DIActionMapYeb-09]: "Key<slot>" the key
// code and "Control<slot>" the controller control of each action slot. What the file lacks keeps its default.
#include <filesystem>

#include "platform/input/action_bindings.h"

namespace yeb {

inline constexpr const char* InputSettingsName = "INPUT.INI";

ActionBindings readInputSettings(const std::filesystem::path& gameFolder);
void writeInputSettings(const std::filesystem::path& gameFolder, const ActionBindings& bindings);

}  // namespace yeb
