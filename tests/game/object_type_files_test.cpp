/*
 * Each test fills a plan, has the matching writer turn it into bytes, and compares what the reader
 * makes of them with the plan. This covers the type files of doors, vehicles, scenery and turrets.
 * The failing cases cut the bytes short or announce more points than are stored, and check the
 * error that comes back.
 */
#include "game/object_type_files.h"

#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

TEST(DoorTypeFile, DoorBytesAreStoredFrameByFrameAndKeptDirectionByDirection) {
    DoorTypeSpec plan;
    plan.images = {pictureBytes(1), pictureBytes(2), {}};
    // Each byte holds its own place in the file, where direction d of frame f starts at (f * 4 +
    // d) * 3. In memory the same triple starts at d * 24 + f * 3, so reading without reordering
    // would fail the checks below.
    for (std::size_t i = 0; i < 96; ++i) plan.doorBytesInFileOrder[i] = static_cast<std::uint8_t>(i);
    const DoorType door = readDoorTypeFile(writeDoorTypeFile(plan), u"0.ydo");
    EXPECT_EQ(door.shadowImage, pictureBytes(1));
    EXPECT_EQ(door.bodyImage, pictureBytes(2));
    EXPECT_TRUE(door.overlayImage.empty());
    EXPECT_EQ(door.name, u"Door");
    // The fourth triple of the file is frame 1 of direction 0: element (0, 1, b).
    EXPECT_EQ(door.doorBytes[0 * 24 + 1 * 3 + 0], 12);
    EXPECT_EQ(door.doorBytes[0 * 24 + 1 * 3 + 2], 14);
    // Direction 3, frame 7, byte 2 is the file's last byte.
    EXPECT_EQ(door.doorBytes[3 * 24 + 7 * 3 + 2], 95);
    // Direction 1 of frame 0 is the file's second triple, hence 3, though it lies at element 24 in
    // memory.
    EXPECT_EQ(door.doorBytes[1 * 24 + 0 * 3 + 0], 3);
}

// The door bytes are checked together; a file that ends among them still names the byte it lacks and where.
TEST(DoorTypeFile, AFileEndingAmongTheDoorBytesNamesTheByteItLacks) {
    DoorTypeSpec plan;
    const Bytes whole = writeDoorTypeFile(plan);
    // The two files differ first at this byte, which gives the offset of the door bytes without
    // the test knowing the layout before them.
    plan.doorBytesInFileOrder[0] = 0x5A;
    const std::size_t first = firstDifference(whole, writeDoorTypeFile(plan));
    for (const std::size_t kept : {0u, 1u, 50u, 95u}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(first + kept));
        const std::u16string error = errorText([&] { readDoorTypeFile(cut, u"0.ydo"); });
        // One byte wanted, none left, at the cut itself: with 50 bytes kept the offset is first +
        // 50, not the start of the block.
        EXPECT_NE(error.find(pastEnd(1, 0, first + kept)), std::u16string::npos) << kept << ": " << toUtf8(error);
    }
}

TEST(VehicleTypeFile, ReadsTheMotionValuesInFileOrderAndTheOutline) {
    VehicleTypeSpec plan;
    plan.images[3] = pictureBytes(4);
    plan.textureU = 0.5f;
    plan.textureV = 0.25f;
    plan.acceleration = 0.003f;
    plan.reverseLimit = -0.2f;
    plan.forwardLimit = 0.4f;
    plan.turnRate = 0.01f;
    plan.exitSides = 16 | 1;
    plan.movementFlags = 3;
    plan.extension = {2, 30, -5};
    plan.outline = {{0, 0}, {63, 0}, {63, 31}};
    const VehicleType vehicle = readVehicleTypeFile(writeVehicleTypeFile(plan), u"0.yve");
    EXPECT_EQ(vehicle.width, 64);
    EXPECT_EQ(vehicle.height, 32);
    // Equality is exact, so a value such as 0.003f has to come back as the very same float.
    EXPECT_EQ(vehicle.textureU, 0.5f);
    EXPECT_EQ(vehicle.textureV, 0.25f);
    EXPECT_EQ(vehicle.acceleration, 0.003f);
    EXPECT_EQ(vehicle.reverseLimit, -0.2f);
    EXPECT_EQ(vehicle.forwardLimit, 0.4f);
    EXPECT_EQ(vehicle.turnRate, 0.01f);
    EXPECT_EQ(vehicle.exitSides, 17);  // the seventh value is an integer
    EXPECT_EQ(vehicle.movementFlags, 3);
    EXPECT_EQ(vehicle.extensionKind, 2);
    EXPECT_EQ(vehicle.extensionPivotX, 30);
    EXPECT_EQ(vehicle.extensionPivotY, -5);
    EXPECT_EQ(vehicle.extensionImage, pictureBytes(4));
    EXPECT_EQ(vehicle.outline, (std::vector<PolyPoint>{{0, 0}, {63, 0}, {63, 31}}));
}

