#include "world/path_grid.h"

#include "world_testing.h"

namespace yeb::test {
namespace {

struct PathGridTest : WorldFixture {
    Map* m = nullptr;

    void SetUp() override {
        m = &addMap(9, 9);
        state.teams.resize(3);
        state.teams[0].relations = {Friendly, Friendly, Hostile};
        state.teams[1].relations = {Neutral, Friendly, Hostile};
        state.teams[2].relations = {Hostile, Hostile, Friendly};
    }

    // A character standing in cell (column, 0) of team.
    Character& addCharacter(std::int32_t column, std::int32_t team) {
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
    EXPECT_EQ(cell(3, 1), PathCharacter);
    EXPECT_EQ(cell(2, 0), 0);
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
    EXPECT_EQ(row2, (std::vector<std::int16_t>{1, 0, 1, 1, 2, 0, 0}));
    EXPECT_EQ(cell(0, 4), PathBlockingRect);
    EXPECT_EQ(cell(5, 0), 0);
}

TEST_F(PathGridTest, VehiclesPaintTheEdgesOfTheirOutline) {
    data.vehicleTypes.resize(1);
    data.vehicleTypes[0].width = 96;
    data.vehicleTypes[0].height = 96;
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

    buildPathGrid(world, 0, -1, -1, 3, -1, false);

    EXPECT_EQ(cell(0, 0), PathVehicle);
    EXPECT_EQ(cell(2, 2), PathVehicle);
    EXPECT_EQ(cell(1, 1), 0);  // the inside is not filled
    EXPECT_EQ(cell(6, 0), 0);  // wrecked
    EXPECT_EQ(cell(0, 6), 0);  // no type
    EXPECT_EQ(cell(6, 6), 0);  // skipped
}

}  // namespace
}  // namespace yeb::test
