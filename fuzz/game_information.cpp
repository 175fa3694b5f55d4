// Hostile game information: the first byte picks a new game, a new game that keeps its data, or a saved
// game's global block; the rest is the file. The game has three statistics and no data files.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "game/game_information.h"
#include "three_statistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::vector<std::uint8_t> stats = yeb::fuzz::threeStatistics();
    yeb::Resources resources;
    std::vector<std::u16string> messages;
    const yeb::DataFileLoading files{resources,
                                     [](std::u16string_view name, const yeb::EntryRead& read) {
                                         if (name != u"STATS.ydt") yeb::raise(yeb::err::FileNotFound);
                                         yeb::ByteBuffer::readBorrowed(stats, std::u16string(name), read);
                                     },
                                     "/nonexistent/game", [](std::int32_t a, std::int32_t, float) { return a; },
                                     messages};
    yeb::GameData game;
    yeb::GameState state;
    yeb::ByteBuffer buffer(std::vector<std::uint8_t>(data + 1, data + size), u"INTRO.yst");
    try {
        yeb::loadGameInformation(buffer, data[0] % 3 == 2, data[0] % 3 == 1, game, state, files);
    } catch (const yeb::Error&) {
    }
    return 0;
}
