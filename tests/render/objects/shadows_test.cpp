// Shadows on a white floor, seen from the default tilt where a flat quad at height 0 shows where it lies:
// where they fall, how large, and that the stencil lets each floor pixel darken once.
#include <gtest/gtest.h>

#include "look_fixture.h"
#include "object_shots.h"
#include "render/frame_fixture.h"
#include "render/objects/shadows.h"
#include "render/primitives/quads.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::fillRect;

constexpr std::uint32_t HalfRed = 0x80FF0000u, HalfBlue = 0x800000FFu;

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive; all -1 when nothing is shaded
    friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << '(' << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ')';
}

Box shaded(const Image& image) {
    Box b{-1, -1, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) == White) continue;
            if (b.left < 0 || x < b.left) b.left = x;
            if (b.top < 0) b.top = y;
            b.right = std::max(b.right, x + 1);
            b.bottom = y + 1;
        }
    }
    return b;
}

// Each channel within 2 of the wanted one.
bool near(std::uint32_t seen, std::uint32_t want) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

class Shadows : public test::FrameFixture {
  protected:
    explicit Shadows(std::uint32_t depthFormat = 75) : FrameFixture(128, 128, DetailSettings{}, depthFormat) {
        data.display.showShadows = -1;
        addWorldMap(4, 6);
        CharacterPiece body;
        for (PieceDirection& d : body.directions) {
            for (PieceFrame& p : d.frames) {
                p.texture = texture(Image(256, 64, White));
                p.sliceWidth = 32;
                p.sliceHeight = 64;
            }
        }
        data.characterPieces[BodyPiece] = {body, body};
        data.characterPieces[BodyPiece][1].bodyFlags = 4;  // the long form
        VehicleType car;
        car.shadowTexture = texture(Image(32, 32, White));
        car.width = 32;
        car.height = 32;
        car.textureU = 1.0f;
        car.textureV = 1.0f;
        data.vehicleTypes = {car};
    }
    Map& map() { return state.maps[0]; }
    Character& addCharacter(float x, float y, std::uint32_t colour) {
        Character& c = map().characters.emplace_back();
        c.x = x;
        c.y = y;
        c.pieces[BodyPiece] = 0;
        c.shadow = 1;
        c.shadowColor = static_cast<std::int32_t>(colour);
        return c;
    }
    Image drawn(std::int32_t offsetY = 0) {
        cameraOn(0, 0, offsetY);
        drawSprite3D(graphics, TextureRef{}, -512.0f, -512.0f, 0.0f, 2048.0f, 2048.0f, 0.0f, 0, 0, 1, 1, White, 0);
        drawShadows(frame, 0);
        return shot();
    }
};

