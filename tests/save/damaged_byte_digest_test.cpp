// The digest as an oracle of what a saved game holds. Two ways in, neither of which asks the digest what it
// prints:
// - every bit of a save holding a record of every kind is flipped in turn (one test per bit place, so that
//   they run side by side), and whenever the damaged save loads and saves again to other bytes than the sound
//   one, the loaded game's digest must differ from the sound game's too. The save's values are chosen so that
//   a flip reaches each kind of field: indices that a flip keeps in range, texts and lists that are not empty;
// - every field the records' descriptions tell is changed in memory to another value a save holds, then the
//   game is saved and loaded, and the loaded game's digest must differ from the sound one: this reaches the
//   fields whose every flip the load refuses (an index whose flips all leave the table) and the values the
//   save leaves empty.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "game/game_state_digest.h"
#include "game/map_lists.h"
#include "saved_game_testing.h"
#include "support/saved_game_writer.h"
#include "support/told_fields.h"

namespace yeb::test {
namespace {

class DamagedSaveDigest : public SavedGameFixture {
  protected:
    // The played game, its raw stream, and the sound game loaded from it with what it saves again and its digest.
    void SetUp() override {
        Game played;
        startGame(played);
        playGame(played);
        reachEveryField(played);
        raw = writeSavedGameStream(played.data, played.state, readers);
        startGame(sound);
        ASSERT_TRUE(load(sound, raw, soundSaved));
        soundDigest = digestOf(sound);
        startGame(game);
    }

    // Values a flip can change into others a save holds: a second vehicle and zone, so that the driver's
    // vehicle and the zone a character stands in are indices one flip keeps in range; a door's access code and
    // a field's maximum; an item a player holds that the game no longer has.
    static void reachEveryField(Game& played) {
        Map& town = played.state.maps[0];
        town.vehicles.push_back(town.vehicles[0]);
        town.vehicles.back().driver = NoRecord;
        town.zones.push_back(town.zones[0]);
        town.doors[0].accessCode = u"1234";
        town.fields[1].maximum = Variant::fromLong(100);
        played.state.players[0].inventory.push_back({UnresolvedRecord, RecordId{makeIdentifier(203)}, 0, 3});
    }

    // Loads stream into into and saves it again to saved; false when it did not load.
    bool load(Game& into, const Bytes& stream, Bytes& saved) {
        const std::filesystem::path file = slot(7);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            const Bytes framed = writeSavedGameFile(stream, 1);
            out.write(reinterpret_cast<const char*>(framed.data()), static_cast<std::streamsize>(framed.size()));
        }
        // Removed at once: a file written over again and again would be sent to the disk each time.
        const bool loaded = loadGame(games(into), file).number == 0;
        std::filesystem::remove(file);
        if (!loaded) return false;
        saved = writeSavedGameStream(into.data, into.state, readers);
        return true;
    }

    static std::string digestOf(const Game& loaded) { return describeGameState(loaded.data, loaded.state, View{}); }

    Bytes raw;
    Game sound;
    Bytes soundSaved;
    std::string soundDigest;
    Game game;
};

TEST_F(DamagedSaveDigest, TheSaveHoldsARecordOfEveryKind) {
    const std::string lines = '\n' + soundDigest;
    std::vector<std::string> kinds = {"game",        "systemScripts",       "player[0]", "player[0].party[0]",
                                      "variable[0]", "switch[0]",           "team[1]",   "wait[1]",
                                      "lerp[1]",     "map[-1].character[0]"};
    forEachMapList([&kinds](const auto& list) { kinds.push_back("map[0]." + std::string(list.entryName) + "[0]"); });
    for (const std::string& kind : kinds) {
        EXPECT_NE(lines.find('\n' + kind + ' '), std::string::npos) << kind;
    }
}

class DamagedBitDigest : public DamagedSaveDigest, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedBitDigest, EveryFlipALoadKeepsChangesTheDigest) {
    const auto bit = static_cast<std::uint8_t>(1u << GetParam());
    for (std::size_t at = 0; at < raw.size(); ++at) {
        Bytes damaged = raw;
        damaged[at] ^= bit;
        Bytes saved;
        if (!load(game, damaged, saved) || saved == soundSaved) continue;
        const auto parted = std::mismatch(saved.begin(), saved.end(), soundSaved.begin(), soundSaved.end());
        EXPECT_TRUE(digestOf(game) != soundDigest)
            << "byte " << at << " bit " << GetParam() << " flipped, saved again differing from byte "
            << (parted.first - saved.begin());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBitPlace, DamagedBitDigest, ::testing::Range(0, 8));

// A field whose every other value the load refuses (the party slot's vehicle, which no vehicle can fill) or no
// save holds (a member's range past its level table) holds the only value this game allows it, and is passed
// over.
TEST_F(DamagedSaveDigest, EveryStoredFieldChangedInMemoryChangesTheLoadedDigest) {
    ToldFields told;
    describeStoredRecords(told, sound.data, sound.state);
    for (const ToldField& field : told.fields) {
        Bytes saved;
        bool loaded = false;
        for (int k = 0; !loaded && field.change(k); ++k) {
            Bytes changed;
            try {
                changed = writeSavedGameStream(sound.data, sound.state, readers);
            } catch (const Error&) {
                field.restore();
                continue;  // no save holds it (a member's range wider than its level table)
            }
            field.restore();
            loaded = load(game, changed, saved);
        }
        field.restore();
        if (!loaded || saved == soundSaved) continue;
        EXPECT_TRUE(digestOf(game) != soundDigest) << field.name;
    }
}

}  // namespace
}  // namespace yeb::test
