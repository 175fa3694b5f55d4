#include "app/frontend/load_saved_game.h"

#include <fstream>
#include <system_error>

#include "base/paths.h"

namespace yeb {

namespace {

// A file the game's load could at least open and that holds something; what it holds is the load's to judge.
bool readableSave(const std::filesystem::path& file) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(file, failed)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, failed);
    if (failed || size == 0) return false;
    std::ifstream in(file, std::ios::binary);
    char first = 0;
    return static_cast<bool>(in.read(&first, 1));
}

}  // namespace

LoadSavedGame::LoadSavedGame(const FrontEndContext& context) : context_(context) {
    const std::array<std::u16string, SaveSlotCount> names = saveSlotNames(context.settings);
    for (int i = 0; i < SaveSlotCount; ++i) {
        SlotButton& slot = slots[static_cast<size_t>(i)];
        slot.caption = names[static_cast<size_t>(i)];
        slot.file = saveSlotFile(context.settings, i);
        slot.enabled = readableSave(slot.file);
    }
    if (context.settings.voiceEnabled != 0) context.host.speak(u"Load Saved Game", 3);
}

std::optional<std::u16string> LoadSavedGame::click(int slot) {
    if (slot < 0 || slot >= SaveSlotCount || !slots[static_cast<size_t>(slot)].enabled) return std::nullopt;
    if (context_.settings.voiceEnabled == 0) context_.host.releaseVoice();
    return fromPath(slots[static_cast<size_t>(slot)].file);
}

bool LoadSavedGame::anySaved() const {
    for (const SlotButton& slot : slots) {
        if (slot.enabled) return true;
    }
    return false;
}

}  // namespace yeb
