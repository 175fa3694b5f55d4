/*
 * Fills the slot buttons once, when the dialog is built, and answers from them afterwards. A saved
 * game that appears or vanishes while the dialog is open therefore changes no button. click only
 * yields the path; starting the game is left to the caller.
 */
#include "app/frontend/load_saved_game.h"

#include "base/error.h"
#include "base/regular_file.h"

namespace yeb {

namespace {

// A file the game's load could at least open and that holds something; what it holds is the load's to judge.
bool readableSave(const std::filesystem::path& file) {
    // An Error from the file counts as no saved game, so one unreadable slot disables its own
    // button and does not keep the dialog from opening.
    try {
        return RegularFile(file).size() > 0;
    } catch (const Error&) {
        return false;
    }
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

std::optional<std::filesystem::path> LoadSavedGame::click(int slot) {
    // The range is tested first because the array's operator[] checks nothing.
    if (slot < 0 || slot >= SaveSlotCount || !slots[static_cast<size_t>(slot)].enabled) return std::nullopt;
    if (context_.settings.voiceEnabled == 0) context_.host.releaseVoice();
    return slots[static_cast<size_t>(slot)].file;
}

bool LoadSavedGame::anySaved() const {
    for (const SlotButton& slot : slots) {
        if (slot.enabled) return true;
    }
    return false;
}

}  // namespace yeb
