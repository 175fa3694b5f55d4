#pragma once
// The slot screens behind the main menu and Main.Save / Main.Load: choose one of four slots, name it and
// save into it; choose one and load it; confirm the end of the game. A save or load that fails leaves the
// slot file, its name and the running game as they were and says so.
#include <array>
#include <string>

#include "interface/interface_context.h"
#include "interface/menu_screens/save_load_calls.h"

namespace yeb {

inline constexpr std::int32_t SlotCount = 4;

// Window 18 after a save: its text, and its width in cells less one.
inline constexpr std::u16string_view GameSavedText = u"Game saved successfully.";
inline constexpr std::int32_t GameSavedCols = 7;
// In its place when the game is in the slot but the slot's name could not be stored (a full disk, a settings
// file that cannot be written): the player must not believe the slot is named as typed.
inline constexpr std::u16string_view NameNotStoredText = u"Game saved, but its name could not be stored.";
inline constexpr std::int32_t NameNotStoredCols = 15;

// Why a save was refused while the message box is shown (savingBarred), as the message log and the error log say.
inline constexpr std::u16string_view SavingBarredText = u"The game cannot be saved while a message is shown.";

// The message box is no part of a saved game: a game saved under it would come back without the box, its script
// still waiting on the answer to a question no one sees. So no game is saved while it is shown, however the save
// screen was reached (the menu, or Main.Save before a line showed the box): the save screen refuses and says
// why, the menu greys Save Game, and Main.Save opens nothing.
bool savingBarred(const InterfaceContext& context);

// gameFolder/SAVE<slot>.YSV
std::filesystem::path slotFile(const InterfaceContext& context, std::int32_t slot);

// The slots' names as the game folder's SETTINGS.INI holds them now, "Slot <n + 1>" for a slot it does not name.
std::array<std::u16string, SlotCount> slotNames(const std::filesystem::path& gameFolder);
// The Save and Load slot lists show the names as the file holds them as either opens: another copy of the game,
// playing from the same folder, may have saved into a slot and named it since this game started.
void showSlotNames(const InterfaceContext& context);

// One frame of the screen: 16 and 17 choose and name a slot, 18 says saved, 19 says the save failed; 20
// chooses a slot to load, 21 says loaded, 22 says the load failed; 23 asks whether to quit.
void runSaveSlots(const InterfaceContext& context);
void runSlotName(const InterfaceContext& context, SaveLoadCalls& calls);
void runSaveOutcome(const InterfaceContext& context);
void runLoadSlots(const InterfaceContext& context, SaveLoadCalls& calls);
void runLoadOutcome(const InterfaceContext& context);
void runQuitConfirm(const InterfaceContext& context);

}  // namespace yeb
