/*
 * Runs rectangle and segment queries against a small map and checks which objects they report, at
 * which heights and for which querier. RectQuery and LineQuery are set up by chained calls and
 * give their answer from run(world), which reads the world as it stands at that moment, so one
 * query can be built once and run again after the state changes. The QueryHit it returns holds an
 * index for each kind of object, -1 where none was met, and a flag for being stopped. Many objects
 * share one rectangle, which leaves height, flags or kinds to decide the result.
 */
#include "world/collision_queries.h"

#include "query_calls.h"
#include "world/character_steps.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

struct CollisionQueryTest : WorldFixture {
    // The arguments are the last column and row, so the map has 10 x 10 cells of 32 pixels and a
    // querier parked at (250, 250) still stands on it.
    void SetUp() override { addMap(9, 9); }
    // The box of a character standing at (100, 100).
    static constexpr Rect Spot{88, 92, 112, 116};
};

// Who asks decides the height window. At most one of querierHeight, skipDoor and skipVehicle is
// set in a row; with all three at -1 nobody asks.
struct HeightCase {
    const char* name;
    std::int32_t querierHeight;  // -1: no querier
    std::int32_t skipDoor;
    std::int32_t skipVehicle;
    float queryZ;
    std::int32_t standingHeight;
    float standingZ;
    bool meets;
};

TEST_F(CollisionQueryTest, CharactersMeetWithinTheQueriersHeightAboveOrTheirOwnBelow) {
    const HeightCase cases[] = {
        {"querier 64 below by 64", 64, -1, -1, -64.0f, 64, 0.0f, true},
        {"querier 64 below by 64.5", 64, -1, -1, -64.5f, 64, 0.0f, false},
        {"querier above, own height 50", 64, -1, -1, 50.0f, 50, 0.0f, true},
        {"querier above, own height 49", 64, -1, -1, 50.0f, 49, 0.0f, false},
        {"door asks: 64 above", -1, 3, -1, 0.0f, 10, 64.0f, true},
        {"door asks: 64.5 above", -1, 3, -1, 0.0f, 10, 64.5f, false},
        {"vehicle asks: 54 above", -1, -1, 3, 0.0f, 10, 54.0f, true},
        {"vehicle asks: 54.5 above", -1, -1, 3, 0.0f, 10, 54.5f, false},
        {"nobody asks: level", -1, -1, -1, 0.0f, 10, 0.0f, true},
        {"nobody asks: 1 above", -1, -1, -1, 0.0f, 10, 1.0f, false},
    };
    for (const HeightCase& c : cases) {
        // Clearing first keeps the standing character at index 0 and removes the querier of the
        // previous row.
        state.maps[0].characters.clear();
        const std::int32_t standing = addCharacter(0, 100.0f, 100.0f, addBody(c.standingHeight));
        character(0, standing).z = c.standingZ;
        // The map holds no door or vehicle 3; the index alone marks the query as asked by a door
        // or a vehicle.
        RectQuery q = RectQuery(Spot).skippingDoor(c.skipDoor).skippingVehicle(c.skipVehicle).at(c.queryZ);
        // The querier's box, (238, 242) - (262, 266), is far from Spot, so it cannot be what the
        // query meets.
        if (c.querierHeight >= 0) q.querier = addCharacter(0, 250.0f, 250.0f, addBody(c.querierHeight));
        const QueryHit hits = q.run(world);
        EXPECT_EQ(hits.character, c.meets ? standing : -1) << c.name;
    }
}

