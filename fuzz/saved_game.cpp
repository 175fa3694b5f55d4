// Hostile saved games through the whole staged load: the first byte picks a raw stream (framed here) or a
// whole file; the rest is the stream or file. The container holds a new game's information with no players
// and three statistics, and no map: a save's party slot is read with all its lists, any other map ends the
// load. Any bytes end in a clean error or a loaded game, never a crash or a huge allocation.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/error.h"
#include "save/saved_game_frame.h"
#include "save/saved_games.h"
#include "support/saved_game_stand_ins.h"
#include "support/stand_in_readers.h"
#include "three_statistics.h"

namespace {

using namespace yeb;

using fuzz::appendEmptyScript;

std::vector<std::uint8_t> intro() {
    ByteBuffer out;
    out.appendInt32(100445);
    for (int i = 0; i < 4; ++i) out.appendInt16(0);
    for (int i = 0; i < 14; ++i) out.appendInt32(0);
    out.appendInt32(-1);                                 // equipment areas
    for (int i = 0; i < 7; ++i) appendEmptyScript(out);  // system scripts 0, 8 to 10, 5 to 7
    for (int i = 0; i < 4; ++i) out.appendInt32(-1);     // players, variables, switches, teams
    return out.takeBytes();
}

struct Fixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "fuzz_saved_game";
    std::filesystem::path file = folder / "SAVE0.YSV";
    std::vector<std::uint8_t> stats = fuzz::threeStatistics();
    std::vector<std::uint8_t> introBytes = intro();
    Resources resources;
    std::vector<std::u16string> messages;
    MathLibrary math{MathLibrary::besideProgram()};
    DataFileLoading files{resources,
                          [this](std::u16string_view name, const EntryRead& read) {
                              if (name == u"STATS.ydt") return ByteBuffer::readBorrowed(stats, u"STATS.ydt", read);
                              if (name == u"INTRO.yst") return ByteBuffer::readBorrowed(introBytes, u"INTRO.yst", read);
                              raise(err::FileNotFound);
                          },
                          folder, [](std::int32_t a, std::int32_t, float) { return a; }, messages};
    GameData data;

    Fixture() {
        std::filesystem::create_directories(folder);
        data.dynamicObjectTypes.resize(2);
        data.doorTypes.resize(1);
        data.vehicleTypes.resize(1);
        data.sceneryTypes.resize(1);
        data.turretTypes.resize(1);
        data.itemTypes.resize(1);
        data.fonts.resize(1);
        data.soundResources.resize(1);
        for (auto& kind : data.tilesets) kind.resize(2);
        for (auto& kind : data.characterPieces) kind.resize(2);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    static Fixture fixture;
    std::vector<std::uint8_t> file(bytes + 1, bytes + size);
    if (bytes[0] % 2 == 0) file = frameSavedGame(std::move(file));
    {
        std::ofstream out(fixture.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    GameState state;
    test::StandInSavedGames services;
    const test::StandInReaders readers = test::worldReaders();
    const SavedGames games{fixture.data, state, fixture.math, fixture.files, readers, services};
    loadGame(games, fixture.file);
    return 0;
}
