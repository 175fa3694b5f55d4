#include "app/frontend/load_saved_game.h"

#include <system_error>

#include "base/paths.h"

namespace yeb {

LoadSavedGame::LoadSavedGame(const FrontEndContext& context) : context_(context) {
    for (int i = 0; i < SaveSlotCount; ++i) {
        SlotButton& slot = slots[static_cast<size_t>(i)];
        slot.caption = saveSlotName(context.settings, i);
        slot.file = saveSlotFile(context.settings, i);
        std::error_code failed;
        slot.enabled = std::filesystem::is_regular_file(slot.file, failed);
    }
    if (context.settings.voiceEnabled != 0) context.host.speak(u"Load Saved Game", 3);
}

std::optional<std::u16string> LoadSavedGame::click(int slot) {
    if (slot < 0 || slot >= SaveSlotCount || !slots[static_cast<size_t>(slot)].enabled) return std::nullopt;
    if (context_.settings.voiceEnabled == 0) context_.host.releaseVoice();
    return fromPath(slots[static_cast<size_t>(slot)].file);
}

}  // namespace yeb