TEST_F(CollisionQueryTest, TeamsBodiesAndTheAiQueriersReservedCells) {
    const std::int32_t querier = addCharacter(0, 250.0f, 250.0f);
    const std::int32_t walker = addCharacter(0, 100.0f, 100.0f);
    character(0, walker).reservedBox = makeRect(120, 92, 144, 116);  // stepping one cell east
    // This rectangle lies inside the reserved box but starts 18 pixels east of the walker's own
    // box, which ends at x = 112, so only the reservation can be met.
    const RectQuery intoStep = RectQuery(makeRect(130, 100, 140, 110)).by(querier);

    EXPECT_EQ(intoStep.run(world).character, -1) << "a player-moved querier meets only the box";
    character(0, querier).aiEnabled = 1;
    EXPECT_EQ(intoStep.run(world).character, walker) << "an AI querier meets the cell being stepped into";

    const RectQuery onWalker = RectQuery(Spot).by(querier);
    character(0, querier).team = -1;
    EXPECT_EQ(onWalker.run(world).character, walker) << "no team is no team-mate";
    character(0, querier).team = 2;
    character(0, walker).team = 2;
    EXPECT_EQ(onWalker.run(world).character, -1) << "team-mates walk through each other";
    // The teams differ again, so the miss below comes from the missing body and not from the team
    // rule.
    character(0, walker).team = 1;
    character(0, walker).pieces[0] = -1;
    EXPECT_EQ(onWalker.run(world).character, -1) << "a character without a body is not solid";
}

TEST_F(CollisionQueryTest, AnExcludedQuerierMeetsOnlyFixedThings) {
    const std::int32_t querier = addCharacter(0, 250.0f, 250.0f);
    addCharacter(0, 100.0f, 100.0f);
    addDoor(0, Spot);
    addScenery(0, Spot);
    const RectQuery q = RectQuery(Spot).by(querier);
    const QueryHit free = q.run(world);
    // The querier was added first and has index 0, so the character standing on Spot is 1.
    EXPECT_EQ(free.character, 1);
    EXPECT_EQ(free.door, 0);

    for (const auto& exclude : std::vector<std::function<void(Character&)>>{
             [](Character& c) { c.vehicleIndex = 0; }, [](Character& c) { c.noRect = 1; },
             [](Character& c) { c.state = 3; }, [](Character& c) { c.nonExistent = 1; }}) {
        // Each exclusion is undone from this copy at the end of the pass; otherwise a later case
        // could pass because of an earlier one.
        Character saved = character(0, querier);
        exclude(character(0, querier));
        const QueryHit hits = q.run(world);
        EXPECT_EQ(hits.character, -1);
        EXPECT_EQ(hits.door, -1);
        // Scenery still stops an excluded querier, so the hit flag stays set although the
        // character and the door are passed.
        EXPECT_EQ(hits.scenery, 0);
        EXPECT_TRUE(hits.hit);
        character(0, querier) = saved;
    }
    // A flag byte set some other way than the map file's 1 does not exclude the querier.
    character(0, querier).noRect = 255;
    EXPECT_EQ(q.run(world).character, 1);
}

struct ReachCase {
    const char* kind;
    float z;
    bool meets;
};

// Both ends of each window belong to it: doors are met from -50 to 64, items and turrets from 0 to
// 64. Scenery is met up to its own height, here 40, and has no lower limit in the tested range.
TEST_F(CollisionQueryTest, EachKindHasItsHeightWindow) {
    addDoor(0, Spot);
    addMapItem(0, Spot);
    addTurret(0, Spot);
    addScenery(0, Spot, 40);
    const ReachCase cases[] = {
        {"door", -50.0f, true},   {"door", -50.5f, false},   {"door", 64.0f, true},    {"door", 64.5f, false},
        {"item", -0.5f, false},   {"item", 0.0f, true},      {"item", 64.0f, true},    {"item", 64.5f, false},
        {"turret", -0.5f, false}, {"turret", 0.0f, true},    {"turret", 64.0f, true},  {"turret", 64.5f, false},
        {"scenery", 40.0f, true}, {"scenery", 40.5f, false}, {"scenery", -1e6f, true},
    };
    for (const ReachCase& c : cases) {
        const QueryHit hits = RectQuery(Spot).at(c.z).run(world);
        const std::string kind = c.kind;
        // All four objects lie on Spot and one query may meet several, so only the index of the
        // kind under test is compared.
        const std::int32_t found = kind == "door"     ? hits.door
                                   : kind == "item"   ? hits.mapItem
                                   : kind == "turret" ? hits.turret
                                                      : hits.scenery;
        EXPECT_EQ(found, c.meets ? 0 : -1) << c.kind << " at z " << c.z;
    }
}

