#include "app/frontend/input_settings.h"

#include "base/text.h"
#include "data/ini_file.h"

namespace yeb {
namespace {

const std::u16string Section = u"DIActionMapYeb-09";

std::u16string keyName(const char16_t* what, std::size_t slot) {
    return what + toText(static_cast<long long>(slot));
}

// No control, or a key, button, axis or hat with its number in the low byte.
bool knownControl(std::uint32_t control) {
    const std::uint32_t kind = control & ~0xFFu;
    return control == 0 || kind == KeyboardKey || kind == ControllerButton || kind == ControllerAxis ||
           kind == ControllerHat;
}

}  // namespace

ActionBindings readInputSettings(const std::filesystem::path& gameFolder, const ValueReport& report) {
    const SettingsFile file = readSettingsFile(gameFolder / InputSettingsName, report);
    ActionBindings bindings = defaultBindings();
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        bindings.keys[slot] = static_cast<std::uint8_t>(
            readChecked(file, Section, keyName(u"Key", slot), bindings.keys[slot], {0, 255}, report));
        const auto defaultControl = static_cast<std::int32_t>(bindings.controls[slot]);
        const std::u16string name = keyName(u"Control", slot);
        const std::int32_t control =
            readChecked(file, Section, name, defaultControl, {0, ControllerHat | 0xFF}, report);
        if (knownControl(static_cast<std::uint32_t>(control))) {
            bindings.controls[slot] = static_cast<std::uint32_t>(control);
        } else {
            report(u"INPUT.INI [" + Section + u"] " + name + u"=" + toText(control) + u" is no control a device has; " +
                   toText(defaultControl) + u" is used instead.");
        }
    }
    return bindings;
}

std::optional<std::u16string> writeInputSettings(const std::filesystem::path& gameFolder,
                                                 const ActionBindings& bindings, const ActionBindings& shown) {
    std::vector<IniKey> keys;
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        if (bindings.keys[slot] != shown.keys[slot]) {
            keys.push_back({Section, keyName(u"Key", slot), toText(static_cast<long long>(bindings.keys[slot]))});
        }
        if (bindings.controls[slot] != shown.controls[slot]) {
            keys.push_back(
                {Section, keyName(u"Control", slot), toText(static_cast<long long>(bindings.controls[slot]))});
        }
    }
    if (keys.empty()) return std::nullopt;
    return writeIniKeys(gameFolder / InputSettingsName, keys);
}

}  // namespace yeb
