// Doors on the screen: the leaf 64 pixels south of the door, its body tinted and its overlay over it, both
// sides seen, and lit from the light-grid corner at its left end, clamped to the grid.
#include <gtest/gtest.h>

#include "object_shots.h"
#include "render/frame_fixture.h"
#include "render/objects/doors.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::cellColour;
using test::fillRect;

// A door sheet of 8 x 4 cells of 32 x 64, cell n in cellColour(n + base); the overlay holds only a band.
Image doorSheet(int base, bool band) {
    // What the cells leave uncovered stays Magenta, which the closed door test expects not to be
    // drawn: the body's colour shows around the overlay's band.
    Image sheet(256, 256, Magenta);
    for (int n = 0; n < 32; ++n) {
        // Cells run row by row: n = 10 gives column 2 and row 1, so its corner is at (64, 64).
        // With band set, only rows 16 to 23 of the cell are filled.
        const int left = 32 * (n % 8), top = 64 * (n / 8);
        fillRect(sheet, left, band ? top + 16 : top, left + 32, band ? top + 24 : top + 64, cellColour(n + base));
    }
    return sheet;
}

class Doors : public test::FrameFixture {
  protected:
    Doors() : FrameFixture(128, 128) {
        DoorType& type = data.doorTypes.emplace_back();
        // The bases 0, 100 and 200 give the three sheets separate cell numbers, so an expected
        // colour names both the texture and the cell it came from.
        type.bodyTexture = texture(doorSheet(0, false));
        type.overlayTexture = texture(doorSheet(100, true));
        type.shadowTexture = texture(doorSheet(200, false));
        addWorldMap(4, 4);
    }
    // Adds a door to map 0 using the fixture's only type. A color of -1 is 0xFFFFFFFF, opaque
    // white, which leaves the texture's colours unchanged, and face 1 keeps the light grid out of
    // the result.
    Door& addDoor(float x, float y) {
        Door& door = state.maps[0].doors.emplace_back();
        door.doorType = 0;
        door.x = x;
        door.y = y;
        door.face = 1;
        door.color = -1;
        return door;
    }
    std::uint64_t drawsOf() {
        // The camera is set before the counter is read, so that the difference covers drawDoors
        // alone.
        cameraOn(0);
        const std::uint64_t before = device().primitiveCalls();
        drawDoors(frame, 0);
        return device().primitiveCalls() - before;
    }
};

TEST_F(Doors, AClosedDoorShowsItsCellWithTheOverlayOver) {
    Door& door = addDoor(32, 16);
    door.tileX = 2;
    door.tileY = 1;
    cameraOn(0);
    drawDoors(frame, 0);
    // At the default tilt the leaf in plane 80, heights 0 to 64, covers rows 16 to 80; the overlay's band lies
    // 16 to 24 rows below the leaf's top.
    Image expected(128, 128, Black);
    // Tile (2, 1) is cell 1 * 8 + 2 = 10, and the overlay sheet has 110 in the same place. The
    // overlay is filled second because it is drawn over the body.
    fillRect(expected, 32, 16, 64, 80, cellColour(10));
    fillRect(expected, 32, 32, 64, 40, cellColour(110));
    const Image image = shot();
    test::keepShot(image, "doors-closed");
    EXPECT_TRUE(test::imagesMatch(image, expected, 0, "doors-closed"));
    // Drawing must leave no depth bias and the usual culling behind, or whatever is drawn next
    // would inherit the door's states.
    EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
    EXPECT_EQ(device().renderState(RenderState::CullMode), rs::CullCcw);
}

TEST_F(Doors, ASwungLeafIsSeenFromEitherSide) {
    // The two openings swing the leaf to opposite sides of its plane, so the viewer meets a
    // different face each time; culling either one would leave no pixels to count.
    for (float opening : {0.5f, -0.5f}) {
        state.maps[0].doors.clear();
        Door& door = addDoor(48, 16);
        door.openStyle = 1;
        door.openAmount = opening;
        cameraOn(0);
        drawDoors(frame, 0);
        const Image image = shot();
        if (opening < 0) test::keepShot(image, "doors-swung-north");
        int seen = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) seen += image.at(x, y) == cellColour(0) ? 1 : 0;
        // Turned 45 degrees, the leaf is about 22.6 pixels wide and 64 tall, some 1450 pixels less
        // the overlay's band, so 500 tells a visible leaf from a missing one without depending on
        // exact edges.
        EXPECT_GT(seen, 500) << "opening " << opening;
    }
}