TEST_F(CollisionQueryTest, ObjectsThatAreNotSolidAreNeverMet) {
    addDoor(0, Spot);
    addMapItem(0, Spot);
    addTurret(0, Spot);
    Map& m = state.maps[0];
    m.doors[0].doorType = 5;  // names no door type
    m.mapItems[0].look = -1;  // drawn as an icon: never solid
    m.turrets[0].noRect = 1;
    // Comparing with a default QueryHit checks the hit flag and every index at once.
    EXPECT_EQ(RectQuery(Spot).run(world), QueryHit{});
    m.doors[0].doorType = 0;
    m.mapItems[0].look = 0;
    m.mapItems[0].passable = 1;
    EXPECT_EQ(RectQuery(Spot).run(world).door, 0);
    EXPECT_EQ(RectQuery(Spot).withoutMovers().run(world).door, -1);
}

TEST_F(CollisionQueryTest, BlockingRectanglesStopEverythingAndZonesReportTheLastTouched) {
    state.maps[0].blockingRects.push_back(BlockingRect{Spot, 32.0f});
    // The 32 given with the rectangle is no upper limit: a query at a height of a million is still
    // stopped.
    EXPECT_TRUE(RectQuery(Spot).at(1e6f).run(world).hit);
    state.maps[0].blockingRects.pop_back();

    // Zones 2, 5 and 7 cover Spot and only 7 is added as blocking. The highest index touched is
    // the one reported.
    for (std::int32_t i = 0; i < 8; ++i) addZone(0, i == 2 || i == 5 || i == 7 ? Spot : makeRect(0, 0, 8, 8), i == 7);
    const QueryHit all = RectQuery(Spot).run(world);
    EXPECT_EQ(all.zone, 7);
    EXPECT_TRUE(all.hit);
    // With zone 7 moved to the corner, 5 is the last one touched; it is reported but does not stop
    // the query.
    state.maps[0].zones[7].rect = makeRect(0, 0, 8, 8);
    const QueryHit open = RectQuery(Spot).run(world);
    EXPECT_EQ(open.zone, 5);
    EXPECT_FALSE(open.hit);
}

TEST_F(CollisionQueryTest, TheGridIsTestedAtTheFlooredOrRoundedHeight) {
    // Cell (3, 3) spans (96, 96) - (128, 128). Its value 1 blocks at level 15 and no longer at 16.
    state.maps[0].collisionGrid.at(3, 3) = 1;
    const Rect inCell = makeRect(100, 100, 110, 110);
    const MathYebLineSegment acrossCell{90, 105, 120, 105};
    EXPECT_TRUE(RectQuery(inCell).at(15.5f).run(world).hit);
    EXPECT_FALSE(RectQuery(inCell).at(16.0f).run(world).hit);
    // The same 15.5 that a rectangle floors to 15 is rounded to 16 for a segment, which therefore
    // passes over the cell; 15.4 rounds to 15 and is stopped.
    EXPECT_FALSE(LineQuery(acrossCell).at(15.5f).run(world).hit);
    const QueryHit low = LineQuery(acrossCell).at(15.4f).run(world);
    EXPECT_TRUE(low.hit);
    EXPECT_TRUE(low.walls);
    // A level far beyond 32 bits is held, not undefined: nothing is that tall.
    EXPECT_FALSE(RectQuery(inCell).at(1e30f).run(world).hit);
    EXPECT_TRUE(RectQuery(inCell).at(-1e30f).run(world).hit);
}

