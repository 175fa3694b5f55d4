// The digest sees every stored field: each field the records' descriptions tell is changed in turn where the
// record keeps it, and the text a replay compares must change with it. The fields come from the descriptions
// themselves, so a field added to a record is tried here without a change to this test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state_digest.h"
#include "game/map_lists.h"
#include "support/told_fields.h"

namespace yeb::test {
namespace {

// A game with one entry in every list of a map, and lists of their own in those entries that hold some.
struct EveryRecord {
    GameData data;
    GameState state;
    View view;

    EveryRecord() {
        Map& map = state.maps.append();
        forEachMapList([&map](auto list) { list.of(map).emplace_back(); });
        map.dynamicObjects[0].look = UnresolvedRecord;
        Character& c = map.characters[0];
        c.stats.resize(2);
        c.inventory.resize(1);
        c.equipment.resize(1);
        c.movePath = {7};
        c.commandQueue = {3, 4};
        c.commandQueueTop = 1;
        c.scripts[0].staticVariables.push_back({u"count", Variant::fromLong(1)});
        Player& player = state.players.emplace_back();
        player.inventory.resize(1);
        PartyMember& member = player.party.emplace_back();
        member.statTable = LevelTable(1, 2, 2);
    }
};

TEST(GameStateDigest, EveryStoredFieldOfEveryRecordChangesTheDigest) {
    EveryRecord game;
    ToldFields told;
    describeStoredRecords(told, game.data, game.state);
    // The fixture holds a record of every kind the game stores.
    std::vector<std::string> kinds = {"game", "systemScripts", "players"};
    forEachMapList([&kinds](const auto& list) { kinds.push_back("map[0]." + std::string(list.entryName) + "[0]"); });
    EXPECT_EQ(told.records, kinds);

    const std::string before = describeGameState(game.data, game.state, game.view);
    for (const ToldField& field : told.fields) {
        field.change(0);
        EXPECT_NE(describeGameState(game.data, game.state, game.view), before) << field.name;
        field.restore();
    }
    EXPECT_EQ(describeGameState(game.data, game.state, game.view), before);
}

// Two items a player holds that the game no longer has differ only by the identifier each keeps, which the
// next save writes: the digest tells them apart.
TEST(GameStateDigest, AnItemAPlayerHoldsThatTheGameNoLongerHasShowsItsIdentifier) {
    EveryRecord game;
    RecordId gone;
    gone.bytes.fill(0xA5);
    game.state.players.emplace_back().inventory = {{UnresolvedRecord, gone, 0, 3}};
    const std::string before = describeGameState(game.data, game.state, game.view);
    EXPECT_NE(before.find("inventory=-2:a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5x3/0;"), std::string::npos);
    game.state.players.back().inventory[0].itemId.bytes[15] ^= 1;
    EXPECT_NE(describeGameState(game.data, game.state, game.view), before);
}

// A script's compile fault, kept only while the game runs, decides whether its next run reports: the digest
// shows it while it is pending.
TEST(GameStateDigest, AScriptsPendingCompileFaultIsDescribed) {
    EveryRecord game;
    const std::string before = describeGameState(game.data, game.state, game.view);
    game.state.maps[0].characters[0].scripts[0].compileFault = CompileFault{5, u"Invalid procedure call or argument"};
    const std::string pending = describeGameState(game.data, game.state, game.view);
    EXPECT_NE(pending.find("compileFault=5"), std::string::npos);
    game.state.maps[0].characters[0].scripts[0].compileFault.reset();
    EXPECT_EQ(describeGameState(game.data, game.state, game.view), before);
}

}  // namespace
}  // namespace yeb::test
