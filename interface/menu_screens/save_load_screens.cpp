#include "interface/menu_screens/save_load_screens.h"

#include <system_error>

#include "base/error.h"
#include "data/ini_file.h"
#include "interface/main_menu.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/screens.h"
#include "interface/window_text.h"
#include "interface/window_update.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

std::u16string digit(std::int32_t n) {
    return std::u16string(1, static_cast<char16_t>(u'0' + n));
}

std::filesystem::path settingsFile(const std::filesystem::path& gameFolder) {
    return gameFolder / "SETTINGS.INI";
}

std::int32_t chosenSlot(const InterfaceWindow& slots) {
    return slots.selectedItem >= 0 && slots.selectedItem < SlotCount ? slots.selectedItem : -1;
}

void returnToMenu(const InterfaceContext& context) {
    context.state().currentScreen = windowNumber(Id::mainMenu);
    context.window(Id::partyList).shown = -1;
}

// Back to the game when a script opened the screen, else back to the main menu.
void goBack(const InterfaceContext& context) {
    if (context.windows.screenOpenedByScript != 0) {
        context.windows.screenOpenedByScript = 0;
        context.state().currentScreen = 0;
    } else {
        returnToMenu(context);
    }
}

void openOutcome(const InterfaceContext& context, Id id) {
    context.state().currentScreen = windowNumber(id);
    showWindow(context.window(id));
}

// Slot's entry on both slot lists.
void showSlotName(const InterfaceContext& context, std::int32_t slot, std::u16string_view name) {
    for (const Id id : {Id::saveSlots, Id::loadSlots}) {
        InterfaceWindow& slots = context.window(id);
        if (static_cast<std::size_t>(slot) < slots.items.size()) {
            slots.items[static_cast<std::size_t>(slot)].glyphs = layoutLine(context.data(), name);
        }
    }
}

void latchBoth(Player& player) {
    player.actionLatch = -1;
    player.menuLatch = -1;
}

// The slot keeps its new name only once the game is in it; a name that cannot be stored leaves the save, and
// the slot lists keep the name the file still has. False when it could not be stored.
bool nameSlot(const InterfaceContext& context, SaveLoadCalls& calls, std::int32_t slot, const std::u16string& name) {
    try {
        // The name is stored even when it may not last: the player hears why, and the save goes on.
        if (const auto notice =
                writeIniKeys(settingsFile(context.gameFolder), {{u"Save", u"Slot" + digit(slot), name}})) {
            calls.reportFailure(*notice);
        }
    } catch (const Error& e) {
        calls.reportFailure(e.description());
        return false;
    }
    showSlotName(context, slot, name);
    return true;
}

bool saveInto(const InterfaceContext& context, SaveLoadCalls& calls, std::int32_t slot) {
    if (savingBarred(context)) {
        calls.reportFailure(SavingBarredText);
        return false;
    }
    try {
        calls.save(slotFile(context, slot));
        return true;
    } catch (const Error& e) {
        calls.reportFailure(e.description());
        return false;
    }
}

// The slot chosen on a slot list this frame, -1 while none is; Menu leaves the list.
std::int32_t slotChosenOn(const InterfaceContext& context, Id list) {
    Player& player = *localPlayer(context.state());
    updateInterfaceWindow(context, windowNumber(list));
    InterfaceWindow& slots = context.window(list);
    if (menuPressed(player)) {
        goBack(context);
        slots.shown = 0;
        player.menuLatch = -1;
        return -1;
    }
    if (!cursorSettled(slots) || !actionPressed(player)) return -1;
    player.actionLatch = -1;
    return chosenSlot(slots);
}

}  // namespace

bool savingBarred(const InterfaceContext& context) {
    return context.window(Id::messageBox).shown != 0;
}

std::filesystem::path slotFile(const InterfaceContext& context, std::int32_t slot) {
    return context.gameFolder / ("SAVE" + std::to_string(slot) + ".YSV");
}

std::array<std::u16string, SlotCount> slotNames(const std::filesystem::path& gameFolder) {
    const IniFile file = IniFile::read(settingsFile(gameFolder));
    std::array<std::u16string, SlotCount> names;
    for (std::int32_t slot = 0; slot < SlotCount; ++slot) {
        names[static_cast<std::size_t>(slot)] =
            file.readString(u"Save", u"Slot" + digit(slot), u"Slot " + digit(slot + 1));
    }
    return names;
}

void showSlotNames(const InterfaceContext& context) {
    const std::array<std::u16string, SlotCount> names = slotNames(context.gameFolder);
    for (std::int32_t slot = 0; slot < SlotCount; ++slot)
        showSlotName(context, slot, names[static_cast<std::size_t>(slot)]);
}

