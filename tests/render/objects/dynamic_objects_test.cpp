// Looks drawn at an animation time: parts blended between key frames, sprite cells stepping on their own
// clock, turned and mirrored; and the map layer placing each object by its anchor, placement and light.
#include <gtest/gtest.h>

#include <numbers>

#include "look_fixture.h"
#include "render/frame/object_steps.h"
#include "render/objects/dynamic_objects.h"

namespace yeb {
namespace {

using test::cellColour;
using test::findColour;
using test::Found;
using test::part;
namespace colours = test::colours;

LookPose screenPose(std::int32_t timeMs, float x, float y, float scale = 2.0f) {
    LookPose pose;
    pose.timeMs = timeMs;
    pose.x = x;
    pose.y = y;
    pose.scaleX = pose.scaleY = scale;
    pose.mode = LookMode::Screen;
    return pose;
}

class Looks : public test::LookFixture {
  protected:
    Looks() {
        addInterfaceMap();
        screenOn(0);
    }
    // Two key frames 100 ms apart moving one part 20 pixels east; its 8-pixel sprite steps through the four
    // cells of a 2 x 2 sheet every 100 ms.
    std::int32_t swingingLook() { return addLook({sheetFrame(2, 2, 8, 100)}, {{part(0, 0, 0)}, {part(0, 20, 0)}}); }
    Found drawnCell(int cell) { return findColour(shot(), cellColour(cell)); }
};

TEST_F(Looks, PartsBlendTowardTheNextKeyFrameAndTheLastLeadsBackToTheFirst) {
    const std::int32_t look = swingingLook();
    struct Case {
        std::int32_t timeMs;
        int centreX, cell;
    };
    // At doubled scale the part's offset counts twice; the blended offset rounds to 10 half way.
    const Case cases[] = {{0, 40, 0},   {50, 60, 0},  {100, 80, 1}, {150, 60, 1},
                          {200, 40, 2}, {250, 60, 2}, {300, 80, 3}, {400, 40, 0}};
    for (const Case& c : cases) {
        device().clear(ClearTarget, colours::Black, 1.0f, 0);
        drawDynamicObject(frame, look, screenPose(c.timeMs, 40.0f, 30.0f));
        const Found f = drawnCell(c.cell);
        EXPECT_EQ(f.left, c.centreX - 8) << c.timeMs;
        EXPECT_EQ(f.right, c.centreX + 7) << c.timeMs;
        EXPECT_EQ(f.top, 22) << c.timeMs;
        EXPECT_EQ(f.count, 256) << c.timeMs;
    }
}

TEST_F(Looks, TheTurnMovesOffsetsAndTurnsTheSprites) {
    DynamicObjectFrame wide = sheetFrame(1, 1, 8, 0);
    wide.width = 16;
    const std::int32_t look = addLook({wide}, {{part(0, 10, 0)}});
    LookPose pose = screenPose(0, 60.0f, 40.0f, 1.0f);
    pose.angle = std::numbers::pi_v<float> / 2.0f;
    drawDynamicObject(frame, look, pose);
    const Found f = drawnCell(0);
    saveShot("look-turned");
    // The offset east becomes one south, and the 16 x 8 sprite stands 8 wide and 16 tall.
    EXPECT_EQ(f.centreX2(), 120);
    EXPECT_EQ(f.centreY2(), 100);
    EXPECT_EQ(f.width(), 8);
    EXPECT_EQ(f.height(), 16);
}

TEST_F(Looks, MirroringFlipsTheOffsetAfterTheTurnAndTheSpriteCell) {
    // A sheet whose one cell is red on its left half and blue on its right.
    Image sheet(16, 16, colours::Red);
    test::fillRect(sheet, 8, 0, 16, 16, colours::Blue);
    DynamicObjectFrame halves = sheetFrame(1, 1, 16, 0);
    halves.texture = texture(sheet);
    const std::int32_t look = addLook({halves}, {{part(0, 10, 0)}});
    LookPose pose = screenPose(0, 60.0f, 40.0f, 1.0f);
    pose.flipX = true;
    drawDynamicObject(frame, look, pose);
    const Found red = findColour(shot(), colours::Red), blue = findColour(shot(), colours::Blue);
    EXPECT_EQ(red.left, 50);  // the part centred 10 pixels west of the origin, its halves swapped
    EXPECT_EQ(blue.right, 49);
    EXPECT_EQ(red.count, 128);
}

TEST_F(Looks, CellsFollowTheirOwnClockAndStayOnTheFirstWithoutOne) {
    const std::int32_t stepping = addLook({sheetFrame(2, 2, 8, 100)}, {{part(0, 0, 0)}});
    const std::int32_t still = addLook({sheetFrame(2, 2, 8, 0)}, {{part(0, 0, 0)}});
    struct Case {
        std::int32_t look, timeMs;
        int cell;
    };
    const Case cases[] = {{stepping, 99, 0},  {stepping, 100, 1}, {stepping, 350, 3},
                          {stepping, 450, 0}, {still, 0, 0},      {still, 350, 0}};
    for (const Case& c : cases) {
        device().clear(ClearTarget, colours::Black, 1.0f, 0);
        drawDynamicObject(frame, c.look, screenPose(c.timeMs, 40.0f, 30.0f));
        EXPECT_EQ(drawnCell(c.cell).count, 256) << c.look << " at " << c.timeMs;
    }
}

// Looks that break the data's limits draw what they can: the first key frame for a frame time below 1 ms,
// a part's own values where the next key frame lacks it, the first cell of a sheet without columns, rows or
// cells, nothing for a sprite frame or a look that does not exist.
TEST_F(Looks, BrokenLooksDrawWhatTheyCanAndNeverFail) {
    DynamicObjectFrame gridless = sheetFrame(1, 1, 8, 100);  // the whole sheet is its one cell
    gridless.columns = gridless.rows = 0;
    DynamicObjectFrame cellless = sheetFrame(2, 2, 8, 100);
    cellless.cells = 0;
    struct Case {
        const char* name;
        std::int32_t look, timeMs;
        int centreX;  // -1: nothing drawn
    };
    const Case cases[] = {
        {"no frame time", addLook({sheetFrame(2, 2, 8, 0)}, {{part(0, 0, 0)}, {part(0, 20, 0)}}, 0), 150, 40},
        {"next key frame without the part", addLook({sheetFrame(2, 2, 8, 0)}, {{part(0, 10, 0)}, {}}), 50, 60},
        {"sheet without columns and rows", addLook({gridless}, {{part(0, 0, 0)}}), 300, 40},
        {"sheet without cells", addLook({cellless}, {{part(0, 0, 0)}}), 300, 40},
        {"sprite frame missing", addLook({sheetFrame(2, 2, 8, 0)}, {{part(3, 0, 0)}, {part(-1, 0, 0)}}), 0, -1},
        {"no key frames", addLook({sheetFrame(2, 2, 8, 0)}, {}), 0, -1},
        {"look missing", 99, 0, -1},
        {"look below 0", -2, 0, -1},
        {"time below 0", swingingLook(), -150, 40},
    };
    for (const Case& c : cases) {
        device().clear(ClearTarget, colours::Black, 1.0f, 0);
        drawDynamicObject(frame, c.look, screenPose(c.timeMs, 40.0f, 30.0f));
        const Found f = drawnCell(0);
        if (c.centreX < 0) {
            EXPECT_EQ(f.count, 0) << c.name;
        } else {
            EXPECT_EQ(f.count, 256) << c.name;
            EXPECT_EQ(f.centreX2(), 2 * c.centreX) << c.name;
        }
    }
}

class LookLayer : public test::LookFixture {
  protected:
    LookLayer() : look(addLook({sheetFrame(1, 1, 16, 0)}, {{part(0, 0, 0)}})) {}
    DynamicObject& addObject(Map& map, float x, float y) {
        DynamicObject& o = map.dynamicObjects.emplace_back();
        o.look = look;
        o.x = x;
        o.y = y;
        o.color = -1;
        o.face = 1;
        return o;
    }
    Found drawn() { return findColour(shot(), cellColour(0)); }
    std::int32_t look;
};

// Laid out for a screen 64 x 32 pixels larger than the one drawn on: an object keeps its distance to the
// edges its anchor names and stays centred between a pair it names both or neither of.
TEST_F(LookLayer, AnchorsKeepInterfaceObjectsAtTheirEdges) {
    view.gameVideoWidth = view.screenWidth + 64;
    view.gameVideoHeight = view.screenHeight + 32;
    Map& map = addInterfaceMap();
    DynamicObject& o = addObject(map, 100.0f, 60.0f);
    struct Case {
        std::int32_t anchor;
        int centreX, centreY;
    };
    const Case cases[] = {{0, 68, 44}, {1, 100, 44}, {4, 36, 44},  {5, 68, 44},
                          {2, 68, 60}, {8, 68, 28},  {10, 68, 44}, {1 | 8, 100, 28}};
    for (const Case& c : cases) {
        o.anchor = c.anchor;
        screenOn(0);
        drawDynamicObjects(frame, 0);
        const Found f = drawn();
        EXPECT_EQ(f.centreX2(), 2 * c.centreX) << c.anchor;
        EXPECT_EQ(f.centreY2(), 2 * c.centreY) << c.anchor;
    }
}

TEST_F(LookLayer, WorldObjectsIgnoreAnchorsAndLeaveTheStatesAsTheyFoundThem) {
    view.gameVideoWidth = view.screenWidth + 64;
    Map& map = addWorldMap(4, 3);
    addObject(map, 40.0f, 40.0f).anchor = 4;
    cameraOn(0);
    drawDynamicObjects(frame, 0);
    EXPECT_EQ(drawn().centreX2(), 80);
    EXPECT_EQ(device().renderState(RenderState::CullMode), static_cast<std::uint32_t>(rs::CullCcw));
    EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
}

// At the default tilt a height of z shows z pixels north; the floor bit cancels the height, the corner bit
// moves the origin by the look's bounds.
TEST_F(LookLayer, PlacementBitsSetTheCornerAndTheFloor) {
    Map& map = addWorldMap(4, 3);
    DynamicObject& o = addObject(map, 60.0f, 60.0f);
    struct Case {
        std::uint8_t placement;
        float z;
        int centreX, centreY;
    };
    const Case cases[] = {
        {0, 0.0f, 60, 60}, {0, 40.0f, 60, 20}, {2, 40.0f, 60, 60}, {1, 0.0f, 68, 68}, {3, 40.0f, 68, 68}};
    for (const Case& c : cases) {
        o.placement = c.placement;
        o.z = c.z;
        cameraOn(0);
        drawDynamicObjects(frame, 0);
        const Found f = drawn();
        EXPECT_EQ(f.centreX2(), 2 * c.centreX) << int{c.placement} << " " << c.z;
        EXPECT_EQ(f.centreY2(), 2 * c.centreY) << int{c.placement} << " " << c.z;
    }
}

TEST_F(LookLayer, HiddenAndLooklessObjectsAreSkippedAndLitOnesTakeTheMapsLight) {
    Map& map = addWorldMap(4, 3);
    map.ambientColour = static_cast<std::int32_t>(0xFF808080u);
    // A white sprite so that the light shows as the colour drawn.
    data.dynamicObjectTypes[0].frames[0].texture = texture(Image(8, 8, colours::White));
    addObject(map, 20.0f, 40.0f).noDraw = 1;
    addObject(map, 40.0f, 40.0f).look = -1;
    addObject(map, 60.0f, 40.0f);            // unlit: its own white
    addObject(map, 100.0f, 40.0f).face = 0;  // lit by the grey ambient light
    cameraOn(0);
    drawDynamicObjects(frame, 0);
    const Image image = shot();
    EXPECT_EQ(image.at(20, 40), colours::Black);
    EXPECT_EQ(image.at(40, 40), colours::Black);
    EXPECT_EQ(image.at(60, 40), colours::White);
    EXPECT_EQ(image.at(100, 40) & 0xFFFFFFu, 0x808080u);
}

}  // namespace
}  // namespace yeb
