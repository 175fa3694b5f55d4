#pragma once
// The game information: what a game is besides its maps and data files. "INTRO.yst" holds it for a new game;
// every saved game starts with it in a slightly different form (the global block), after the running game's
// clocks, camera, fade and music.
#include <cstdint>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/data_files.h"
#include "game/game_data.h"
#include "game/game_state.h"

namespace yeb {

inline constexpr std::int32_t OldestGameInformation = 100396;
inline constexpr std::int32_t OldSaveCameraDistance = 500;  // before the camera view was saved
// The version of the global block this runtime writes.
inline constexpr std::int32_t SavedGameInformationVersion = 100445;  // before the camera view was saved

// Reads the game information from buffer at its offset. A new game (fromSave false) reads "INTRO.yst": the
// display options, the statistics, the equipment areas, the system scripts, the players with their party
// characters into the party slot of the maps, and the variables (each set to 0), switches and teams; unless
// keepLoadedData, it then loads every data file and resolves the references between the tables. A saved
// game (fromSave true) reads the global block over a state that "INTRO.yst" set up: the clocks, camera,
// fade and music of the running game, then the same tables in their saved form. The music is found among the
// sounds, not played: the saved-game loader plays it once the whole save has been read and checked, so that a
// refused save leaves the running music. Either way the players' inventories are resolved last.
// Errors of the buffer and of every reader end the load, naming the file and offset; a version below
// 100396 raises -1 once system script 0 is read; a party member whose level range is reversed or does not
// fit the file, or a game without statistics, cannot be given a level table. A new game's numbers beyond their
// kinds, and those of the data files it loads, are held at their bounds (NaN and the infinities refused), and
// returned for the error log; a saved game's are refused. A new game forgets every stop of a budget (see
// forgetBudgetStops).
HeldNumbers loadGameInformation(ByteBuffer& buffer, bool fromSave, bool keepLoadedData, GameData& data,
                                GameState& state, const DataFileLoading& files);

// A stop by the budget marks a script for the game that ran it (script/run_budget.h): a new game, and a load that
// replaces the game, run every script afresh. The maps' and objects' scripts come afresh with the game's state,
// but the system scripts are read over their slots in place and the item types' scripts are the game data's, so
// every mark the data holds is forgotten here: by a new game's reading above once the game is read, and by the
// saved-game loader once the loaded game has replaced the running one (a save's check, which reads a game it
// drops, forgets nothing).
void forgetBudgetStops(GameData& data);

// Appends the global block of a saved game in the current version: the running game's clocks, camera, fade
// and music, then the tables of the game information in their saved form. The block carries the save count
// the save makes (one more than held); the state itself is not changed, so a save that fails later leaves
// the count as it was. The music is stored by the rule of references: the sound's identifier, 16 zero bytes
// for none, the kept identifier of an unresolved one. Raises -1 for a value no stored form holds.
void writeGameInformation(ByteBuffer& buffer, const GameData& data, const GameState& state);

// Tells the describer what the global block stores of the running game before its tables, by the description
// its reader and writer follow: the clocks, the camera and the fade (the save count as held).
void describeRunningGame(FieldDescriber& sync, const GameState& state);

// Tells the describer what a run changes of the system scripts a saved game holds, in their stored order.
void describeSystemScripts(FieldDescriber& sync, const GameData& data);

// The same for the system scripts a saved game does not hold, in slot order: those "STATS.ydt" gives and those
// no file fills. A run changes their STATIC values as it changes the others'; a load gives them anew.
void describeUnsavedSystemScripts(FieldDescriber& sync, const GameData& data);

}  // namespace yeb
