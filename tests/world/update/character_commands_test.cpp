/*
 * Checks how runCharacterCommand turns command words into steps, turns and door events for one
 * walker. The fixture builds the map and the walker; a test then fills one or more word sources
 * (the command queue, a behaviour, the auto-move style, the route), calls run() for a frame and
 * reads the outcome back from the same Character. Door events and random draws go through the
 * recorder that the fixture shares with the world. A started step is still in stepDistance after
 * the call, so a test that has seen one zeroes it before looking for the next.
 */
#include "world/update/character_commands.h"

#include <cstdint>
#include <vector>

#include "world/command_word.h"
#include "world/spatial_index.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

using namespace command;

// Direction d has the bit 1 << (d + 2) in a word, and the low bit makes it walk. 17 is 1 + 16, and
// 16 = 1 << 4 names direction 2, north; 257 is 1 + 256, and 256 = 1 << 8 names direction 6, south.
// Neither word turns the walker.
constexpr std::int32_t NorthOnly = 17;
constexpr std::int32_t SouthOnly = 257;

// A walker in the middle of an open 10 x 10 map, facing north, with scripted random draws.
struct CommandStageTest : WorldFixture {
    std::int32_t walker = -1;
    // A reference into the recorder, which the base fixture has already built, so assigning to it
    // scripts the numbers that the world draws next.
    std::vector<float>& draws = recorder.draws;
    std::size_t& drawsTaken = recorder.drawsTaken;

    void SetUp() override {
        addMap(9, 9);
        // The middle of cell (4, 4), which spans 128 to 160 on both axes; wallToward counts its
        // neighbours from that corner.
        walker = addCharacter(0, 144.0f, 144.0f);
        me().direction = FacingNorth;
        me().canMove = 1;
    }
    Character& me() { return character(0, walker); }
    void queue(std::vector<std::int32_t> words) {  // the first word given is used first
        // The queue is read from its back, so the words go in reversed: queue({a, b}) stores {b,
        // a} with the top at 1. The top is an index, -1 when the queue is empty. Words left from
        // an earlier call are replaced.
        me().commandQueue.assign(words.rbegin(), words.rend());
        me().commandQueueTop = static_cast<std::int32_t>(words.size()) - 1;
    }
    void run(std::int32_t elapsedMs = 16) { runCharacterCommand(world, 0, walker, elapsedMs); }
    // True for a step of one whole cell only. A shorter step aside reads as false here, so a test
    // that must rule out movement altogether compares stepDistance with 0.
    bool stepping() { return me().stepDistance == 32.0f; }
    // A wall on the neighbouring cell in PathDirection d.
    void wallToward(std::int32_t d) {
        // Directions run clockwise from west at 0, with y growing southward, so even numbers are
        // the straight ones and odd numbers the diagonals. For d = 4 the wall covers x 160 to 192
        // and y 128 to 160, the cell to the east.
        static constexpr std::int32_t dx[] = {-1, -1, 0, 1, 1, 1, 0, -1};
        static constexpr std::int32_t dy[] = {0, -1, -1, -1, 0, 1, 1, 1};
        const std::int32_t left = 128 + 32 * dx[d];
        const std::int32_t top = 128 + 32 * dy[d];
        addScenery(0, makeRect(left, top, left + 32, top + 32), 200);
    }
};

// One word with the facing it starts from. The step and the facing afterwards are checked apart,
// because a word may walk one way while the walker keeps looking another.
struct WalkCase {
    const char* name;
    std::int32_t word;
    std::int32_t facing;
    std::vector<float> draws;
    std::int32_t step;
    std::int32_t facingAfter;
};

