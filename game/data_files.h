#pragma once
// Loading a game's data files into the type tables: every kind in its fixed order (a later kind looks up
// what an earlier one loaded), each numbered entry from 0 until the first missing number, and the
// statistics file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/resources.h"
#include "game/game_data.h"

namespace yeb {

class MathLibrary;

// Game information before this version holds a table nothing uses: the data loader skips it after the scenery
// types, a saved game's global block its one number.
inline constexpr std::int32_t UnusedTableBefore = 100423;

// What reads one entry: called with a buffer over the entry's bytes at offset 0, the entry's name its source.
using EntryRead = std::function<void(ByteBuffer& entry)>;
// Calls read with the entry of the container named name. The buffer lives for the call alone, so it may be one
// over bytes the container keeps: a reader copies only what it keeps.
using EntryReader = std::function<void(std::u16string_view name, const EntryRead& read)>;

// Each entry's bytes straight from the loaded container, uncopied: nothing is written anywhere, so a game
// plays from a folder its player cannot write and two copies in one folder never meet. A name the container
// lacks raises error 53 naming the entry and the container.
EntryReader entriesFromMemory(const Resources& resources, std::u16string containerName);

// The entry named name in a buffer of its own, for a file read beyond the call.
ByteBuffer copyEntry(const EntryReader& readEntry, std::u16string_view name);

// The math library's ColorLerp, for the animation expansion.
ColourLerp colourLerpOf(MathLibrary& math);

struct DataFileLoading {
    const Resources& resources;  // counted by name pattern
    EntryReader readEntry;
    std::filesystem::path gameFolder;  // the folder of the container, where the system-folder copies go
    ColourLerp colourLerp;
    std::vector<std::u16string>& messageLog;  // notices for the game's message log, one line each
};

// The data-file loop of a new game: sounds, tile sets, character pieces, door, vehicle, item,
// dynamic-object, scenery and turret types, fonts. Each kind's table is rebuilt from its entries; a kind
// without entries ends empty. Between the scenery and the turret types, game information older than 100423
// has its unused table (an int32 n, then n + 1 records of 32 bytes) skipped in gameInformation. Old files'
// plain indices that point outside their table become -1 (none), with one message-log line per file.
// Errors of a loader end the loop; tables loaded before keep their records. The numbers the files hold past
// their kinds are held at their bounds and noted in held (game/data_file.h).
void loadDataFiles(GameData& data, const DataFileLoading& loading, ByteBuffer& gameInformation,
                   std::int32_t gameInformationVersion, HeldNumbers& held);

// The statistics of a game, read for a new game and a saved one alike: the system-folder copy of
// "STATS.ydt" when its condition holds, then the container's "STATS.ydt" into the statistic definitions and
// system scripts 2 and 3. A container without "STATS.ydt" raises error 53.
void loadStatistics(GameData& data, const DataFileLoading& loading, std::int32_t gameInformationVersion);

}  // namespace yeb
