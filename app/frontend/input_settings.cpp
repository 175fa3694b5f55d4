/*
 * Turns each action slot into two numbered ini keys and back. Reading starts from the default
 * bindings and replaces those for which the file gives a usable value. Writing lists the current
 * and the opening bindings in the same form and leaves the comparison to writeDialogKeys, along
 * with the reading routine itself, so that loading and saving refuse the same values.
 */
#include "app/frontend/input_settings.h"

#include <vector>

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
    // Clearing the low byte leaves the kind, so ControllerButton | 3 compares equal to
    // ControllerButton. The absence of a control is tested on the whole value instead.
    const std::uint32_t kind = control & ~0xFFu;
    return control == 0 || kind == KeyboardKey || kind == ControllerButton || kind == ControllerAxis ||
           kind == ControllerHat;
}

ActionBindings readBindings(SettingsFile& file, const ValueReport& report) {
    ActionBindings bindings = defaultBindings();
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        // The range check has to come before the narrowing: a cast alone would turn 256 into 0,
        // which means no key.
        bindings.keys[slot] = static_cast<std::uint8_t>(
            readChecked(file, Section, keyName(u"Key", slot), bindings.keys[slot], {0, 255}, report));
        const auto defaultControl = static_cast<std::int32_t>(bindings.controls[slot]);
        const std::u16string name = keyName(u"Control", slot);
        const std::int32_t control =
            readChecked(file, Section, name, defaultControl, {0, ControllerHat | 0xFF}, report);
        // Being in range is not enough, since a number below the upper limit can still have upper
        // bits that match no kind.
        if (knownControl(static_cast<std::uint32_t>(control))) {
            bindings.controls[slot] = static_cast<std::uint32_t>(control);
        } else {
            // The slot still holds its default here, so refusing the value needs no assignment.
            refuseValue(file, Section, name,
                        u"INPUT.INI [" + Section + u"] " + name + u"=" + toText(control) +
                            u" is no control a device has; " + toText(defaultControl) + u" is used instead.",
                        report);
        }
    }
    return bindings;
}

// Every slot's key and control, as the file keeps them.
std::vector<IniKey> bindingKeys(const ActionBindings& bindings) {
    // Key and Control alternate slot by slot, so the lists made from two sets of bindings line up
    // entry for entry.
    std::vector<IniKey> keys;
    keys.reserve(2 * InputActionCount);
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        keys.push_back({Section, keyName(u"Key", slot), toText(static_cast<long long>(bindings.keys[slot]))});
        keys.push_back({Section, keyName(u"Control", slot), toText(static_cast<long long>(bindings.controls[slot]))});
    }
    return keys;
}

}  // namespace

ActionBindings readInputSettings(const std::filesystem::path& gameFolder, const ValueReport& report) {
    SettingsFile file = readSettingsFile(gameFolder / InputSettingsName, report);
    return readBindings(file, report);
}

std::optional<std::u16string> writeInputSettings(const std::filesystem::path& gameFolder,
                                                 const ActionBindings& bindings, const ActionBindings& shown) {
    // The bindings it reads are dropped and its reports go nowhere; the run serves only to find
    // which values the file holds in a refused form.
    const SettingsReader read = [](SettingsFile& file) { readBindings(file, [](std::u16string_view) {}); };
    return writeDialogKeys(gameFolder / InputSettingsName, bindingKeys(bindings), bindingKeys(shown), read);
}

}  // namespace yeb