TEST_F(CommandStageTest, WalkingWordsStepWhereTheirFirstDirectionBitSays) {
    // Absolute bits are read through a rounded log2, less 2. 4 | 16 is 20, log2 is 4.32, which
    // gives 4 - 2 = 2, north; 256 | 512 is 768, log2 is 9.58, which rounds to 10 and gives 8,
    // wrapped to 0, west. Turns count from the facing: left is -2, right +2, back +4, all modulo
    // 8. The random rows fit a draw over the four straight directions: 0.6 * 4 = 2.4 picks east,
    // while 0.8 and 0.9 both pick south, the present facing, and are drawn again until 0.1 gives
    // west.
    const WalkCase cases[] = {
        {"path step east", pathStepWord(FacingEast), FacingNorth, {}, FacingEast, FacingEast},
        {"walk north without turning", NorthOnly, FacingSouth, {}, FacingNorth, FacingSouth},
        {"two absolute bits round log2 to the nearer", Walk | Face | 4 | 16, FacingEast, {}, FacingNorth, FacingNorth},
        {"the two last bits round past the last direction, to the first",
         Walk | Face | (1 << 8) | (1 << 9),
         FacingNorth,
         {},
         FacingWest,
         FacingWest},
        {"absolute beats the turns", Walk | Face | (1 << 8) | TurnLeft, FacingNorth, {}, FacingSouth, FacingSouth},
        {"turn left", Walk | Face | TurnLeft, FacingNorth, {}, FacingWest, FacingWest},
        {"turn right", Walk | Face | TurnRight | Back, FacingNorth, {}, FacingEast, FacingEast},
        {"straight on", Walk | Face | Ahead | Back, 5, {}, 5, 5},
        {"turn back", Walk | Face | Back, 1, {}, 5, 5},
        {"random", Walk | Face | RandomFacing, FacingNorth, {0.6f}, FacingEast, FacingEast},
        {"random new redraws", Walk | Face | RandomNewFacing, FacingSouth, {0.8f, 0.9f, 0.1f}, FacingWest, FacingWest},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        me().x = 144.0f;
        me().y = 144.0f;
        // Each case must begin standing still in the middle of its cell, or the step of the case
        // before would decide the result.
        me().stepDistance = 0.0f;
        me().direction = c.facing;
        draws = c.draws;
        drawsTaken = 0;
        // 99 is a marker below the word under test. It has to survive, which shows that one frame
        // takes one word and no more.
        queue({c.word, 99});
        run();
        EXPECT_TRUE(stepping());
        EXPECT_EQ(me().stepDirection, c.step);
        EXPECT_EQ(me().direction, c.facingAfter);
        // Holds for the rows without draws too: a word that is not random must take no number, or
        // it would shift the draws of whatever comes after it.
        EXPECT_EQ(drawsTaken, c.draws.size());
        EXPECT_EQ(me().commandQueue, std::vector<std::int32_t>{99}) << "a started step uses its word up";
        EXPECT_EQ(me().commandQueueTop, 0);
    }
}

// Puts a different direction in each source, so the direction of the step tells which source was
// read. The order is queue, behaviour, auto-move style, route.
TEST_F(CommandStageTest, TheQueueRunsAlwaysButBehavioursAndTheRouteNeedLeaveAndNoConversation) {
    me().aiBehaviour = pathStepWord(FacingEast);
    me().autoMoveStyle = pathStepWord(FacingSouth);
    me().movePath = {pathStepWord(FacingWest)};
    me().canMove = 0;
    queue({NorthOnly});
    run();
    EXPECT_EQ(me().stepDirection, FacingNorth) << "queued words run even when the character may not move";
    EXPECT_EQ(me().commandQueueTop, -1);
    EXPECT_TRUE(me().commandQueue.empty());

    // Clears the step the queued word began, so that stepping() reports on the next run alone.
    me().stepDistance = 0.0f;
    run();
    EXPECT_FALSE(stepping()) << "canMove 0 stops behaviours and the route";

    me().canMove = 1;
    me().scripts[0].running = 255;
    run();
    EXPECT_FALSE(stepping()) << "a running event-0 script pauses them";

    me().scripts[0].running = 0;
    const std::int32_t expected[] = {FacingEast, FacingSouth, FacingWest};
    for (std::int32_t step : expected) {
        me().stepDistance = 0.0f;
        run();
        EXPECT_EQ(me().stepDirection, step);
        // A behaviour or style stays in force after its step, so it is removed by hand to let the
        // next source have its turn.
        if (step == FacingEast) me().aiBehaviour = 0;
        if (step == FacingSouth) me().autoMoveStyle = 0;
    }
    EXPECT_EQ(me().movePathIndex, 0) << "a one-word route wraps to its start";
}

// The route is stored in reading order and walked by an index, unlike the queue, which is read
// from its back and shrinks. The index goes 0, 1, 2 and back to 0 once the third word has started
// its step.
TEST_F(CommandStageTest, TheRouteAdvancesPerWordDoneAndRepeats) {
    me().movePath = {finalFacingWord(FacingEast), 0, pathStepWord(FacingSouth)};
    run();
    EXPECT_EQ(me().direction, FacingEast);
    EXPECT_EQ(me().movePathIndex, 1) << "a face word is done on the frame it is read";
    run();
    EXPECT_EQ(me().movePathIndex, 2) << "a word of 0 does nothing and is used up";
    EXPECT_FALSE(stepping());
    run();
    EXPECT_TRUE(stepping());
    EXPECT_EQ(me().movePathIndex, 0);
}

