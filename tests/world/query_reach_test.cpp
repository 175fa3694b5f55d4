#include "world/query_scan.h"

#include <algorithm>
#include <random>

#include "world/character_steps.h"
#include "world/doors.h"
#include "world/spatial_index.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

// Random crowded worlds: the reach may only leave out what the full scan would not hit, so every query
// must give the same result and the same out values both ways.
struct QueryReachTest : WorldFixture {
    std::mt19937 rng{20261214};
    std::int32_t below(std::int32_t n) { return std::uniform_int_distribution<std::int32_t>(0, n - 1)(rng); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    Rect anyRect(std::int32_t span) {
        const std::int32_t left = below(640) - 64;
        const std::int32_t top = below(640) - 64;
        return makeRect(left, top, left + below(span), top + below(span));
    }

    void buildWorld() {
        addMap(15, 15);
        for (std::int16_t& cell : state.maps[0].collisionGrid.cells) cell = static_cast<std::int16_t>(below(8) == 0);
        for (std::int32_t t = 0; t < 4; ++t) {
            const std::int32_t type = addVehicleType(16 + below(64), 16 + below(64));
            std::vector<PolyPoint>& outline = data.vehicleTypes[static_cast<std::size_t>(type)].outline;
            if (t == 3) {  // an outline reaching outside its box
                outline = {{-20, -5}, {90, 10}, {40, 100}, {-20, -5}};
            }
        }
        for (std::int32_t i = 0; i < 60; ++i) {
            const std::int32_t c = addCharacter(0, between(0.0f, 512.0f), between(0.0f, 512.0f));
            Character& ch = character(0, c);
            ch.z = between(-80.0f, 80.0f);
            ch.team = below(3) - 1;
            ch.aiEnabled = below(2);
            ch.reservedBox = makeRectWH(ch.collisionBox.left + 32 * (below(3) - 1), ch.collisionBox.top, 24, 24);
        }
        for (std::int32_t i = 0; i < 20; ++i) {
            addVehicle(0, below(4), between(0.0f, 512.0f), between(0.0f, 512.0f), between(-3.2f, 3.2f));
            state.maps[0].vehicles.back().z = between(-60.0f, 60.0f);
        }
        for (std::int32_t i = 0; i < 20; ++i) addDoor(0, anyRect(40));
        for (std::int32_t i = 0; i < 30; ++i) addScenery(0, anyRect(80), below(80));
        for (std::int32_t i = 0; i < 20; ++i) addMapItem(0, anyRect(30));
        for (std::int32_t i = 0; i < 10; ++i) addTurret(0, anyRect(40));
        for (std::int32_t i = 0; i < 10; ++i) addZone(0, anyRect(120), below(3) == 0);
        for (std::int32_t i = 0; i < 6; ++i) state.maps[0].blockingRects.push_back(BlockingRect{anyRect(60), 32.0f});
    }

    void expectSameAsScan(int rounds);
};

void QueryReachTest::expectSameAsScan(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        const Rect rect = anyRect(below(4) == 0 ? 200 : 40);
        const float angle = below(2) == 0 ? 0.0f : between(-3.2f, 3.2f);
        const std::int32_t querier = below(3) == 0 ? -1 : below(60);
        const float z = between(-70.0f, 90.0f);
        const bool skipMovers = below(8) == 0;
        const std::int32_t skipDoor = below(4) == 0 ? below(20) : -1;
        const QueryKinds kinds = skipMovers ? without(QueryKinds::All, QueryKinds::Movers) : QueryKinds::All;
        const QueryIgnore ignore{.character = querier, .door = skipDoor};
        const QueryHit reach = findRectCollisionBy(ScanMode::Reach, world, 0, rect, angle, z, kinds, ignore);
        const QueryHit full = findRectCollisionBy(ScanMode::Full, world, 0, rect, angle, z, kinds, ignore);
        ASSERT_EQ(reach, full) << "rect " << i;
    }
    for (int i = 0; i < rounds; ++i) {
        const std::int32_t x = below(640) - 64;
        const std::int32_t y = below(640) - 64;
        const MathYebLineSegment segment{x, y, x + below(400) - 200, y + below(400) - 200};
        const float z = between(-10.0f, 90.0f);
        const std::int32_t skip = below(60);
        const std::int32_t team = below(3) - 1;
        QueryKinds kinds = QueryKinds::None;
        for (const QueryKinds kind :
             {QueryKinds::Characters, QueryKinds::Doors, QueryKinds::Vehicles, QueryKinds::Sceneries,
              QueryKinds::MapItems, QueryKinds::Turrets, QueryKinds::Walls, QueryKinds::Zones}) {
            if (below(4) != 0) kinds = kinds | kind;
        }
        const QueryIgnore ignore{.character = skip, .team = team};
        const QueryHit reach = findLineCollisionBy(ScanMode::Reach, world, 0, segment, z, kinds, ignore);
        const QueryHit full = findLineCollisionBy(ScanMode::Full, world, 0, segment, z, kinds, ignore);
        ASSERT_EQ(reach, full) << "segment " << i;
    }
    for (int i = 0; i < rounds; ++i) {
        const std::int32_t vehicle = below(20);
        const float x = between(0.0f, 512.0f);
        const float y = between(0.0f, 512.0f);
        const float angle = between(-3.2f, 3.2f);
        const float z = below(4) == 0 ? 0.0f : between(-60.0f, 70.0f);
        const QueryHit reach =
            findVehicleCollisionBy(ScanMode::Reach, world, 0, vehicle, angle, x, y, z, QueryKinds::All, {});
        const QueryHit full =
            findVehicleCollisionBy(ScanMode::Full, world, 0, vehicle, angle, x, y, z, QueryKinds::All, {});
        ASSERT_EQ(reach, full) << "outline " << i;
    }
}

