/*
 * Checks what a vehicle's outline runs into when it is tried at a given place and height. SetUp
 * puts one vehicle on an open map; the tests then add obstacles or change type data and call
 * at(z), which runs an OutlineQuery against the world and returns a QueryHit. Its character, door
 * and vehicle members hold an index, or -1 for none. Heights are probed half a pixel apart, so
 * both ends of a band are pinned.
 */
#include "world/vehicle_collision.h"

#include "query_calls.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

struct VehicleCollisionTest : WorldFixture {
    std::int32_t type = -1;
    std::int32_t car = -1;
    void SetUp() override {
        addMap(9, 9);
        type = addVehicleType(64, 32);
        car = addVehicle(0, type, 100.0f, 100.0f);  // box (68, 84) .. (132, 116)
    }
    QueryHit at(float z) { return OutlineQuery(car, 100.0f, 100.0f).at(z).run(world); }
};

TEST_F(VehicleCollisionTest, AVehicleWithoutEdgesMeetsNothing) {
    addScenery(0, makeRect(60, 60, 140, 100));
    EXPECT_TRUE(at(0.0f).hit);
    // One point makes no pair and so no edge; the scenery that was hit a line earlier is now
    // passed over.
    data.vehicleTypes[0].outline = {{0, 0}};
    EXPECT_EQ(at(0.0f), QueryHit{});
    // Only type 0 exists, so 7 names no type and there is no outline to test.
    state.maps[0].vehicles[0].vehicleType = 7;
    EXPECT_EQ(at(0.0f), QueryHit{});
}

TEST_F(VehicleCollisionTest, CharactersAndDoorsWithinTheirHeightBandOnly) {
    const std::int32_t c = addCharacter(0, 70.0f, 100.0f);  // across the left edge
    addDoor(0, makeRect(120, 90, 140, 110));
    for (const float z : {-54.0f, 64.0f}) {
        const QueryHit hits = at(z);
        EXPECT_EQ(hits.character, c) << z;
        EXPECT_EQ(hits.door, 0) << z;
    }
    for (const float z : {-54.5f, 64.5f}) {
        const QueryHit hits = at(z);
        EXPECT_EQ(hits.character, -1) << z;
        EXPECT_EQ(hits.door, -1) << z;
    }
    character(0, c).x = 100.0f;  // wholly inside the outline, touching no edge
    character(0, c).collisionBox = makeRect(90, 92, 110, 108);
    EXPECT_EQ(at(0.0f).character, -1);
}

TEST_F(VehicleCollisionTest, OtherVehiclesWithin54PixelsOfHeight) {
    const std::int32_t other = addVehicle(0, type, 150.0f, 100.0f);
    state.maps[0].vehicles[1].z = 54.0f;
    EXPECT_EQ(at(0.0f).vehicle, other);
    state.maps[0].vehicles[1].z = 54.5f;
    EXPECT_EQ(at(0.0f).vehicle, -1);
}

TEST_F(VehicleCollisionTest, BlockingRectanglesByHeightAndOnlyBlockingZones) {
    // addMap has already filled the list with the border wall entries, so this one goes behind
    // them and back() and pop_back() touch only it.
    state.maps[0].blockingRects.push_back(BlockingRect{makeRect(120, 0, 200, 300), 32.0f});
    EXPECT_TRUE(at(32.0f).hit);
    EXPECT_FALSE(at(32.5f).hit);
    state.maps[0].blockingRects.back().height = BorderWallHeight;
    EXPECT_TRUE(at(1e9f).hit);
    state.maps[0].blockingRects.pop_back();

    addZone(0, makeRect(120, 0, 200, 300), false);
    EXPECT_FALSE(at(0.0f).hit);
    state.maps[0].zones[0].block = 1;
    EXPECT_TRUE(at(0.0f).hit);
}

TEST_F(VehicleCollisionTest, TypesThatKeepOffSunkenGroundAreStoppedWhenWhollyOverIt) {
    TileGrid& grid = state.maps[0].collisionGrid;
    for (std::int16_t& cell : grid.cells) cell = -1;
    EXPECT_FALSE(at(0.0f).hit) << "sunken ground alone stops no ordinary vehicle";
    data.vehicleTypes[0].movementFlags = 1;
    EXPECT_TRUE(at(0.0f).hit);
    EXPECT_FALSE(at(0.5f).hit);
    // Cells are 32 pixels wide: cell (2, 3) spans x 64 to 96 and y 96 to 128, and the left edge
    // runs at x 68 from y 84 to 116. One cell of level ground under the outline is enough to let
    // the vehicle through.
    grid.at(2, 3) = 0;  // under the outline's left edge
    EXPECT_FALSE(at(0.0f).hit);
}

TEST_F(VehicleCollisionTest, InterfaceMapHasNoGroundToTest) {
    addInterfaceMap();
    data.vehicleTypes[0].movementFlags = 1;
    // The copy is vehicle 0 of map 1 and still has type 0, so the flag set above applies to it.
    state.maps[1].vehicles.push_back(state.maps[0].vehicles[0]);
    EXPECT_FALSE(OutlineQuery(0, 100.0f, 100.0f).on(1).run(world).hit);
}

}  // namespace
}  // namespace yeb::test
