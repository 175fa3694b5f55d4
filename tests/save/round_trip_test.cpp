#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "game/game_state_digest.h"
#include "save/saved_game_frame.h"
#include "saved_game_testing.h"
#include "support/map_file_writer.h"
#include "world/map_loader.h"
#include "world/map_moves.h"

namespace yeb::test {
namespace {

class SavedGameRoundTrip : public SavedGameFixture {};

TEST_F(SavedGameRoundTrip, AGameSavedAndLoadedIntoFreshObjectsSavesAgainToTheSameStream) {
    Game running;
    startGame(running);
    playGame(running);
    saveGame(games(running), slot(0));
    EXPECT_EQ(running.state.saveCount, 5);

    Game loaded;
    startGame(loaded);
    const LoadResult result = loadGame(games(loaded), slot(0));
    ASSERT_EQ(result.number, 0) << toUtf8(result.description);

    // Every stored field comes back: saving the loaded game gives the same stream, one save later.
    saveGame(games(loaded), slot(1));
    const Bytes first = rawStreamOf(slot(0));
    const Bytes second = rawStreamOf(slot(1));
    EXPECT_EQ(saveCountOf(first), 5);
    EXPECT_EQ(saveCountOf(second), 6);
    EXPECT_EQ(withSaveCount(second, 5), first);
    saveGame(games(loaded), slot(2));
    EXPECT_EQ(withSaveCount(rawStreamOf(slot(2)), 6), second);

    // What the digest shows of the two games agrees too, the counts aside.
    loaded.state.saveCount = running.state.saveCount;
    EXPECT_EQ(describeGameState(loaded.data, loaded.state, View{}),
              describeGameState(running.data, running.state, View{}));
}

// A saved game may hold the largest count a save can make: the saves of the game loaded from it keep that
// count, and the file and the game agree on it.
TEST_F(SavedGameRoundTrip, ASaveCountAtItsEndStaysThere) {
    constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
    Game running;
    startGame(running);
    running.state.saveCount = Largest - 1;
    saveGame(games(running), slot(0));
    EXPECT_EQ(running.state.saveCount, Largest);
    EXPECT_EQ(saveCountOf(rawStreamOf(slot(0))), Largest);

    Game loaded;
    startGame(loaded);
    ASSERT_EQ(loadGame(games(loaded), slot(0)).number, 0);
    saveGame(games(loaded), slot(1));
    EXPECT_EQ(loaded.state.saveCount, Largest);
    EXPECT_EQ(saveCountOf(rawStreamOf(slot(1))), Largest);
}

TEST_F(SavedGameRoundTrip, TheAwkwardValuesComeBackAsTheyWere) {
    Game running;
    startGame(running);
    playGame(running);
    saveGame(games(running), slot(0));
    Game loaded;
    startGame(loaded);
    ASSERT_EQ(loadGame(games(loaded), slot(0)).number, 0);

    const GameState& state = loaded.state;
    const Map& town = state.maps[0];
    EXPECT_EQ(town.name, u"Town");
    EXPECT_EQ(town.alarm, 1);
    EXPECT_EQ(state.maps[1].isInterface, -1);
    EXPECT_EQ(town.doors[0].openAmount, 0.5f);
    EXPECT_EQ(town.vehicles[0].driver, 0);
    EXPECT_EQ(town.vehicles[0].steer, 1);
    EXPECT_EQ(town.vehicles[0].throttle, -1);
    EXPECT_EQ(town.characters[1].commandQueue, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(town.characters[1].pieces[0], UnresolvedRecord);
    EXPECT_EQ(town.characters[1].pieceIds[0], RecordId{makeIdentifier(222)});
    EXPECT_EQ(town.characters[1].inventory[1].itemType, UnresolvedRecord);
    ASSERT_EQ(town.projectiles.size(), 2u);
    EXPECT_EQ(town.projectiles[1].kind, 99);
    EXPECT_EQ(town.fields[0].value.stringValue(), u"Score");
    EXPECT_EQ(town.fields[1].value.toLong(), 42);
    EXPECT_EQ(state.maps[-1].characters.size(), running.state.maps[-1].characters.size());
    ASSERT_EQ(state.scripts.waitRecords.size(), 2u);
    const CallFrame& frame = state.scripts.waitRecords[0].frame;
    EXPECT_EQ(frame.relateCharacter, RelatedIsItem);
    ASSERT_EQ(frame.localVariables.size(), 7u);
    EXPECT_EQ(frame.localVariables[3].value.type(),
              running.state.scripts.waitRecords[0].frame.localVariables[3].value.type());
    EXPECT_EQ(frame.staticVariables[2].value.type(), VarType::Double);
    ASSERT_EQ(state.scripts.lerpRecords.size(), 2u);
    EXPECT_TRUE(state.scripts.lerpRecords[0].arguments.empty());
    EXPECT_EQ(state.scripts.lerpRecords[1].arguments.size(), 2u);
    // The music the game no longer has stops the music and stays unresolved, identifier and all.
    EXPECT_EQ(calls.music, (std::vector<std::int32_t>{UnresolvedRecord}));
    EXPECT_EQ(state.currentMusic, UnresolvedRecord);
    EXPECT_EQ(state.currentMusicId, RecordId{makeIdentifier(77)});
    // The icons of the areas come back as bytes, and the textures are made from them.
    EXPECT_EQ(loaded.data.equipmentAreas[0].icon, running.data.equipmentAreas[0].icon);
    EXPECT_FALSE(loaded.data.equipmentAreas[0].icon.empty());
    EXPECT_EQ(calls.iconRemakes, 1);
    // One loading picture for the save and one for the load: 0.5 of 4 pictures.
    EXPECT_EQ(calls.loadingScreen.pictures, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(calls.loadingScreen.screens,
              (std::vector<std::u16string>{u"Saving game, please wait...", u"Loading game, please wait..."}));
}

TEST_F(SavedGameRoundTrip, AGameWithOnlyThePartySlotAndEmptyListsRoundTrips) {
    Game running;
    startGame(running);
    running.state.maps.removeLast();
    running.state.maps.removeLast();
    saveGame(games(running), slot(0));
    Game loaded;
    startGame(loaded);
    ASSERT_EQ(loadGame(games(loaded), slot(0)).number, 0);
    EXPECT_EQ(loaded.state.maps.upper(), -1);
    EXPECT_TRUE(loaded.state.scripts.waitRecords.empty());
    saveGame(games(loaded), slot(1));
    EXPECT_EQ(withSaveCount(rawStreamOf(slot(1)), 1), rawStreamOf(slot(0)));
}

// The file is compressed while the stream is written, a part at a time: it is byte for byte the frame of the
// whole stream, and it loads.
TEST_F(SavedGameRoundTrip, ASaveCompressedAsItIsWrittenIsTheFrameOfTheWholeStream) {
    Game running;
    startGame(running);
    playGame(running);
    // Enough characters on the first map that the stream is handed on in more than one part.
    std::vector<Character>& characters = running.state.maps[0].characters;
    const Character model = characters[0];
    for (int i = 0; i < 400; ++i) {
        Character& copy = characters.emplace_back(model);
        copy.x = static_cast<float>(i);
        copy.name = u"Copy" + toText(i);
    }
    const SavedGames saving = games(running);
    const Bytes whole = frameSavedGame(writeSavedGameStream(running.data, running.state, saving.readers));
    ASSERT_GT(whole.size(), 0u);
    saveGame(saving, slot(0));
    EXPECT_EQ(fileBytes(slot(0)), whole);

    Game loaded;
    startGame(loaded);
    const LoadResult result = loadGame(games(loaded), slot(0));
    ASSERT_EQ(result.number, 0) << toUtf8(result.description);
    EXPECT_EQ(loaded.state.maps[0].characters.size(), characters.size());
}

// A character moved to another map leaves its old slot retired, holding the map and index of its copy (the index
// where a spawn's index would be): the save keeps them and the load takes them, although the old map has no such
// spawn, so the character coming back in the loaded game takes its old slot as it would have in the saved one.
TEST_F(SavedGameRoundTrip, ASlotLeftBehindByAMoveToAnotherMapLoadsBack) {
    Game running;
    startGame(running);
    const std::int32_t copy = moveCharacterToMap(
        WorldContext{running.data, running.state, math, worldServices, worldView, noWindows()}, 0, 0, -1, true);
    const Character& left = running.state.maps[0].characters[0];
    ASSERT_EQ(left.nonExistent, 1);
    ASSERT_EQ(left.spawnIndex, copy);
    ASSERT_GE(copy, static_cast<std::int32_t>(running.state.maps[0].spawns.size()));
    saveGame(games(running), slot(0));

    Game loaded;
    startGame(loaded);
    const LoadResult result = loadGame(games(loaded), slot(0));
    ASSERT_EQ(result.number, 0) << toUtf8(result.description);
    EXPECT_EQ(loaded.state.maps[0].characters[0].spawnIndex, copy);
    EXPECT_EQ(loaded.state.maps[0].characters[0].movedToMap, -1);
    EXPECT_EQ(loaded.state.maps[-1].characters[static_cast<std::size_t>(copy)].name,
              running.state.maps[-1].characters[static_cast<std::size_t>(copy)].name);
    const std::size_t characters = loaded.state.maps[0].characters.size();
    EXPECT_EQ(moveCharacterToMap(WorldContext{loaded.data, loaded.state, math, worldServices, worldView, noWindows()},
                                 copy, -1, 0, true),
              0);
    EXPECT_EQ(loaded.state.maps[0].characters.size(), characters);
}

// An old map counts a vehicle's fuel in hundredths, which its reader makes whole units. A tank its author filled
// beyond the largest amount (held at it) or beyond a hundredth of it must still hold an amount, or every save of
// the game would be refused as the save reads its file back.
TEST_F(SavedGameRoundTrip, AnOldMapsFuelOfNoLimitSavesAndLoads) {
    for (const float tank : {1e12f, 3e7f, -1e12f}) {
        SCOPED_TRACE(tank);
        MapFileSpec plan;
        plan.version = 100376;
        plan.header.width = plan.header.height = 7;
        plan.vehicles.resize(1);
        plan.vehicles[0].gas = plan.vehicles[0].maxGas = tank;
        store(u"Town.ymp", writeMapFile(plan));
        Game running;
        startGame(running);
        EXPECT_EQ(running.state.maps[0].vehicles[0].gas, std::copysign(2147483648.0f, tank));
        try {
            saveGame(games(running), slot(0));
        } catch (const Error& e) {
            ADD_FAILURE() << "the save was refused: " << toUtf8(e.description());
            continue;
        }
        Game loaded;
        startGame(loaded);
        const LoadResult result = loadGame(games(loaded), slot(0));
        EXPECT_EQ(result.number, 0) << toUtf8(result.description);
    }
}

}  // namespace
}  // namespace yeb::test