TEST(VehicleTypeFile, WithoutAnOutlineNothingFollowsTheUpperBound) {
    const Bytes file = writeVehicleTypeFile({});
    const VehicleType vehicle = readVehicleTypeFile(file, u"0.yve");
    EXPECT_TRUE(vehicle.outline.empty());
}

TEST(VehicleTypeFile, AnOutlineLongerThanTheFileIsAnError) {
    VehicleTypeSpec plan;
    plan.outline = {{1, 1}, {2, 2}};
    // An upper bound of 2 announces three points, 0 to 2, but two are stored, so the third read
    // runs out of bytes.
    plan.outlineUpper = 2;
    expectError([&] { readVehicleTypeFile(writeVehicleTypeFile(plan), u"7.yve"); }, err::InputPastEnd, u"7.yve");
}

TEST(SceneryTypeFile, RectanglesAreStoredEitherWayRound) {
    struct Case {
        RectSpec stored;
        Rect read;
    };
    // The first case has both axes reversed. The second has equal left and right edges, which
    // stay. The third reverses only 4 and -8, so each axis has to be ordered by itself.
    for (const Case& c : {Case{{29, 100, 23, 95}, {23, 95, 29, 100}}, Case{{5, 10, 5, 20}, {5, 10, 5, 20}},
                          Case{{-3, 4, 6, -8}, {-3, -8, 6, 4}}}) {
        SceneryTypeSpec plan;
        plan.rect = c.stored;
        plan.image = pictureBytes(9);
        const SceneryType scenery = readSceneryTypeFile(writeSceneryTypeFile(plan), u"0.yro");
        EXPECT_EQ(scenery.rect, c.read) << c.stored.left << " " << c.stored.top;
        EXPECT_EQ(scenery.image, pictureBytes(9));
        EXPECT_EQ(scenery.width, 32);
        EXPECT_EQ(scenery.height, 64);
    }
}

TEST(TurretTypeFile, ReadsGeometryAndANormalisedRectangle) {
    TurretTypeSpec plan;
    plan.images = {pictureBytes(1), pictureBytes(2)};
    plan.textureU = 0.75f;
    // Five different numbers, so two fields read in the wrong order would show.
    plan.geometry = {16, 20, 24, 48, 12};
    plan.rect = {30, 30, 2, 2};
    const TurretType turret = readTurretTypeFile(writeTurretTypeFile(plan), u"0.ytu");
    EXPECT_EQ(turret.topImage, pictureBytes(1));
    EXPECT_EQ(turret.baseImage, pictureBytes(2));
    EXPECT_EQ(turret.textureU, 0.75f);
    EXPECT_EQ(turret.pivotX, 16);
    EXPECT_EQ(turret.pivotZ, 20);
    EXPECT_EQ(turret.muzzleOffset, 24);
    EXPECT_EQ(turret.topWidth, 48);
    EXPECT_EQ(turret.topHeight, 12);
    EXPECT_EQ(turret.rect, (Rect{2, 2, 30, 30}));
}

}  // namespace
}  // namespace yeb