TEST_F(Doors, WhatIsDrawnOfADoor) {
    struct Case {
        std::uint8_t style, noDraw;
        std::int32_t doorType;
        float x;
        bool body, overlay;
        std::uint64_t draws;
    };
    // Body and overlay cost one draw per quad: style 19 has two halves, hence 4, and style 20
    // without an overlay 2. A noDraw of 1 hides the door while 2 does not, and types -2 and 5 are
    // outside the list. The x limits leave 32 pixels on both sides of the 128 wide view: a leaf at
    // 160 starts 32 past the right edge, and one at -64 ends at -32.
    const Case cases[] = {
        {0, 0, 0, 32, true, true, 2},     {19, 0, 0, 32, true, true, 4},    {20, 0, 0, 32, true, false, 2},
        {21, 0, 0, 32, true, true, 0},    {0, 1, 0, 32, true, true, 0},     {0, 2, 0, 32, true, true, 2},
        {0, 0, -2, 32, true, true, 0},    {0, 0, 5, 32, true, true, 0},     {0, 0, 0, 32, false, false, 0},
        {0, 0, 0, 160, true, true, 0},    {0, 0, 0, 159.5f, true, true, 2}, {0, 0, 0, -64, true, true, 0},
        {0, 0, 0, -63.5f, true, true, 2},
    };
    // A copy, because the loop overwrites the textures in place and later cases need the originals
    // back.
    const DoorType full = data.doorTypes[0];
    for (const Case& c : cases) {
        state.maps[0].doors.clear();
        Door& door = addDoor(c.x, 16);
        door.openStyle = c.style;
        door.noDraw = c.noDraw;
        door.doorType = c.doorType;
        data.doorTypes[0].bodyTexture = c.body ? full.bodyTexture : TextureRef{};
        data.doorTypes[0].overlayTexture = c.overlay ? full.overlayTexture : TextureRef{};
        EXPECT_EQ(drawsOf(), c.draws) << "case " << &c - cases;
    }
}

TEST_F(Doors, LitDoorsTakeTheNearestGridCornerClampedToTheGrid) {
    Map& map = state.maps[0];  // corners 0 to 4 each way
    for (std::int32_t j = 0; j < map.lightGrid.rows; ++j)
        for (std::int32_t i = 0; i < map.lightGrid.columns; ++i)
            map.lightGrid.at(i, j) = static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(16 * i) << 8 |
                                                               static_cast<std::uint32_t>(16 * j));
    const auto corner = [](std::uint32_t i, std::uint32_t j) { return 0xFF000000u | (16 * i) << 8 | 16 * j; };
    struct Case {
        float x, y;
        std::uint32_t light;
    };
    const Case cases[] = {
        {40, 10, corner(1, 2)},     {47.5f, 0, corner(1, 2)},  {48.5f, -40, corner(1, 1)},
        {1000, 1000, corner(4, 4)}, {-50, -200, corner(0, 0)}, {96, 96, corner(3, 4)},
    };
    // White lets the light through unchanged, and the half alpha shows that the door's own alpha
    // is kept in place of the light's 0xFF.
    constexpr std::uint32_t Colour = 0x80FFFFFFu;
    for (const Case& c : cases) {
        Door door;
        door.x = c.x;
        door.y = c.y;
        door.color = static_cast<std::int32_t>(Colour);
        const DoorLook look = doorLook(frame, map, door);
        EXPECT_EQ(look.colour, (c.light & 0x00FFFFFFu) | 0x80000000u) << "case " << &c - cases;
        EXPECT_EQ(look.colour2, (c.light & 0x00FFFFFFu) | 0x80000000u) << "case " << &c - cases;
    }
}

TEST_F(Doors, UnlitDoorsAndDoorsOffAnyGridKeepTheirColours) {
    Door door;
    door.x = 40;
    door.color = static_cast<std::int32_t>(0x80FF8040u);
    Map& map = state.maps[0];
    // This is the corner the door at x 40 reads once it is lit; while face is 1 the grey must have
    // no effect.
    map.lightGrid.at(1, 2) = static_cast<std::int32_t>(0xFF808080u);

    door.face = 1;
    DoorLook look = doorLook(frame, map, door);
    EXPECT_EQ(look.colour, 0x80FF8040u);
    EXPECT_EQ(look.colour2, 0x80FFFFFFu);

    door.face = 0;
    look = doorLook(frame, map, door);
    // Per channel, the product is divided by 255: 0xFF stays 0x80, 0x80 becomes 128 * 128 / 255 =
    // 64 or 0x40, and 0x40 becomes 0x20. The second colour starts from white, not from the door's
    // colour, and so becomes the plain grey.
    EXPECT_EQ(look.colour, 0x80804020u);  // modulated by the light, the alpha kept
    EXPECT_EQ(look.colour2, 0x80808080u);

    Map interfaceMap;  // one corner
    interfaceMap.isInterface = -1;
    interfaceMap.lightGrid.resize(0, 0);
    interfaceMap.lightGrid.at(0, 0) = static_cast<std::int32_t>(0xFF808080u);
    // With a single corner, clamping brings the door at x 40 to (0, 0), and the result equals that
    // of the world map.
    EXPECT_EQ(doorLook(frame, interfaceMap, door).colour, 0x80804020u);

    // The door is still lit here (face 0), but a map without corners has nothing to read, so both
    // colours come back as for an unlit door.
    const Map noGrid;
    look = doorLook(frame, noGrid, door);
    EXPECT_EQ(look.colour, 0x80FF8040u);
    EXPECT_EQ(look.colour2, 0x80FFFFFFu);
}

}  // namespace
}  // namespace yeb
