#include "world/character_steps.h"

#include <cmath>
#include <functional>
#include <vector>

#include "base/error.h"
#include "world/spatial_index.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

struct CharacterStepTest : WorldFixture {
    std::int32_t walker = -1;
    void SetUp() override {
        addMap(9, 9);
        walker = addCharacter(0, 100.0f, 100.0f);
    }
    // The map as SetUp left it, but for the walker: no door, scenery, turret, vehicle, other character or wall.
    void clearMap() {
        Map& m = state.maps[0];
        m.doors.clear();
        m.sceneries.clear();
        m.turrets.clear();
        m.vehicles.clear();
        m.characters.resize(1);
        for (std::int16_t& cell : m.collisionGrid.cells) cell = 0;
    }
    bool step(std::int32_t direction, float distance, Rect& rect, std::int32_t& door, bool leash = false) {
        const QueryHit found = testCharacterStep(world, 0, walker, direction, distance, rect, leash);
        door = found.door;
        return found.hit;
    }
};

TEST_F(CharacterStepTest, TheBoxMovesTheFullDistanceOnEachAxisNamed) {
    Rect rect;
    std::int32_t door = 7;
    EXPECT_FALSE(step(8, 32.0f, rect, door));
    EXPECT_EQ(rect, makeRect(88, 92, 112, 116));
    EXPECT_EQ(door, -1);
    step(5, 32.0f, rect, door);
    EXPECT_EQ(rect, makeRect(120, 124, 144, 148));
    step(1, 2.5f, rect, door);  // 97.5 floors to 97
    EXPECT_EQ(rect, makeRect(85, 89, 109, 113));
    step(-1, 32.0f, rect, door);
    EXPECT_EQ(rect, makeRect(88, 92, 112, 116));
}

TEST_F(CharacterStepTest, TheWorldDecidesAndNamesTheDoorInTheWay) {
    addDoor(0, makeRect(130, 90, 140, 120));
    Rect rect;
    std::int32_t door = -1;
    EXPECT_TRUE(step(4, 32.0f, rect, door));
    EXPECT_EQ(door, 0);
    EXPECT_FALSE(step(0, 32.0f, rect, door));
    EXPECT_EQ(door, -1);
}

// A walker whose box reaches 3 pixels into a solid of any kind (as a script, a closing door or the world may
// leave it) steps back out of it; a step that takes it deeper, or out into a second solid, is refused.
TEST_F(CharacterStepTest, AWalkerCaughtInASolidStepsOutOfItButNeverDeeper) {
    struct Case {
        const char* what;
        std::function<void(CharacterStepTest&)> place;  // a solid whose western side lies at x = 96
    };
    const Rect solid = makeRect(96, 32, 140, 160);
    const std::vector<Case> cases{
        {"a door's leaf", [&](CharacterStepTest& t) { t.addDoor(0, solid); }},
        {"scenery", [&](CharacterStepTest& t) { t.addScenery(0, solid, 64); }},
        {"a turret", [&](CharacterStepTest& t) { t.addTurret(0, solid); }},
        // A vehicle meets only a box that crosses its outline: narrow enough that the whole step does.
        {"a vehicle", [](CharacterStepTest& t) { t.addVehicle(0, t.addVehicleType(30, 128), 111.0f, 96.0f); }},
        {"a wall of the grid",
         [](CharacterStepTest& t) {
             for (std::int32_t row = 1; row <= 4; ++row) t.state.maps[0].collisionGrid.at(3, row) = 16;
         }},
        {"another character", [](CharacterStepTest& t) { t.addCharacter(0, 108.0f, 100.0f); }},
    };
    constexpr std::int32_t West = 0, East = 4;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clearMap();
        character(0, walker).x = 87.0f;  // its box: (75, 92) - (99, 116)
        k.place(*this);
        reindexMap(world, 0);
        Rect rect;
        std::int32_t door = -1;
        EXPECT_FALSE(step(West, 2.0f, rect, door)) << "out of it";
        EXPECT_FALSE(step(West, 32.0f, rect, door)) << "a whole step out of it";
        EXPECT_TRUE(step(East, 2.0f, rect, door)) << "deeper";
        EXPECT_TRUE(step(East, 32.0f, rect, door)) << "through";
        addScenery(0, makeRect(60, 80, 74, 130), 64);
        reindexMap(world, 0);
        EXPECT_TRUE(step(West, 2.0f, rect, door)) << "out into another";
    }
}