// While aiTimer is above 0 a queued walking word is dropped without a step or a turn, whereas a
// behaviour stays set for later. The timer loses the elapsed time in both runs: 500 - 16 = 484,
// then 484 - 16 = 468.
TEST_F(CommandStageTest, DuringTheRetryDelayWalkingWordsAreUsedUpWithoutAStep) {
    me().aiTimer = 500;
    queue({pathStepWord(FacingEast)});
    run(16);
    EXPECT_FALSE(stepping());
    EXPECT_EQ(me().direction, FacingNorth) << "as if the step had started where it faces";
    EXPECT_EQ(me().aiTimer, 484);
    EXPECT_EQ(me().commandQueueTop, -1);

    me().aiBehaviour = pathStepWord(FacingEast);
    run(16);
    EXPECT_FALSE(stepping()) << "a behaviour is not walked while the delay runs";
    EXPECT_EQ(me().aiTimer, 468);
    EXPECT_EQ(me().aiBehaviour, pathStepWord(FacingEast));
}

TEST_F(CommandStageTest, ABlockedStepWaitsWithItsWordUnlessForced) {
    wallToward(FacingEast);
    me().walkFrame = 5;
    queue({pathStepWord(FacingEast)});
    run();
    EXPECT_FALSE(stepping());
    // The walk animation goes back to its first frame, so a blocked walker does not keep a leg in
    // the air.
    EXPECT_EQ(me().walkFrame, 0);
    EXPECT_EQ(me().direction, FacingNorth) << "no step, no turn";
    EXPECT_EQ(me().commandQueueTop, 0) << "the word is tried again next frame";

    // Replaces the waiting word with the same step plus Force, which goes through the wall that
    // refused it a moment ago.
    queue({pathStepWord(FacingEast) | Force});
    run();
    EXPECT_TRUE(stepping());
    EXPECT_EQ(me().direction, FacingEast);
}

// A walker at (144, 144), its box spanning x 132 to 156, sent south past a post whose end lies 3 pixels over
// its side: it first steps those 3 pixels aside, its word kept for the step south that follows, and a character
// in the way instead leaves it waiting.
TEST_F(CommandStageTest, AWalkerHeldBackByTheEndOfAPostStepsAsideFirst) {
    addScenery(0, makeRect(153, 160, 200, 200), 200);
    queue({pathStepWord(FacingSouth)});
    run();
    EXPECT_EQ(me().stepDirection, FacingWest);
    EXPECT_EQ(me().stepDistance, 3.0f);
    // The box (132, 136, 156, 160) moved 3 pixels west. Its right edge is then 153, level with the
    // left edge of the post, and touching edges do not block.
    EXPECT_EQ(me().reservedBox, makeRect(129, 136, 153, 160));
    EXPECT_EQ(me().direction, FacingSouth);
    EXPECT_EQ(me().commandQueueTop, 0) << "the word waits for its own step";

    // Puts the walker where the side step would have taken it, 144 - 3, since run() starts a step
    // but does not carry it out.
    me().x = 141.0f;
    me().stepDistance = 0.0f;
    run();
    EXPECT_EQ(me().stepDirection, FacingSouth);
    EXPECT_TRUE(stepping());
    EXPECT_EQ(me().commandQueueTop, -1);

    me().x = 144.0f;
    me().stepDistance = 0.0f;
    state.maps[0].sceneries.clear();
    addCharacter(0, 165.0f, 184.0f);  // its box reaches x 153: 3 pixels over
    // The sceneries were cleared directly in the map state, so the map is indexed again before the
    // next run looks for obstacles.
    reindexMap(world, 0);
    queue({pathStepWord(FacingSouth)});
    run();
    EXPECT_EQ(me().stepDistance, 0.0f) << "a character is no corner to go round";
}

TEST_F(CommandStageTest, ASearchingWordGoesRoundClockwiseFromItsDraw) {
    // Leaves north-west as the one way out. The draw 0.9 starts the search at 6, and going up
    // modulo 8 tries 7 and 0 before it reaches 1, so both the order and the wrap are tested.
    for (std::int32_t d = 0; d < 8; ++d) {
        if (d != 1) wallToward(d);
    }
    draws = {0.9f};  // south first: 7, 0, then north-west is free
    queue({Walk | Face | RandomFacing});
    run();
    EXPECT_TRUE(stepping());
    EXPECT_EQ(me().stepDirection, 1);
    EXPECT_EQ(me().direction, 1);

    wallToward(1);
    me().stepDistance = 0.0f;
    draws = {0.9f};
    drawsTaken = 0;
    queue({Walk | Face | RandomFacing});
    run();
    EXPECT_FALSE(stepping()) << "every direction refused, the first twice";
    // The search runs 6, 7, 0, 1, 2, 3, 4, 5 and then 6 again, so the refused word leaves
    // stepDirection at its starting point. The word itself stays queued.
    EXPECT_EQ(me().stepDirection, FacingSouth);
    EXPECT_EQ(me().commandQueueTop, 0);
}

