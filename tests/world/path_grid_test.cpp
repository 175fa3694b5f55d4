/*
 * Exercises the painting of a map's path grid, where 0 or less is open and a positive value tells
 * what blocks the cell. The first fixture paints small scenes and compares single cells with the
 * expected marks. The second keeps one grid across requests, lets a parameterised writer change
 * the map, and demands that buildPathGrid leave the same cells as paintedPathGrid, which paints
 * from nothing. Each writer is thus one way in which the kept grid could go stale.
 */
#include "world/path_grid.h"

#include <functional>

#include "world/boarding.h"
#include "world/character_steps.h"
#include "world/damage.h"
#include "world/doors.h"
#include "world/map_moves.h"
#include "world/path_requests.h"
#include "world/spatial_index.h"
#include "world/vehicle_exit.h"
#include "world/world_objects.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

struct PathGridTest : WorldFixture {
    Map* m = nullptr;

    void SetUp() override {
        m = &addMap(9, 9);
        state.teams.resize(3);
        // Entry j of team i's row is how team i regards team j, and the two sides need not agree:
        // team 0 calls team 1 Friendly while team 1 calls team 0 Neutral.
        state.teams[0].relations = {Friendly, Friendly, Hostile};
        state.teams[1].relations = {Neutral, Friendly, Hostile};
        state.teams[2].relations = {Hostile, Hostile, Friendly};
    }

    // A character standing in cell (column, 0) of team.
    Character& addCharacter(std::int32_t column, std::int32_t team) {
        // The box covers exactly one cell: column 2 gives x 64 to 96. Use the returned reference
        // before the next addition, which may move the characters in memory.
        Character& c = m->characters.emplace_back();
        c.team = team;
        c.reservedBox = Rect{column * 32, 0, column * 32 + 32, 32};
        return c;
    }
    std::int16_t cell(std::int32_t column, std::int32_t row) const { return m->pathGrid.at(column, row); }
};

TEST_F(PathGridTest, CharactersBlockTheCellTheyStepIntoUnlessLeftOut) {
    addCharacter(0, 0);                                      // the mover
    addCharacter(1, 0);                                      // skipped
    addCharacter(2, 0).reservedBox = Rect{96, 32, 128, 64};  // mid-step: blocks the cell it enters
    addCharacter(3, 0).noRect = 1;
    addCharacter(4, 0).vehicleIndex = 0;
    addCharacter(5, 0).state = 3;
    addCharacter(6, 0).nonExistent = 1;
    m->collisionGrid.at(9, 9) = -2;  // sunken ground stays passable

    buildPathGrid(world, 0, 0, 1, -1, -1, false);

    EXPECT_EQ(cell(0, 0), 0);
    EXPECT_EQ(cell(1, 0), 0);
    // The reserved box decides, not the column the character was added in: x 96 to 128 and y 32 to
    // 64 is column 3, row 1, while column 2 of row 0 stays open.
    EXPECT_EQ(cell(3, 1), PathCharacter);
    EXPECT_EQ(cell(2, 0), 0);
    // Each of these four has one reason not to block: no rectangle, riding in a vehicle, state 3,
    // or not existing.
    for (int column = 3; column <= 6; ++column) EXPECT_EQ(cell(column, 0), 0) << column;
    EXPECT_EQ(cell(9, 9), -2);
}

TEST_F(PathGridTest, AlliesOfTheMoverPassOnlyWhenAsked) {
    addCharacter(0, 1);   // the mover, team 1
    addCharacter(1, 1);   // friend
    addCharacter(2, 0);   // neutral towards team 1
    addCharacter(3, 2);   // enemy
    addCharacter(4, -1);  // no team
    addCharacter(5, 7);   // a team the table does not have

    // The mover's own view counts. Team 0 is Neutral in team 1's row and so blocks, although team
    // 0 calls team 1 Friendly. Teams -1 and 7 have no row in the table of three and must block
    // like strangers.
    buildPathGrid(world, 0, 0, -1, -1, -1, true);
    const std::vector<std::int16_t> passing{cell(1, 0), cell(2, 0), cell(3, 0), cell(4, 0), cell(5, 0)};
    EXPECT_EQ(passing, (std::vector<std::int16_t>{0, 4, 4, 4, 4}));

    buildPathGrid(world, 0, 0, -1, -1, -1, false);
    EXPECT_EQ(cell(1, 0), PathCharacter);
    // Without a mover nobody is an ally.
    buildPathGrid(world, 0, -1, -1, -1, -1, true);
    EXPECT_EQ(cell(1, 0), PathCharacter);
    EXPECT_EQ(cell(0, 0), PathCharacter);
}

