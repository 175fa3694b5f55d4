#pragma once
// The canonical text of a running game, for replays: two runs that should agree print the same text, and the
// first differing line says where they parted. Floats are written as exact hexadecimal, so a difference in the
// last bit shows. The map lists, the running game's clocks, the system scripts and the players are described by
// the description their reader and writer follow (data/byte_buffer_sync.h), so a stored field reaches the text
// in the change that adds it. The other records a saved game stores (variables, switches, teams, waits,
// interpolations) and the players' lines of the running game's text are written here field by field, and so
// is what only a running game holds (the frame clocks, the view, the players' controls, the world's timers, what the
// loader derives, what scripts change of the item types, and every script a save does not hold: the item types', the
// system scripts "STATS.ydt" gives and each map's own): whoever adds such state adds its line in the same change. A
// reference to a record the game no longer has prints "-2:" and the identifier the next save writes. A saved
// field the text misses fails the tests that damage every bit of a save and change every stored field
// (tests/save/); a script it misses fails the test that walks every owner a run can reach (tests/members/).
#include <string>
#include <string_view>

#include "data/byte_buffer_sync.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/view.h"

namespace yeb {

// Told the fields of one record after another: record(path) starts each, "game" for the running game,
// "systemScripts" for the system scripts, "players" for the players and "map[m].list[i]" for an entry of a
// map's list.
class StoredRecordSink : public FieldSink {
  public:
    virtual void record(std::string_view path) = 0;

  protected:
    ~StoredRecordSink() = default;
};

// Tells sink the records a saved game stores of the state that their descriptions tell, in the saved form
// this runtime writes: the running game, the system scripts, the players, then the lists of each map from the party's
// slot -1 on, each in its stored order.
void describeStoredRecords(StoredRecordSink& sink, const GameData& data, const GameState& state);

// The part of the state a saved game keeps: the stored records as describeStoredRecords tells them, then the
// waiting scripts and the interpolations as they are saved. A loaded game describes as the game it was saved from.
std::string describeStoredState(const GameData& data, const GameState& state);

// The stored records as describeStoredRecords tells them, then the state only a running game holds.
std::string describeGameState(const GameData& data, const GameState& state, const View& view);

}  // namespace yeb