// A walker whose box lies wholly inside a solid of any kind (a post a script moved onto it, a vehicle driven over
// it) steps out the nearest way: along it, its steps are free up to where the way ends; any other way is refused
// (a vehicle stops only what crosses its outline).
TEST_F(CharacterStepTest, AWalkerWhollyInsideASolidStepsOutTheNearestWay) {
    struct Case {
        const char* what;
        std::function<void(CharacterStepTest&)> place;  // a solid about the walker's box (88, 92) - (112, 116)
        StepShift way;
        bool freeWithin = false;  // a step that stays wholly inside meets nothing: only the outline stops
    };
    const std::vector<Case> cases{
        // A post's 32 x 32 square: its south side is nearest, 26 pixels on.
        {"a post", [](CharacterStepTest& t) { t.addTurret(0, makeRect(84, 86, 116, 118)); }, {0, 26}},
        {"a door's leaf", [](CharacterStepTest& t) { t.addDoor(0, makeRect(80, 60, 150, 126)); }, {-32, 0}},
        {"scenery", [](CharacterStepTest& t) { t.addScenery(0, makeRect(70, 80, 130, 130), 64); }, {0, -36}},
        // The outline, (78, 76) - (142, 124), holds the box whole: no edge of it crosses the box, and the place
        // where the box's top side lies on its south edge still meets it.
        {"a vehicle's outline",
         [](CharacterStepTest& t) { t.addVehicle(0, t.addVehicleType(64, 48), 110.0f, 100.0f); },
         {0, 33},
         true},
        {"walls of the grid",
         [](CharacterStepTest& t) {
             for (std::int32_t column = 2; column <= 3; ++column) {
                 for (std::int32_t row = 2; row <= 3; ++row) t.state.maps[0].collisionGrid.at(column, row) = 16;
             }
         },
         {0, 36}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clearMap();
        k.place(*this);
        reindexMap(world, 0);
        const Rect here = characterBox(100.0f, 100.0f);
        const StepShift out = wayOut(world, 0, walker, here, 0.0f);
        EXPECT_EQ(out.x, k.way.x);
        EXPECT_EQ(out.y, k.way.y);
        const auto stepBy = [&](std::int32_t dx, std::int32_t dy) {
            const Rect to = makeRect(here.left + dx, here.top + dy, here.right + dx, here.bottom + dy);
            return findStepCollision(world, 0, walker, here, to, 0.0f).hit;
        };
        const std::int32_t sx = k.way.x > 0 ? 1 : (k.way.x < 0 ? -1 : 0);
        const std::int32_t sy = k.way.y > 0 ? 1 : (k.way.y < 0 ? -1 : 0);
        EXPECT_FALSE(stepBy(sx, sy)) << "a pixel along the way out";
        EXPECT_FALSE(stepBy(k.way.x, k.way.y)) << "the whole way out";
        EXPECT_FALSE(stepBy(k.way.x + sx, k.way.y + sy)) << "past the way's end, onto free ground";
        EXPECT_EQ(stepBy(-sx * 2, -sy * 2), !k.freeWithin) << "the other way";
        EXPECT_EQ(stepBy(sy * 2, sx * 2), !k.freeWithin) << "across the way";
    }
}

// The way out of a walker at the edge of a solid, with another beside it, leads through one of them: its own step
// is let into neither, but a walker half inside takes its way.
TEST_F(CharacterStepTest, OnlyAWalkerAtLeastHalfInsideTakesItsWayOut) {
    addScenery(0, makeRect(96, 32, 140, 160), 64);
    addScenery(0, makeRect(60, 80, 74, 130), 64);
    reindexMap(world, 0);
    const Rect edge = characterBox(87.0f, 100.0f);  // (75, 92) - (99, 116)
    EXPECT_EQ(wayOut(world, 0, walker, edge, 0.0f).x, -39);
    EXPECT_TRUE(findStepCollision(world, 0, walker, edge, makeRect(73, 92, 97, 116), 0.0f).hit);
    const Rect half = characterBox(110.0f, 100.0f);  // (98, 92) - (122, 116)
    EXPECT_EQ(wayOut(world, 0, walker, half, 0.0f).x, 42);
    EXPECT_FALSE(findStepCollision(world, 0, walker, half, makeRect(99, 92, 123, 116), 0.0f).hit);
    EXPECT_FALSE(wayOut(world, 0, walker, characterBox(20.0f, 20.0f), 0.0f)) << "nothing about it";
    // A box at the integers' end, where a shift would overflow: off every map, with no way to look for.
    EXPECT_FALSE(wayOut(world, 0, walker, makeRect(INT32_MAX - 24, 0, INT32_MAX, 24), 0.0f));
}

TEST_F(CharacterStepTest, ALeashRefusesOnlyABoxWhollyOutsideIt) {
    addScenery(0, makeRect(0, 0, 320, 320));  // anything tested against the world is blocked
    state.maps[0].sceneries[0].rect = makeRect(0, 0, 0, 0);
    character(0, walker).startArea = makeRect(0, 0, 121, 320);  // the step east keeps one pixel column
    Rect rect;
    std::int32_t door = 3;
    EXPECT_FALSE(step(4, 32.0f, rect, door, true)) << "one pixel of overlap passes to the world test";
    state.maps[0].sceneries[0].rect = makeRect(0, 0, 320, 320);
    EXPECT_TRUE(step(4, 32.0f, rect, door, true));
    character(0, walker).startArea = makeRect(0, 0, 120, 320);
    state.maps[0].sceneries.clear();
    EXPECT_TRUE(step(4, 32.0f, rect, door, true)) << "wholly outside: refused without the world";
    EXPECT_EQ(door, -1);
    EXPECT_FALSE(step(4, 32.0f, rect, door, false));
}

struct FloorCase {
    const char* name;
    float x;
    float y;
    float expected;
};

TEST_F(CharacterStepTest, TheFloorIsTheHighestOfFourSamplesJustInsideTheBox) {
    HeightGrid& h = state.maps[0].cornerHeights;
    for (std::int32_t j = 0; j < h.rows; ++j) h.at(0, j) = 32.0f;  // a ridge along the west edge
    h.at(5, 5) = 64.0f;                                            // a peak at pixel (160, 160)
    const FloorCase cases[] = {
        // px -7 uses column 0 with fraction -7/32: above the ridge, 32 + 7.
        {"left of the grid's first column", 5.0f, 100.0f, 39.0f},
        // px 8 and 31 both lie in column 0.
        {"inside column 0", 20.7f, 100.0f, 24.0f},
        {"flat ground", 100.0f, 100.0f, 0.0f},
        {"one sample on the peak", 149.0f, 168.0f, 64.0f},
        {"wholly off the grid", 1000.0f, 1000.0f, NoFloor},
    };
    for (const FloorCase& c : cases) {
        Character& ch = character(0, walker);
        ch.x = c.x;
        ch.y = c.y;
        ch.characterFlags = 4;
        ch.reservedBox = Rect{};
        updateCharacterFloor(state.maps, 0, walker);
        EXPECT_EQ(ch.floorHeight, c.expected) << c.name;
        EXPECT_EQ(ch.collisionBox, characterBox(c.x, c.y)) << c.name;
        EXPECT_EQ(ch.reservedBox, ch.collisionBox) << c.name;
        EXPECT_EQ(ch.characterFlags, 5) << c.name;
    }
}

TEST_F(CharacterStepTest, ThePartySlotStandsOnZeroAndOtherSlotsAreLeftAlone) {
    state.maps[-1].characters.resize(1);
    Character& member = state.maps[-1].characters[0];
    member.x = 40.5f;
    member.y = 10.0f;
    member.floorHeight = 9.0f;
    updateCharacterFloor(state.maps, -1, 0);
    EXPECT_EQ(member.floorHeight, 0.0f);
    EXPECT_EQ(member.collisionBox, makeRect(28, 2, 52, 26));
    EXPECT_EQ(member.characterFlags, 0);

    character(0, walker).floorHeight = 9.0f;
    updateCharacterFloor(state.maps, 1, walker);
    updateCharacterFloor(state.maps, -2, walker);
    EXPECT_EQ(character(0, walker).floorHeight, 9.0f);
}

// An interface map has no cells, so no sample lies on it; its characters still get their boxes.
TEST_F(CharacterStepTest, InterfaceMapHasNoFloor) {
    addInterfaceMap();
    const std::int32_t c = addCharacter(1, 40.0f, 40.0f);
    EXPECT_EQ(character(1, c).floorHeight, NoFloor);
    EXPECT_EQ(character(1, c).collisionBox, makeRect(28, 32, 52, 56));
}

TEST_F(CharacterStepTest, BadPositionsAndMissingTablesRaiseErrors) {
    const auto number = [&](auto call) {
        try {
            call();
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    };
    character(0, walker).x = std::nanf("");
    EXPECT_EQ(number([&] { updateCharacterFloor(state.maps, 0, walker); }), err::Overflow);
    character(0, walker).x = 3e9f;
    EXPECT_EQ(number([&] { updateCharacterFloor(state.maps, 0, walker); }), err::Overflow);
    character(0, walker).x = 100.0f;
    EXPECT_EQ(number([&] { updateCharacterFloor(state.maps, 0, 5); }), err::Subscript);
    state.maps[0].cornerHeights = HeightGrid{};
    EXPECT_EQ(number([&] { updateCharacterFloor(state.maps, 0, walker); }), err::Subscript);
    Rect rect;
    EXPECT_EQ(number([&] { testCharacterStep(world, 0, 9, 0, 1.0f, rect, false); }), err::Subscript);
}

}  // namespace
}  // namespace yeb::test