TEST_F(PathGridTest, FixturesItemsAndStoredBlockingRectanglesArePainted) {
    Door fixed;
    fixed.rect = Rect{0, 64, 32, 96};
    Door opening = fixed;
    opening.openStyle = 3;
    opening.rect = Rect{32, 64, 64, 96};
    m->doors = {fixed, opening};
    Scenery untyped;
    untyped.rect = Rect{64, 64, 96, 96};
    m->sceneries = {untyped};
    Turret turret;
    // Unlike for a character, noRect does not keep a turret off the grid: cell (3, 2) is expected
    // to be 1.
    turret.noRect = 1;
    turret.rect = Rect{96, 64, 128, 96};
    m->turrets = {turret};
    MapItem solid;
    solid.look = 0;
    solid.rect = Rect{128, 64, 160, 96};
    MapItem icon = solid;
    icon.look = -1;
    icon.rect = Rect{160, 64, 192, 96};
    MapItem passable = solid;
    passable.passable = 1;
    passable.rect = Rect{192, 64, 224, 96};
    m->mapItems = {solid, icon, passable};
    m->blockingRects[0].rect = Rect{0, 0, 320, 32};  // border walls are never painted
    m->blockingRects.push_back(BlockingRect{Rect{0, 128, 32, 160}, 32.0f});

    buildPathGrid(world, 0, -1, -1, -1, -1, false);

    const std::vector<std::int16_t> row2{cell(0, 2), cell(1, 2), cell(2, 2), cell(3, 2),
                                         cell(4, 2), cell(5, 2), cell(6, 2)};
    // From the left: a door that stays shut, one that opens, scenery without a type, a turret, and
    // three items. Of the items only the one with a look and no passable flag blocks, with a mark
    // of its own, 2.
    EXPECT_EQ(row2, (std::vector<std::int16_t>{1, 0, 1, 1, 2, 0, 0}));
    EXPECT_EQ(cell(0, 4), PathBlockingRect);
    // The first blocking rectangle spans x 0 to 320 of row 0, so column 5 would be marked if it
    // were painted.
    EXPECT_EQ(cell(5, 0), 0);
}

TEST_F(PathGridTest, VehiclesPaintTheEdgesOfTheirOutline) {
    data.vehicleTypes.resize(1);
    data.vehicleTypes[0].width = 96;
    data.vehicleTypes[0].height = 96;
    // The corners are offsets from the top left, with the first repeated to close the loop.
    // Centred on 48 and 96 wide, the car spans pixels 0 to 95, and 95 / 32 keeps the far edge in
    // column 2.
    data.vehicleTypes[0].outline = {{0, 0}, {95, 0}, {95, 95}, {0, 95}, {0, 0}};
    Vehicle car;
    car.vehicleType = 0;
    car.x = 48.0f;
    car.y = 48.0f;
    Vehicle wrecked = car;
    wrecked.wrecked = 1;
    wrecked.x = 240.0f;
    Vehicle untyped = car;
    untyped.vehicleType = -1;
    untyped.y = 240.0f;
    Vehicle skipped = car;
    skipped.x = 240.0f;
    skipped.y = 240.0f;
    m->vehicles = {car, wrecked, untyped, skipped};

    // Vehicle 3 is left out by its index in the list above; it differs from the painted car only
    // in where it stands.
    buildPathGrid(world, 0, -1, -1, 3, -1, false);

    EXPECT_EQ(cell(0, 0), PathVehicle);
    EXPECT_EQ(cell(2, 2), PathVehicle);
    EXPECT_EQ(cell(1, 1), 0);  // the inside is not filled
    EXPECT_EQ(cell(6, 0), 0);  // wrecked
    EXPECT_EQ(cell(0, 6), 0);  // no type
    EXPECT_EQ(cell(6, 6), 0);  // skipped
}

// The grid a map keeps between requests against the grid painted afresh, after each kind of writer. The map
// holds a bit of everything; before the writer a request leaves things out and clears a target's box, which
// the next request must put back.
struct KeptPathGridTest : WorldFixture {
    // Indices into the characters of map 0. Character 3 has no name here and serves the writers
    // that kill, board or move somebody.
    static constexpr std::int32_t Walker = 0;
    static constexpr std::int32_t Friend = 1;
    static constexpr std::int32_t Stranger = 2;
    static constexpr std::int32_t Car = 0;