TEST_F(Shadows, OverlappingShadowsDarkenOnceInTheEarlierColour) {
    // Short shadows of 32 x 64 pictures: 32 x 32 squares from 16 north of each character.
    addCharacter(56, 64, HalfRed);
    addCharacter(72, 64, HalfBlue);
    const Image image = drawn();
    test::keepShot(image, "shadows-overlap");
    EXPECT_TRUE(near(image.at(44, 60), 0xFFFF7F7Fu));  // red alone
    EXPECT_TRUE(near(image.at(64, 60), 0xFFFF7F7Fu));  // both: red, once
    EXPECT_TRUE(near(image.at(84, 60), 0xFF7F7FFFu));  // blue alone
    EXPECT_EQ(shaded(image), (Box{40, 48, 88, 80}));
    EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
    EXPECT_EQ(device().renderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(device().renderState(RenderState::StencilEnable), 0u);
    EXPECT_EQ(device().renderState(RenderState::CullMode), rs::CullCcw);
}

// A depth buffer without stencil bits (a device that fell back to 16-bit depth) cannot keep a floor pixel from
// darkening twice: where two shadows overlap the floor takes both, the later one over the earlier.
class ShadowsWithoutStencil : public Shadows {
  protected:
    ShadowsWithoutStencil() : Shadows(80) {}
};

TEST_F(ShadowsWithoutStencil, OverlappingShadowsDarkenTwice) {
    addCharacter(56, 64, HalfRed);
    addCharacter(72, 64, HalfRed);
    const Image image = drawn();
    test::keepShot(image, "shadows-overlap-depth-only");
    EXPECT_TRUE(near(image.at(44, 60), 0xFFFF7F7Fu));  // the first alone
    EXPECT_TRUE(near(image.at(64, 60), 0xFFFF3F3Fu));  // both: red over red
    EXPECT_TRUE(near(image.at(84, 60), 0xFFFF7F7Fu));  // the second alone
    EXPECT_EQ(shaded(image), (Box{40, 48, 88, 80}));
    EXPECT_EQ(device().renderState(RenderState::StencilEnable), 0u);
}

TEST_F(Shadows, ACharactersShadowShrinksAsItRisesAndShortensAsItSinks) {
    struct Case {
        float z;
        std::int32_t body;
        Box box;
    };
    // From (64, 64): short 48 to 80 by 48 to 80; long 48 to 80 by 16 to 80.
    const Case cases[] = {
        {0.0f, 0, {48, 48, 80, 80}}, {75.0f, 0, {56, 56, 72, 72}}, {-10.0f, 0, {48, 48, 80, 75}},
        {0.0f, 1, {48, 16, 80, 80}}, {75.0f, 1, {56, 24, 72, 72}},
    };
    for (const Case& c : cases) {
        map().characters.clear();
        addCharacter(64, 64, HalfRed);
        map().characters[0].z = c.z;
        map().characters[0].pieces[BodyPiece] = c.body;
        EXPECT_EQ(shaded(drawn()), c.box) << "case " << &c - cases;
    }
}

TEST_F(Shadows, AVehiclesShadowShrinksWithHeightAndIsGoneBelowTheFloor) {
    struct Case {
        float z;
        Box box;
    };
    const Case cases[] = {{0.0f, {48, 48, 80, 80}}, {75.0f, {56, 56, 72, 72}}, {-1.0f, {-1, -1, -1, -1}}};
    for (const Case& c : cases) {
        map().vehicles.clear();
        Vehicle& v = map().vehicles.emplace_back();
        v.vehicleType = 0;
        v.x = 64;
        v.y = 64;
        v.z = c.z;
        v.shadow = 1;
        v.shadowColor = static_cast<std::int32_t>(HalfRed);
        EXPECT_EQ(shaded(drawn()), c.box) << "case " << &c - cases;
    }
}

TEST_F(Shadows, WallBlocksAndTallTilesDarkenTheCellsSouthOfThem) {
    WallBlock block;
    block.x = 32;
    block.y = 0;
    block.height = 3;
    block.drawnHeight = 3;
    map().wallBlocks = {block};
    EXPECT_EQ(shaded(drawn()), (Box{32, 32, 64, 128}));
    map().wallBlocks[0].drawnHeight = 1;  // only the farthest
    EXPECT_EQ(shaded(drawn()), (Box{32, 96, 64, 128}));
    map().wallBlocks.clear();

    Tileset& tiles = data.tilesets[1][0];
    tiles.texture = texture(Image(256, 256, White));
    tiles.tiles[5].wallHeight = 32;
    tiles.tiles[6].wallHeight = 255;
    TileLayer& layer = map().layers[1];
    const auto place = [&](int x, int y, std::uint8_t tile) {
        layer.slotGrid.at(x, y) = 1;
        layer.tileGrid.at(x, y) = tile;
    };
    place(1, 1, 5);
    EXPECT_EQ(shaded(drawn()), (Box{32, 64, 64, 80}));
    place(1, 1, 0);
    place(2, 5, 5);  // the last row casts none
    EXPECT_EQ(shaded(drawn()), (Box{-1, -1, -1, -1}));
    // A tall wall 7 rows above the view still casts onto it.
    place(2, 5, 0);
    place(0, 1, 6);
    EXPECT_EQ(shaded(drawn(256)), (Box{0, 31, 32, 47}));
}

TEST_F(Shadows, DynamicObjectsAndContainersCastTheirLooksFlat) {
    DynamicObjectType& look = data.dynamicObjectTypes.emplace_back();
    DynamicObjectFrame& sprite = look.frames.emplace_back();
    sprite.texture = texture(Image(16, 16, White));
    sprite.width = sprite.height = 16;
    sprite.columns = sprite.rows = sprite.cells = 1;
    look.expandedFrames.addKeyframe({test::part(0, 0, 0)});
    look.frameMs = 100;
    look.boundsLeft = look.boundsTop = -8.0f;
    look.boundsRight = look.boundsBottom = 8.0f;
    DynamicObject& object = map().dynamicObjects.emplace_back();
    object.look = 0;
    object.x = 64;
    object.y = 64;
    object.z = 30;
    object.shadow = 1;
    object.shadowColor = static_cast<std::int32_t>(HalfRed);
    EXPECT_EQ(shaded(drawn()), (Box{56, 56, 72, 72}));  // on the floor under it, whatever its height
    object.placement = 2;
    EXPECT_EQ(shaded(drawn()), (Box{56, 86, 72, 102}));  // on the floor bit: z further south
    object.placement = 3;                                // and from its corner
    EXPECT_EQ(shaded(drawn()), (Box{64, 94, 80, 110}));
    map().dynamicObjects.clear();

    // A container: squashed to half its length, 24 south, and cast even while it waits.
    MapItem& item = map().mapItems.emplace_back();
    item.look = 0;
    item.x = 64;
    item.y = 40;
    item.respawnCounter = 100;
    item.shadow = 1;
    item.shadowColor = static_cast<std::int32_t>(HalfRed);
    EXPECT_EQ(shaded(drawn()), (Box{56, 60, 72, 68}));
}

TEST_F(Shadows, NothingIsTouchedWithShadowsOffOrOnAnInterfaceMap) {
    addCharacter(64, 64, HalfRed);
    for (int off = 0; off < 2; ++off) {
        data.display.showShadows = off == 0 ? 0 : -1;
        map().isInterface = off == 0 ? 0 : -1;
        cameraOn(0);
        const std::uint64_t before = device().primitiveCalls();
        drawShadows(frame, 0);
        EXPECT_EQ(device().primitiveCalls(), before);
        EXPECT_EQ(device().renderState(RenderState::ZWriteEnable), 1u);
        EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
    }
}

}  // namespace
}  // namespace yeb
