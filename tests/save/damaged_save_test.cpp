/*
 * Checks that a damaged saved game is refused with the expected error while the running game stays
 * as it was. Streams of the fixture's game are damaged either in the game before writing or in the
 * bytes afterwards, packed as a file in slot 0 and loaded over a running game. Where the running
 * game must stay untouched, it is written to a stream before and after the load, since two equal
 * streams mean that no stored field changed. One test damages a map file in the container instead,
 * and some surplus bytes must still load.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

#include "base/text.h"
#include "saved_game_testing.h"
#include "support/game_information_writer.h"
#include "support/saved_game_writer.h"

namespace yeb::test {
namespace {

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first, the order in which the raw stream holds its text: H (0x0048) becomes 48 00.
Bytes utf16(std::u16string_view text) {
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// raw with the first occurrence of from replaced by to (same length).
Bytes replaced(Bytes raw, const Bytes& from, const Bytes& to) {
    // If from does not occur, the test fails but raw still comes back unchanged, because at is
    // then the end of the buffer and nothing may be copied there. The equal lengths keep all later
    // bytes at their offsets, so only the text itself is wrong.
    const auto at = std::search(raw.begin(), raw.end(), from.begin(), from.end());
    EXPECT_NE(at, raw.end());
    if (at != raw.end()) std::copy(to.begin(), to.end(), at);
    return raw;
}

class DamagedSave : public SavedGameFixture {
  protected:
    // The raw stream of the started game, played or not, as the runtime writes it: a change that damages it is
    // kept, where a save would refuse the file it makes.
    Bytes rawOf(bool played, const std::function<void(Game&)>& change = {}) {
        Game game;
        startGame(game);
        if (played) playGame(game);
        // Runs after playGame, so that a change can overwrite what playGame has set.
        if (change) change(game);
        return writeSavedGameStream(game.data, game.state, readers);
    }
};

TEST_F(DamagedSave, ADamagedFileIsRefusedAndTheRunningGameStaysAsItWas) {
    const Bytes good = rawOf(true);
    // A game with only the party slot ends with the two empty script lists.
    const Bytes bare = rawOf(false, [](Game& game) {
        game.state.maps.removeLast();
        game.state.maps.removeLast();
    });
    // An empty list is stored as its upper bound alone, so two of them take 2 x 4 = 8 bytes.
    // Without them the stream stops where the wait records begin, and the two streams below append
    // lists of their own.
    const Bytes bareHead(bare.begin(), bare.end() - 8);
    BufferWriter badLocal;
    badLocal.bytes(bareHead).upperBound(0);
    WaitSpec wait;
    // The value of L is given as finished bytes, the tag 12 and an upper bound of 0, so that the
    // entry around it is well formed and the load gets as far as the tag.
    wait.locals = {{u"L", BufferWriter().byte(12).upperBound(0).data()}};
    writeWaitEntry(badLocal, wait, SavedGameVersion);
    badLocal.upperBound(-1);
    BufferWriter pastEnd;
    // Claims 0x7FFFFFF0 + 1 wait records, with only the four bytes of the next upper bound behind
    // the claim.
    pastEnd.bytes(bareHead).upperBound(0x7FFFFFF0).upperBound(-1);
    GameInformationSpec oldBlockPlan;
    // One below the 100396 that the case names. The save version written in front of the block
    // stays at 100445, so it is the block's own version that is refused.
    oldBlockPlan.version = 100395;
    const Bytes oldBlock = BufferWriter().int32(100445).bytes(writeSavedGlobalBlock(oldBlockPlan, {})).int32(-1).data();
    const Bytes goodFile = writeSavedGameFile(good);
    Bytes flipped = goodFile;
    // An exclusive or with a value other than zero changes the byte whatever it was, and the
    // middle of the file lies well behind the leading size.
    flipped[flipped.size() / 2] ^= 0x5A;
    Bytes trailing = goodFile;
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5});

    struct Case {
        const char* what;
        std::optional<Bytes> file;  // none: no file at all
        // Only -2 leaves the number open. The -1 of some cases is an error number like the others
        // and must match exactly.
        int number;                 // 0 loads; -2 any failure
    };
    // A file begins with a four-byte size, so the two size cases replace just that and keep the
    // rest of the good file. The index cases rely on the fixture's town: it has one vehicle, so
    // vehicle 5 does not exist, and the eight facings run from 0 to 7.
    const Case cases[] = {
        {"missing", std::nullopt, 53},
        {"empty", Bytes{}, -2},
        {"3 bytes", Bytes{1, 2, 3}, -2},
        {"negative size", BufferWriter().int32(-5).bytes(Bytes(goodFile.begin() + 4, goodFile.end())).data(), -2},
        {"huge size", BufferWriter().int32(0x7FFFFFFF).bytes(Bytes(goodFile.begin() + 4, goodFile.end())).data(), -2},
        {"truncated", Bytes(goodFile.begin(), goodFile.begin() + static_cast<std::ptrdiff_t>(goodFile.size() / 2)), -2},
        {"a flipped byte", flipped, -2},
        {"bytes after the stream", trailing, 0},
        // What the raw stream holds behind the records is no part of the game.
        {"bytes after the records",
         writeSavedGameFile(BufferWriter().bytes(good).int32(7).bytes(Bytes(5000, 1)).data()), 0},
        {"a map not in the container", writeSavedGameFile(replaced(good, utf16(u"Hall"), utf16(u"Hxll"))), 52},
        {"an upper bound past the end", writeSavedGameFile(pastEnd.data()), -2},
        {"a vehicle out of range",
         writeSavedGameFile(rawOf(true, [](Game& game) { game.state.maps[0].characters[0].vehicleIndex = 5; })), 9},
        {"a route's next step past its end",
         writeSavedGameFile(rawOf(true,
                                  [](Game& game) {
                                      Character& c = game.state.maps[0].characters[0];
                                      c.movePath = {1, 1};
                                      // The two steps have the indexes 0 and 1, so 2 is the first
                                      // value past the end.
                                      c.movePathIndex = 2;
                                  })),
         9},
        {"a home facing past the eight",
         writeSavedGameFile(rawOf(true, [](Game& game) { game.state.maps[0].characters[0].homeDirection = 8; })), 9},
        {"a bad variant tag in a LOCAL", writeSavedGameFile(badLocal.data()), -1},
        {"a block older than 100396", writeSavedGameFile(oldBlock), -1},
    };
    for (const Case& c : cases) {
        // The missing case writes nothing, so the file of an earlier case must not be left in the
        // slot.
        std::filesystem::remove(slot(0));
        if (c.file) writeFile(slot(0), *c.file);
        Game running;
        startGame(running);
        playGame(running);
        const Bytes before = writeSavedGameStream(running.data, running.state, readers);
        // Clears what was noted earlier, so that the checks below count only the calls of this
        // load.
        calls = {};

        const LoadResult result = loadGame(games(running), slot(0));

        // A load that succeeds replaces the running game, so the checks for an untouched game must
        // not run for it.
        if (c.number == 0) {
            EXPECT_EQ(result.number, 0) << c.what << ": " << toUtf8(result.description);
            continue;
        }
        if (c.number == -2) {
            EXPECT_NE(result.number, 0) << c.what;
        } else {
            EXPECT_EQ(result.number, c.number) << c.what << ": " << toUtf8(result.description);
        }
        EXPECT_NE(result.description.find(u"SAVE0.YSV"), std::u16string::npos)
            << c.what << ": " << toUtf8(result.description);
        // Music and icon textures lie outside the stream, so comparing streams would not show that
        // a refused load had already changed them.
        EXPECT_TRUE(calls.music.empty()) << c.what;
        EXPECT_EQ(calls.iconRemakes, 0) << c.what;
        EXPECT_EQ(writeSavedGameStream(running.data, running.state, readers), before) << c.what;
    }
}

// A map's header comes from its file in the container; a file the save names that can no longer be read
// stops the load with an error naming that file, and the running game stays as it was.
TEST_F(DamagedSave, AMapFileThatCannotBeReadStopsTheLoadNamingIt) {
    Game saved;
    startGame(saved);
    playGame(saved);
    saveGame(games(saved), slot(0));
    // A copy taken before the first store, so that both cases are cut from the intact file and not
    // from each other.
    const Bytes town = resources[resources.findResource(u"Town.ymp")].data;
    const struct {
        const char* what;
        Bytes file;
        int number;
        std::u16string_view text;
    } cases[] = {
        {"a version no reader knows", BufferWriter().int32(999999).bytes(Bytes(town.begin() + 4, town.end())).data(),
         err::Custom, u"Town.ymp: Map version 999999 cannot be read at offset 0."},
        {"cut short in its header", Bytes(town.begin(), town.begin() + 40), err::InputPastEnd, u"Town.ymp: "},
    };
    Game running;
    // Started while Town.ymp is still intact, since startGame reads that file too. One running
    // game serves both cases because a refused load leaves it unchanged.
    startGame(running);
    const Bytes before = writeSavedGameStream(running.data, running.state, readers);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store(u"Town.ymp", c.file);
        const LoadResult result = loadGame(games(running), slot(0));
        EXPECT_EQ(result.number, c.number);
        EXPECT_NE(result.description.find(c.text), std::u16string::npos) << toUtf8(result.description);
        EXPECT_NE(result.description.find(u"SAVE0.YSV"), std::u16string::npos) << toUtf8(result.description);
        EXPECT_EQ(writeSavedGameStream(running.data, running.state, readers), before);
    }
}

// Each damage puts one index out of range, and the description must give the path to that field
// together with the bad value.
TEST_F(DamagedSave, ErrorsNameWhereInTheStreamTheyWereFound) {
    struct Case {
        std::function<void(Game&)> damage;
        std::u16string_view where;
    };
    const Case cases[] = {
        {[](Game& game) { game.state.maps[0].vehicles[0].driver = 9; }, u"maps[0].vehicles[0].driver is 9"},
        {[](Game& game) { game.state.maps[0].characters[0].vehicleIndex = 5; },
         u"maps[0].characters[0].vehicleIndex is 5"},
        {[](Game& game) { game.state.players[0].party[0].character = 999; }, u"players[0].party[0].character is 999"},
        {[](Game& game) { game.state.scripts.waitRecords[0].waitCharacter = 999; },
         u"waitRecords[0].waitCharacter is 999"},
        {[](Game& game) { game.state.scripts.lerpRecords[1].arguments[0].value = Variant::fromLong(99); },
         u"lerpRecords[1].arguments[0].value is 99"},
    };
    Game running;
    startGame(running);
    for (const Case& c : cases) {
        writeFile(slot(0), writeSavedGameFile(rawOf(true, c.damage)));
        const LoadResult result = loadGame(games(running), slot(0));
        EXPECT_EQ(result.number, 9) << toUtf8(c.where);
        EXPECT_NE(result.description.find(c.where), std::u16string::npos) << toUtf8(result.description);
    }

    const Bytes raw = rawOf(true, [](Game& game) { game.state.maps[0].vehicles[0].driver = 9; });
    // This stream has both faults, a driver that does not exist near its start and 40 bytes
    // missing at its end. The missing end is what must be reported, at the last lerp record, so
    // the records have to be read through before their indexes are checked.
    const Bytes truncated(raw.begin(), raw.end() - 40);
    writeFile(slot(0), writeSavedGameFile(truncated));
    const LoadResult cut = loadGame(games(running), slot(0));
    EXPECT_EQ(cut.number, 62);
    EXPECT_NE(cut.description.find(u"lerpRecords[1]"), std::u16string::npos) << toUtf8(cut.description);
}

}  // namespace
}  // namespace yeb::test