TEST_F(QueryReachTest, RectanglesSegmentsAndOutlinesMeetTheSameThingsWithinTheirReach) {
    buildWorld();
    expectSameAsScan(3000);
}

// A damaged map's wall millions of pixels wide, beside a short line of sight and a small rectangle: the exact test
// alone would let it meet them through lost precision; the index and the full scan both leave it out.
TEST_F(QueryReachTest, AFarWideWallIsLeftOutByTheIndexAndTheFullScanAlike) {
    addMap(15, 15);
    state.maps[0].blockingRects.push_back(BlockingRect{makeRect(32, 0, 838861000, 32), 32.0f});
    const MathYebLineSegment segment{0, 0, 0, 31};
    for (const ScanMode mode : {ScanMode::Reach, ScanMode::Full}) {
        EXPECT_FALSE(findLineCollisionBy(mode, world, 0, segment, 64.0f, QueryKinds::Walls, {}).hit);
        EXPECT_EQ(
            findRectCollisionBy(mode, world, 0, makeRect(0, 0, 8, 8), 0.0f, 64.0f, QueryKinds::Walls, {}),
            findRectCollisionBy(ScanMode::Reach, world, 0, makeRect(0, 0, 8, 8), 0.0f, 64.0f, QueryKinds::Walls, {}));
    }
}

// The kept index follows every writer that tells it: characters walking (also across the map's edge and
// far beyond it), doors swinging, objects appended, the whole map replaced.
TEST_F(QueryReachTest, TheIndexFollowsObjectsThatMoveAppearAndAreReplaced) {
    buildWorld();
    expectSameAsScan(200);
    Map& m = state.maps[0];
    for (int round = 0; round < 20; ++round) {
        for (int move = 0; move < 30; ++move) {
            const std::int32_t c = below(static_cast<std::int32_t>(m.characters.size()));
            Character& ch = character(0, c);
            ch.x = below(10) == 0 ? between(-3000.0f, 3000.0f) : between(0.0f, 512.0f);
            ch.y = between(-40.0f, 560.0f);
            updateCharacterFloor(state.maps, 0, c);
        }
        for (int swing = 0; swing < 5; ++swing) {
            const std::int32_t d = below(static_cast<std::int32_t>(m.doors.size()));
            m.doors[static_cast<std::size_t>(d)].x = between(0.0f, 480.0f);
            computeDoorRect(state.maps, 0, d, between(-1.0f, 1.0f), m.doors[static_cast<std::size_t>(d)].rect);
        }
        if (round % 5 == 0) {
            addCharacter(0, between(0.0f, 512.0f), between(0.0f, 512.0f));
            addMapItem(0, anyRect(30));
            addZone(0, anyRect(300), true);
        }
        if (round == 10) {
            for (Scenery& scenery : m.sceneries) scenery.rect = anyRect(80);
            reindexMap(m);
        }
        expectSameAsScan(100);
    }
}

struct KeptBoxCase {
    const char* name;
    Rect box;
    bool meets;  // the box meets the reach
    bool near;   // the box lies in a bucket the reach covers
};

