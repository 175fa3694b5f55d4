#pragma once
// The canonical text of a running game, for replays: two runs that should agree print the same text, and the
// first differing line says where they parted. Floats are written as exact hexadecimal, so a difference in the
// last bit shows. Every record a saved game stores is described by the description its reader and writer
// follow (data/byte_buffer_sync.h), so a stored field reaches the text in the change that adds it; what only a
// running game holds (the frame clocks, the view, the players' controls, the world's timers and what the
// loader derives) is written here, and whoever adds such state adds its line in the same change.
#include <string>
#include <string_view>

#include "data/byte_buffer_sync.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/view.h"

namespace yeb {

// Told the fields of one record after another: record(path) starts each, "game" for the running game and
// "map[m].list[i]" for an entry of a map's list.
class StoredRecordSink : public FieldSink {
  public:
    virtual void record(std::string_view path) = 0;

  protected:
    ~StoredRecordSink() = default;
};

// Tells sink every record a saved game stores of the state, in the saved form this runtime writes: the
// running game, then the lists of each map from the party's slot -1 on, each in its stored order.
void describeStoredRecords(StoredRecordSink& sink, const GameData& data, const GameState& state);

// The part of the state a saved game keeps: the stored records as describeStoredRecords tells them, then the
// waiting scripts and the interpolations as they are saved. A loaded game describes as the game it was saved from.
std::string describeStoredState(const GameData& data, const GameState& state);

// The stored records as describeStoredRecords tells them, then the state only a running game holds.
std::string describeGameState(const GameData& data, const GameState& state, const View& view);

}  // namespace yeb