TEST_F(CommandStageTest, ADoorThatSwingsTowardTheWalkerSendsItBackThreeCellsAndOnce) {
    const std::int32_t door = addDoor(0, makeRect(128, 100, 160, 120));
    // Style 4 swings toward a walker heading north, the way this one goes; the test with style 3
    // shows a door that does not send it back.
    state.maps[0].doors[0].openStyle = 4;
    queue({pathStepWord(FacingNorth)});
    run();
    EXPECT_FALSE(stepping());
    ASSERT_EQ(recorder.scripts.size(), 1u);
    EXPECT_EQ(recorder.scripts[0].ownerKind, ScriptOwnerKind::door);
    EXPECT_EQ(recorder.scripts[0].ownerIndex, door);
    EXPECT_EQ(recorder.scripts[0].relateCharacter, walker);
    // Read from the back: three steps south, three north, then the original word to try the
    // doorway again. The six added words do not turn the walker, so it backs off still facing the
    // door.
    const std::vector<std::int32_t> queued = {
        pathStepWord(FacingNorth), NorthOnly, NorthOnly, NorthOnly, SouthOnly, SouthOnly, SouthOnly};
    EXPECT_EQ(me().commandQueue, queued);
    EXPECT_EQ(me().commandQueueTop, 6);
}

TEST_F(CommandStageTest, AWalkerOpensALockedDoorOnlyWithItsKeyAndNeverOneWithACode) {
    constexpr std::int32_t Key = 5;
    struct Case {
        const char* what;
        bool keyed;
        const char16_t* code;
        bool inParty;
        bool ownKey;    // in the walker's own inventory
        bool partyKey;  // in its party's
        bool opens;
    };
    const Case cases[] = {
        {"keyed, no key anywhere", true, u"", false, false, false, false},
        {"keyed, its own key", true, u"", false, true, false, true},
        {"keyed, the party's key", true, u"", true, false, true, true},
        {"keyed, a party member's own key does not count", true, u"", true, true, false, false},
        {"a code", false, u"1207", false, false, false, false},
        {"a code of spaces is none", false, u"  ", false, false, false, true},
    };
    // A copy by value, taken before any case has run. Assigning it back drops the inventory, the
    // queue and the facing that the previous case left behind.
    const Character fresh = me();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[0].doors.clear();
        state.players.clear();
        me() = fresh;
        addDoor(0, makeRect(128, 100, 160, 120));
        Door& door = state.maps[0].doors[0];
        door.openStyle = 4;
        door.keyItem = k.keyed ? Key : -1;
        door.accessCode = k.code;
        InventoryEntry key;
        key.itemType = Key;
        key.count = 1;
        if (k.ownKey) me().inventory = {key};
        // The party has to be added before its inventory is filled. The players were cleared
        // above, so it is at index 0, and a case with partyKey must also set inParty.
        if (k.inParty) addParty(0, {walker});
        if (k.partyKey) state.players[0].inventory = {key};
        recorder.scripts.clear();
        queue({pathStepWord(FacingNorth)});
        run();
        EXPECT_FALSE(stepping());
        EXPECT_EQ(!recorder.scripts.empty(), k.opens) << "the door's operated event";
        // 6 is the original word under the six of the way back and forth; 0 is the original word
        // alone, waiting at a door that stayed shut.
        EXPECT_EQ(me().commandQueueTop, k.opens ? 6 : 0) << "sent back from the door it opened, and only then";
    }
}

TEST_F(CommandStageTest, AnyOtherDoorIsPushedAgainEveryFrame) {
    addDoor(0, makeRect(128, 100, 160, 120));
    state.maps[0].doors[0].openStyle = 3;  // swings toward a walker heading south only
    queue({pathStepWord(FacingNorth)});
    run();
    run();
    EXPECT_EQ(recorder.scripts.size(), 2u);
    EXPECT_EQ(me().commandQueue, std::vector<std::int32_t>{pathStepWord(FacingNorth)});
}

