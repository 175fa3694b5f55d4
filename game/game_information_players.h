#pragma once
// The players of the game information: money, inventory and party, each party member with its level table
// and, for a new game, its character.
#include <cstdint>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/game_data.h"
#include "game/game_state.h"

namespace yeb {

// Replaces the players with those stored. Every party member gets a character slot in the party slot of
// the maps, the players' members one after another. A new game reads each member's character there and sets
// it up for the party: named "P<member>", the first member whose character exists controlled, every later
// one following the nearest earlier member whose character exists, its first equipment area emptied and its
// statistics those of its lowest level. A saved game reads each player's map instead. Each number is read as
// what it is (data/quantities.h): money, counts, levels, experience and level tables out of their kinds'
// ranges are refused with error 6 naming the field, or, in a form that notes held numbers, held at their bounds.
// form.saved: a saved game's players.
void readPlayers(ByteBuffer& buffer, StoredForm form, const GameData& data, GameState& state);

// The references of every party member's character, equipment bonuses included.
void resolvePartyReferences(const GameData& data, GameState& state, const Player& player);

// Appends the players in their saved form: inventories by the rule of references, each member's level table
// with one row per statistic of the game and a value for every level of the member's range (0 where the
// table holds none), and each player's map. Members' characters are not written here: they are saved with
// the characters of the maps.
void writePlayers(FieldWriter& sync, const GameData& data, const std::vector<Player>& players);

// Tells the players' fields as their saved form holds them, each number with what it is, the level tables cell
// by cell: "players[0].party[1].statTable[2][0]" is the first statistic at the member's third level.
void describePlayers(FieldDescriber& sync, const GameData& data, const std::vector<Player>& players);

}  // namespace yeb
