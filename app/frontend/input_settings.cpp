#include "app/frontend/input_settings.h"

#include "base/text.h"
#include "data/ini_file.h"

namespace yeb {
namespace {

const std::u16string Section = u"DIActionMapYeb-09";

std::u16string keyName(const char16_t* what, std::size_t slot) {
    return what + toText(static_cast<long long>(slot));
}

}  // namespace

ActionBindings readInputSettings(const std::filesystem::path& gameFolder) {
    const std::filesystem::path file = gameFolder / InputSettingsName;
    ActionBindings bindings = defaultBindings();
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        const std::int32_t key = iniReadInt(file, Section, keyName(u"Key", slot), bindings.keys[slot]);
        if (key >= 0 && key < 256) bindings.keys[slot] = static_cast<std::uint8_t>(key);
        const std::int32_t control =
            iniReadInt(file, Section, keyName(u"Control", slot), static_cast<std::int32_t>(bindings.controls[slot]));
        if (control >= 0) bindings.controls[slot] = static_cast<std::uint32_t>(control);
    }
    return bindings;
}

void writeInputSettings(const std::filesystem::path& gameFolder, const ActionBindings& bindings) {
    const std::filesystem::path file = gameFolder / InputSettingsName;
    for (std::size_t slot = 0; slot < InputActionCount; ++slot) {
        iniWrite(file, Section, keyName(u"Key", slot), toText(static_cast<long long>(bindings.keys[slot])));
        iniWrite(file, Section, keyName(u"Control", slot), toText(static_cast<long long>(bindings.controls[slot])));
    }
}

}  // namespace yeb