TEST_F(CommandStageTest, FollowingStopsNearTheFollowedButAnArmedAttackerKeepsOn) {
    const std::int32_t other = addCharacter(0, 144.0f + 48.0f, 144.0f - 48.0f);
    me().followTarget = other;
    me().aiBehaviour = Follow;
    run();
    EXPECT_FALSE(stepping()) << "48 px on both axes is near enough";
    EXPECT_EQ(me().aiTimer, 0) << "being near is no failed search";

    // This target is 128 pixels south while the followed character is still within 48, so a step
    // can come only from the attack target taking over. The equipment entry set next is what arms
    // the walker.
    me().attackTarget = addCharacter(0, 144.0f, 272.0f);
    me().equipment = {InventoryEntry{}};
    me().equipment[0].itemType = 0;
    run();
    EXPECT_TRUE(stepping());
    EXPECT_EQ(me().stepDirection, FacingSouth) << "toward the attack target, not the followed";
}

TEST_F(CommandStageTest, AFollowerWithoutATargetWalksTowardThePlayersCharacter) {
    const std::int32_t hero = addCharacter(0, 272.0f, 144.0f);
    me().aiBehaviour = Follow;
    run();
    EXPECT_FALSE(stepping()) << "no party on the map: no target";
    addParty(0, {hero});
    run();
    EXPECT_EQ(me().stepDirection, FacingEast);

    me().stepDistance = 0.0f;
    // The same character 128 pixels to the east now drives the walker the opposite way, west.
    me().aiBehaviour = Walk | Face | AwayFromPlayer;
    run();
    EXPECT_EQ(me().stepDirection, FacingWest);
}

TEST_F(CommandStageTest, ANoWaySearchWaitsASecondBeforeTheNext) {
    // 144 / 32 is 4.5, so the walker stands in cell 4 on both axes.
    me().homeCellX = 4;  // the cell it stands in: no step toward it
    me().homeCellY = 4;
    me().aiBehaviour = ReturnHome;
    run();
    EXPECT_FALSE(stepping());
    // The full delay: it is set after the frame's 16 ms have been counted, so nothing has been
    // taken off it yet.
    EXPECT_EQ(me().aiTimer, PathRetryDelayMs);
}

TEST_F(CommandStageTest, EveryMixOfTheAbsoluteBitsFacesOneOfTheEightDirections) {
    // Every multiple of 4 up to the mask is one mix of its bits.
    for (std::int32_t bits = 4; bits <= AbsoluteDirections; bits += 4) {
        me().direction = FacingNorth;
        queue({Face | bits});
        run();
        EXPECT_TRUE(me().direction >= 0 && me().direction < 8) << bits << " faces " << me().direction;
    }
}

struct FaceCase {
    const char* name;
    std::int32_t word;
    std::int32_t facing;
    std::int32_t facingAfter;
};

TEST_F(CommandStageTest, FaceWordsTurnWithoutStepping) {
    const std::int32_t hero = addCharacter(0, 144.0f, 272.0f);
    addParty(0, {hero});
    me().homeCellX = 0;
    me().homeCellY = 4;
    // The player's character is 128 pixels south and the home cell lies to the west. Ahead does
    // not settle a face word: with Back beside it the walker turns round, and alone it leaves the
    // facing as it was.
    const FaceCase cases[] = {
        {"absolute", finalFacingWord(5), FacingNorth, 5},
        {"face words pass over straight on", Face | Ahead | Back, FacingNorth, FacingSouth},
        {"toward the player's character", AttackInPlace, FacingNorth, FacingSouth},
        {"away from the player's character", Face | AwayFromPlayer, FacingEast, FacingNorth},
        {"toward the home cell", Face | Home, FacingEast, FacingWest},
        {"no turn at all", Face | Ahead, FacingEast, FacingEast},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        me().direction = c.facing;
        me().walkFrame = 3;
        queue({c.word});
        run();
        EXPECT_FALSE(stepping());
        EXPECT_EQ(me().direction, c.facingAfter);
        EXPECT_EQ(me().walkFrame, 0);
        EXPECT_EQ(me().commandQueueTop, -1);
    }
}

// The target's own position is south of the walker and its vehicle's is west, so facing west shows
// that the vehicle's position is the one used.
TEST_F(CommandStageTest, AFaceWordTurnsTowardTheVehicleItsTargetSitsIn) {
    const std::int32_t target = addCharacter(0, 144.0f, 272.0f);
    const std::int32_t vehicle = addVehicle(0, addVehicleType(32, 32), 16.0f, 144.0f);
    character(0, target).vehicleIndex = vehicle;
    me().attackTarget = target;
    queue({AttackInPlace});
    run();
    EXPECT_EQ(me().direction, FacingWest);
}

}  // namespace
}  // namespace yeb::test