TEST_F(CollisionQueryTest, SegmentsTestOnlyTheKindsAskedFor) {
    const std::int32_t teamless = addCharacter(0, 100.0f, 100.0f);
    addDoor(0, Spot);
    const MathYebLineSegment through{80, 100, 120, 100};

    const QueryHit high = LineQuery(through).passingTeam(7).at(64.5f).run(world);
    EXPECT_EQ(high.character, -1) << "above 64 characters are not tested";
    EXPECT_EQ(high.door, -1);

    EXPECT_EQ(LineQuery(through).passingTeam(-1).run(world).character, -1)
        << "skipTeam -1 passes every character without a team";
    // The character has no team, so passing team 7 leaves it solid. The cases below use 7 for that
    // reason.
    EXPECT_EQ(LineQuery(through).passingTeam(7).run(world).character, teamless);
    EXPECT_EQ(LineQuery(through).skipping(-1, teamless).passingTeam(7).run(world).character, -1);

    // The grid is empty here, so this rectangle is what the Walls kind finds.
    state.maps[0].blockingRects.push_back(BlockingRect{Spot, 32.0f});
    addZone(0, Spot, true);
    struct Case {
        const char* name;
        QueryKinds kinds;
        QueryHit expected;
    };
    // Fields left out of an expected hit keep their defaults, so a kind that was not asked for
    // must stay unreported. The last row shows that one segment reports an object of each kind,
    // not just the first it meets.
    const Case cases[] = {
        {"nothing", QueryKinds::None, QueryHit{}},
        {"doors", QueryKinds::Doors, QueryHit{.hit = true, .door = 0}},
        {"walls", QueryKinds::Walls, QueryHit{.hit = true, .walls = true}},
        {"zones", QueryKinds::Zones, QueryHit{.hit = true, .zone = 0}},
        {"characters and walls", QueryKinds::Characters | QueryKinds::Walls,
         QueryHit{.hit = true, .character = teamless, .walls = true}},
        {"everything", QueryKinds::All,
         QueryHit{.hit = true, .character = teamless, .door = 0, .zone = 0, .walls = true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineQuery(through).passingTeam(7).testing(c.kinds).run(world), c.expected) << c.name;
    }
    // The point lies inside the character, the door, the zone and the blocking rectangle, yet none
    // is reported.
    EXPECT_EQ(LineQuery(MathYebLineSegment{100, 100, 100, 100}).passingTeam(7).run(world), QueryHit{})
        << "a segment of no length meets nothing";
}

TEST_F(CollisionQueryTest, VehiclesAreMetByTheirTurnedOutline) {
    const std::int32_t type = addVehicleType(64, 32);
    // The quarter turn makes the outline (144, 128) - (176, 192). Unturned it would be (128, 144)
    // - (192, 176), which the second rectangle below would overlap by 2 pixels and the first would
    // miss.
    const std::int32_t v = addVehicle(0, type, 160.0f, 160.0f, 1.5707964f);  // now 32 wide, 64 tall
    EXPECT_EQ(RectQuery(makeRect(150, 120, 170, 130)).run(world).vehicle, v);
    EXPECT_EQ(RectQuery(makeRect(120, 150, 130, 170)).run(world).vehicle, -1);
    EXPECT_EQ(RectQuery(makeRect(150, 120, 170, 130)).at(54.0f).run(world).vehicle, v);
    EXPECT_EQ(RectQuery(makeRect(150, 120, 170, 130)).at(54.5f).run(world).vehicle, -1);
    state.maps[0].vehicles[0].wrecked = 1;
    EXPECT_EQ(RectQuery(makeRect(150, 120, 170, 130)).run(world).vehicle, -1);
}

// Interface maps have no cells: a query there must meet the objects only, not an endless wall.
TEST_F(CollisionQueryTest, InterfaceMapWithoutCellsMeetsObjectsOnly) {
    // SetUp already added map 0, so the interface map is number 1.
    addInterfaceMap();
    const Rect free = makeRect(10, 10, 30, 30);
    EXPECT_FALSE(RectQuery(free).on(1).run(world).hit);
    EXPECT_FALSE(LineQuery(MathYebLineSegment{10, 10, 300, 40}).on(1).run(world).hit);
    addScenery(1, free);
    EXPECT_EQ(RectQuery(free).on(1).run(world).scenery, 0);
}

// The party slot has no cells either; its queries meet its own objects only.
TEST_F(CollisionQueryTest, PartySlotIsNeverGridBlocked) {
    EXPECT_FALSE(RectQuery(Spot).on(-1).run(world).hit);
    EXPECT_FALSE(LineQuery(MathYebLineSegment{0, 0, 50, 50}).on(-1).run(world).hit);
}

}  // namespace
}  // namespace yeb::test