// The index keeps each character's box: a query takes a character once however many of its buckets the reach
// covers, the boxes that miss the reach stay out of candidatesMeeting (not out of candidates), and a move that
// stays within the same buckets still changes the box the index tests.
TEST_F(QueryReachTest, TheIndexTakesEachBoxOnceAndTestsTheBoxItKeeps) {
    addMap(63, 63);
    const QueryReach reach{150.0, 150.0, 260.0, 260.0, false};  // buckets 1 and 2 on both axes
    const KeptBoxCase cases[] = {
        {"inside the reach", makeRect(170, 170, 190, 190), true, true},
        {"across four buckets", makeRect(240, 240, 280, 280), true, true},
        {"from an uncovered bucket, touching its corner", makeRect(120, 120, 150, 150), true, true},
        {"upside down across it", Rect{250, 250, 140, 140}, true, true},
        {"in a covered bucket, outside", makeRect(130, 130, 140, 140), false, true},
        {"across two buckets, outside", makeRect(270, 130, 400, 140), false, true},
        {"in an uncovered bucket", makeRect(10, 10, 40, 40), false, false},
        {"far away", makeRect(1000, 1000, 1020, 1020), false, false},
    };
    Map& m = state.maps[0];
    std::vector<std::int32_t> meeting;
    std::vector<std::int32_t> near;
    for (const KeptBoxCase& c : cases) {
        const std::int32_t i = addCharacter(0, 500.0f, 500.0f);
        character(0, i).collisionBox = character(0, i).reservedBox = c.box;
        notePlaced(m, IndexedKind::Character, i);
        if (c.meets) meeting.push_back(i);
        if (c.near) near.push_back(i);
    }
    EXPECT_EQ(candidatesMeeting(m, IndexedKind::Character, reach), meeting);
    EXPECT_EQ(candidates(m, IndexedKind::Character, reach), near);

    // Within bucket 1: the first case moves out of the reach and the fifth into it.
    for (const auto& [index, box] :
         {std::pair{0, makeRect(130, 130, 140, 140)}, std::pair{4, makeRect(140, 140, 160, 160)}}) {
        character(0, index).collisionBox = character(0, index).reservedBox = box;
        notePlaced(m, IndexedKind::Character, index);
    }
    EXPECT_EQ(candidatesMeeting(m, IndexedKind::Character, reach), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(candidates(m, IndexedKind::Character, reach), near);
}

// A bucket holds a few entries itself and the rest in a list of their own: filling one bucket well past that and
// emptying it again in an order that takes entries from both places, then filling it once more, keeps every
// character in the answer exactly while it stands there.
TEST_F(QueryReachTest, ACrowdedBucketKeepsEveryEntryWhileItFillsAndEmpties) {
    addMap(63, 63);
    Map& m = state.maps[0];
    const QueryReach here{130.0, 130.0, 250.0, 250.0, false};       // bucket (1, 1) alone
    const QueryReach there{1030.0, 1030.0, 1150.0, 1150.0, false};  // bucket (8, 8) alone
    constexpr std::int32_t Crowd = 7;
    const auto place = [&](std::int32_t i, std::int32_t corner) {
        character(0, i).collisionBox = character(0, i).reservedBox =
            makeRect(corner + 12 * i, corner + 10, corner + 12 * i + 8, corner + 20);
        notePlaced(m, IndexedKind::Character, i);
    };
    std::vector<std::int32_t> inHere;
    for (std::int32_t i = 0; i < Crowd; ++i) {
        addCharacter(0, 500.0f, 500.0f);
        place(i, 130);
        inHere.push_back(i);
    }
    candidatesMeeting(m, IndexedKind::Character, here);  // files the crowd; the moves below are told one by one
    ASSERT_EQ(candidatesMeeting(m, IndexedKind::Character, here), inHere);

    struct Step {
        std::int32_t character;
        bool toThere;
    };
    const Step steps[] = {{0, true},  {6, true},  {3, true},  {1, true},  {5, true},  {2, true},  {4, true},
                          {2, false}, {5, false}, {0, false}, {6, false}, {1, false}, {3, false}, {4, false}};
    std::vector<std::int32_t> inThere;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "character " << step.character << (step.toThere ? " leaves" : " returns"));
        place(step.character, step.toThere ? 1030 : 130);
        std::vector<std::int32_t>& from = step.toThere ? inHere : inThere;
        std::vector<std::int32_t>& to = step.toThere ? inThere : inHere;
        std::erase(from, step.character);
        to.push_back(step.character);
        std::sort(to.begin(), to.end());
        EXPECT_EQ(candidatesMeeting(m, IndexedKind::Character, here), inHere);
        EXPECT_EQ(candidatesMeeting(m, IndexedKind::Character, there), inThere);
    }
}

}  // namespace
}  // namespace yeb::test