    KeptPathGridTest() {
        addMap(19, 19);
        addMap(19, 19);
        state.teams = {Team{u"blue", {Friendly, Hostile}}, Team{u"red", {Hostile, Friendly}}};
        // These stand in columns 1, 3, 5 and 7 of row 2, with an open cell between neighbours, so
        // each one's mark can come and go without touching another's.
        for (const float x : {48.0f, 112.0f, 176.0f, 240.0f}) {
            const std::int32_t c = addCharacter(0, x, 80.0f);
            character(0, c).team = c == Stranger ? 1 : 0;
            character(0, c).stats = {StatValue{10, 10}};
        }
        addVehicle(0, addVehicleType(64, 32), 400.0f, 400.0f, 0.3f);
        addVehicle(0, 0, 200.0f, 500.0f);
        addDoor(0, makeRect(320, 96, 352, 104));
        addDoor(0, makeRect(320, 160, 352, 168));
        // Door 0 starts on the grid and door 1 off it, so writers can switch a door in either
        // direction.
        map().doors[1].openStyle = 3;
        addScenery(0, makeRect(96, 320, 160, 352));
        addTurret(0, makeRect(32, 448, 64, 480));
        addMapItem(0, makeRect(480, 96, 496, 112));
        map().blockingRects.push_back(BlockingRect{makeRect(512, 512, 576, 544), 32.0f});
        // One blocked and one sunken cell of the map's own ground, which have to show in the kept
        // grid as in the fresh one.
        map().collisionGrid.at(10, 2) = 3;
        map().collisionGrid.at(11, 2) = -2;
    }

    Map& map() { return state.maps[0]; }
};