void runSaveSlots(const InterfaceContext& context) {
    const std::int32_t slot = slotChosenOn(context, Id::saveSlots);
    if (slot < 0) return;
    openOutcome(context, Id::slotName);
    InterfaceWindow& name = context.window(Id::slotName);
    name.glyphs = layoutLine(context.data(), u"New name for slot " + digit(slot + 1) + u":");
    name.inputText =
        iniReadString(settingsFile(context.gameFolder), u"Save", u"Slot" + digit(slot), u"Slot " + digit(slot + 1));
    name.inputGlyphs = layoutLine(context.data(), name.inputText);
    // The slot's name is offered, selected: typing a new name replaces it rather than running on from it.
    name.inputOffered = -1;
}

void runSlotName(const InterfaceContext& context, SaveLoadCalls& calls) {
    Player& player = *localPlayer(context.state());
    InterfaceWindow& nameWindow = context.window(Id::slotName);
    if (menuPressed(player)) {
        context.state().currentScreen = windowNumber(Id::saveSlots);
        nameWindow.shown = 0;
        player.menuLatch = -1;
        return;
    }
    if (!actionPressed(player)) return;
    player.actionLatch = -1;
    const std::int32_t slot = chosenSlot(context.window(Id::saveSlots));
    if (slot < 0) return;
    const std::u16string name = nameWindow.inputText.empty() ? u" " : nameWindow.inputText;
    if (!saveInto(context, calls, slot)) {
        openOutcome(context, Id::saveFailed);
        return;
    }
    const bool named = nameSlot(context, calls, slot, name);
    InterfaceWindow& saved = context.window(Id::saved);
    saved.cols = named ? GameSavedCols : NameNotStoredCols;
    saved.glyphs = layoutLine(context.data(), named ? GameSavedText : NameNotStoredText);
    openOutcome(context, Id::saved);
}

void runSaveOutcome(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    if (!actionPressed(player) && !menuPressed(player)) return;
    const std::int32_t screen = context.state().currentScreen;
    context.window(screen).shown = 0;
    context.window(Id::slotName).shown = 0;
    if (screen == windowNumber(Id::saved)) {
        goBack(context);
        context.window(Id::saveSlots).shown = 0;
    } else {
        context.state().currentScreen = windowNumber(Id::saveSlots);  // the slots again, to try another
    }
    latchBoth(player);
}

// What the game before left shown under the load screen (a message box a line showed before it opened the screen)
// is that game's: no script of the loaded game would close it, and no menu opens under a shown window. So is a
// level-up's message that waited behind the menu. The load's own windows close with its outcome.
void closeWindowsOfGameBefore(const InterfaceContext& context) {
    for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) {
        if (n == windowNumber(Id::loadSlots) || n == windowNumber(Id::mainMenu) || n == windowNumber(Id::moneyBox)) {
            continue;
        }
        context.window(n).shown = 0;
    }
    context.windows.statChangeText.clear();
}

void runLoadSlots(const InterfaceContext& context, SaveLoadCalls& calls) {
    const std::int32_t slot = slotChosenOn(context, Id::loadSlots);
    if (slot < 0) return;
    const std::filesystem::path file = slotFile(context, slot);
    std::error_code missing;
    if (std::filesystem::exists(file, missing)) {
        const LoadResult result = calls.load(file);
        if (result.number == 0) {
            // The loaded game brought players of its own, with the controls carried over.
            WorldServices& services = context.world.services;
            services.recalcView(false, false);
            closeWindowsOfGameBefore(context);
            openOutcome(context, Id::loaded);
            if (Player* loaded = localPlayer(context.state())) {
                loaded->actionLatch = -1;
                // The menu stays open behind the outcome, over the loaded game.
                markMainMenu(context, *loaded);
            }
            return;
        }
        calls.reportFailure(result.description);
    }
    openOutcome(context, Id::loadFailed);
}

void runLoadOutcome(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    if (!actionPressed(player) && !menuPressed(player)) return;
    const std::int32_t screen = context.state().currentScreen;
    context.window(screen).shown = 0;
    if (screen == windowNumber(Id::loaded)) {
        context.windows.screenOpenedByScript = 0;
        context.state().currentScreen = 0;
        for (const Id id : {Id::loadSlots, Id::moneyBox, Id::mainMenu}) context.window(id).shown = 0;
    } else {
        context.state().currentScreen = windowNumber(Id::loadSlots);
    }
    latchBoth(player);
}

void runQuitConfirm(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    updateInterfaceWindow(context, windowNumber(Id::quitConfirm));
    InterfaceWindow& confirm = context.window(Id::quitConfirm);
    if (menuPressed(player)) {
        returnToMenu(context);
        confirm.shown = 0;
        player.menuLatch = -1;
        return;
    }
    if (!cursorSettled(confirm) || !actionPressed(player)) return;
    if (confirm.selectedItem == 0) {
        if (context.windows.restartAsked != 0) context.state().restartRequested = -1;
        context.state().quitRequested = -1;
    } else {
        returnToMenu(context);
        confirm.shown = 0;
    }
    player.actionLatch = -1;
}

}  // namespace yeb