struct KeptGridCase {
    const char* name;
    std::function<void(KeptPathGridTest&)> write;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
// the bytes of the struct.
void PrintTo(const KeptGridCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptPathGridWriters : public KeptPathGridTest, public ::testing::WithParamInterface<KeptGridCase> {};

TEST_P(KeptPathGridWriters, TheKeptGridEqualsTheGridPaintedAfresh) {
    struct Request {
        std::int32_t mover, skipCharacter, skipVehicle;
        bool passAllies;
    };
    // These run in a row on the same kept grid, so each must also undo what the one before left
    // out: the second lets the walker's allies pass, and the third has to block them again.
    const Request requests[] = {{-1, -1, -1, false}, {Walker, Stranger, -1, true}, {Walker, -1, Car, false}};
    EXPECT_NE(stepTowardCharacter(world, 0, Walker, Stranger), NoStep);  // clears the target's box
    buildPathGrid(world, 0, Walker, -1, Car, -1, true);
    // The baseline for the check after the writer. A writer without effect would pass every
    // comparison below and test nothing.
    const TileGrid before = paintedPathGrid(world, 0, -1, -1, -1, -1, false);

    GetParam().write(*this);

    EXPECT_NE(paintedPathGrid(world, 0, -1, -1, -1, -1, false).cells, before.cells) << "the writer changed nothing";
    for (const Request& r : requests) {
        buildPathGrid(world, 0, r.mover, r.skipCharacter, r.skipVehicle, -1, r.passAllies);
        const TileGrid painted = paintedPathGrid(world, 0, r.mover, r.skipCharacter, r.skipVehicle, -1, r.passAllies);
        EXPECT_EQ(map().pathGrid.cells, painted.cells) << "mover " << r.mover << ", allies pass " << r.passAllies;
    }
}

const KeptGridCase keptGridCases[] = {
    {"CharacterSteps",
     [](KeptPathGridTest& t) {
         // From 176 to 240 is from column 5 to column 7, where character 3 already stands, so two
         // characters now share a cell and column 5 has to be given up.
         t.character(0, KeptPathGridTest::Stranger).x += 64.0f;
         updateCharacterFloor(t.state.maps, 0, KeptPathGridTest::Stranger);
     }},
    {"CharacterReservesTheCellAhead",
     [](KeptPathGridTest& t) {
         // Pixels 100 to 124 lie in column 3, row 3, one row below the cell the character stands
         // in. The box is written directly, so notePlaced reports the change by hand.
         t.character(0, KeptPathGridTest::Friend).reservedBox = makeRect(100, 100, 124, 124);
         notePlaced(t.map(), IndexedKind::Character, KeptPathGridTest::Friend);
     }},
    {"CharacterDiesAndIsHealed",
     [](KeptPathGridTest& t) {
         damageCharacter(t.world, 0, 3, 100, NoAttacker);
         t.character(0, 3).state = CharacterDead;  // as the landing leaves it
         notePlaced(t.map(), IndexedKind::Character, 3);
         // Painting between the two halves puts the death on the kept grid, so the healing further
         // down has to bring the character back onto it.
         buildPathGrid(t.world, 0, -1, -1, -1, -1, false);
         EXPECT_EQ(t.map().pathGrid.cells, paintedPathGrid(t.world, 0, -1, -1, -1, -1, false).cells);
         // A second character dies and stays dead. With character 3 healed, the grid would
         // otherwise equal the baseline and the check for a change would fail.
         damageCharacter(t.world, 0, 2, 100, NoAttacker);
         damageCharacter(t.world, 0, 3, -5, NoAttacker);
         t.character(0, 2).state = CharacterDead;
         notePlaced(t.map(), IndexedKind::Character, 2);
     }},
    {"CharacterBoardsAVehicle", [](KeptPathGridTest& t) { enterVehicle(t.world, 0, 3, 1); }},
    {"CharacterLeavesAVehicle",
     [](KeptPathGridTest& t) {
         enterVehicle(t.world, 0, 3, 1);
         // Makes the kept grid drop the passenger first, so that leaving has to add it anew.
         buildPathGrid(t.world, 0, -1, -1, -1, -1, false);
         exitVehicle(t.world, 0, 3, 1, true);
     }},
    {"CharacterAppended", [](KeptPathGridTest& t) { t.addCharacter(0, 560.0f, 80.0f); }},
    {"CharacterMovesToAnotherMap", [](KeptPathGridTest& t) { moveCharacterToMap(t.world, 3, 0, 1, false); }},
    {"DoorOpensAndAnotherNeverOpens",
     [](KeptPathGridTest& t) {
         computeDoorRect(t.state.maps, 0, 0, 0.5f, t.map().doors[0].rect);
         // Set without any note to the map, like the vehicle, item and fixture fields further
         // down, so buildPathGrid has to notice the difference itself.
         t.map().doors[1].openStyle = 0;
     }},
    {"DoorGetsAStyleThatOpens", [](KeptPathGridTest& t) { t.map().doors[0].openStyle = 3; }},
    // The door's cells go back on the grid although its rectangle is the one it was first painted from.
    {"DoorOpensAndShutsAgainWhereItWas",
     [](KeptPathGridTest& t) {
         t.map().doors[0].openStyle = 3;
         buildPathGrid(t.world, 0, -1, -1, -1, -1, false);
         t.map().doors[0].openStyle = 0;
         // Door 0 is back in its first state, so this door supplies the change that the baseline
         // check asks for.
         t.map().doors[1].openStyle = 0;
     }},
    {"VehicleDrivesAndTurns",
     [](KeptPathGridTest& t) {
         Vehicle& v = t.map().vehicles[1];
         v.x += 40.0f;
         v.angle = 0.7f;
     }},
    {"VehicleWreckedAddedAndRemoved",
     [](KeptPathGridTest& t) {
         t.map().vehicles[1].wrecked = 1;
         t.addVehicle(0, 0, 560.0f, 300.0f, 1.0f);
         buildPathGrid(t.world, 0, -1, -1, -1, -1, false);
         // The added vehicle has been painted by now. Once it is popped, the list no longer says
         // which cells it held, yet they must be cleared.
         t.map().vehicles.pop_back();
     }},
    {"ItemsAddedAndRemoved",
     [](KeptPathGridTest& t) {
         t.addMapItem(0, makeRect(32, 576, 64, 608));
         // The new item slides from index 1 to 0 and the count is one again, as before the writer,
         // so neither the length nor the index reveals that the rectangle is another.
         t.map().mapItems.erase(t.map().mapItems.begin());
     }},
    {"FixturesRemovedAndABlockingRectangleAdded",
     [](KeptPathGridTest& t) {
         t.map().sceneries.clear();
         // The turret moves from column 1 to column 2 while its list keeps its length.
         t.map().turrets[0].rect = makeRect(64, 448, 96, 480);
         // y 600 to 640 touches rows 18 and 19 over the full width of 20 columns.
         t.map().blockingRects.push_back(BlockingRect{makeRect(0, 600, 640, 640), 32.0f});
     }},
    {"MapLoadedAnew",
     [](KeptPathGridTest& t) {
         // The copy starts out as the whole current map and then loses all but one character and
         // gains a blocked cell. As the map is replaced in one piece, reindexMap has to follow.
         Map loaded = t.map();
         loaded.characters.resize(1);
         loaded.collisionGrid.at(5, 5) = 2;
         t.map() = std::move(loaded);
         reindexMap(t.world, 0);
     }},
    {"SavedGameLoaded",
     [](KeptPathGridTest& t) {
         Map& m = t.map();
         // 300 / 32 puts the character in column 9, row 9, in agreement with the reserved box from
         // 288 to 312.
         m.characters[1].x = m.characters[1].y = 300.0f;
         m.characters[1].reservedBox = makeRect(288, 288, 312, 312);
         m.vehicles.clear();
         m.collisionGrid.at(15, 15) = 7;
         reindexMap(t.world, 0);
     }},
};

// The case names become part of the test names, so they must be unique and keep to characters
// GoogleTest accepts there, without spaces.
INSTANTIATE_TEST_SUITE_P(Writers, KeptPathGridWriters, ::testing::ValuesIn(keptGridCases),
                         [](const ::testing::TestParamInfo<KeptGridCase>& info) { return info.param.name; });

}  // namespace
}  // namespace yeb::test
