// The object layers inside a whole frame: a character, a door, a scenery, a vehicle and an
// item lying about, each where its layer puts it, and the frame's states left as it found them.
#include <gtest/gtest.h>

#include "object_shots.h"
#include "render/frame/render_frame.h"
#include "render/frame_fixture.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::cellColour;

class ObjectFrame : public test::FrameFixture {
  protected:
    ObjectFrame() : FrameFixture(256, 192) {
        Map& map = addWorldMap(8, 6);
        map.ambientColour = -1;
        CharacterPiece body;
        for (PieceDirection& d : body.directions) {
            for (PieceFrame& p : d.frames) {
                p.texture = texture(Image(256, 64, cellColour(1)));
                p.sliceWidth = 32;
                p.sliceHeight = 64;
            }
        }
        data.characterPieces[BodyPiece] = {body};
        Character& c = map.characters.emplace_back();
        c.x = 48;
        c.y = 96;
        c.direction = 6;
        c.pieces[BodyPiece] = 0;
        c.pieceColors.fill(-1);

        DoorType& door = data.doorTypes.emplace_back();
        door.bodyTexture = texture(Image(256, 256, cellColour(2)));
        Door& d = map.doors.emplace_back();
        d.doorType = 0;
        d.x = 96;
        d.y = 32;
        d.color = -1;

        SceneryType& tree = data.sceneryTypes.emplace_back();
        tree.texture = texture(Image(32, 32, cellColour(3)));
        tree.width = tree.height = 32;
        tree.textureU = tree.textureV = 1.0f;
        map.sceneries.push_back({160, 16, 0, {}, {}});

        VehicleType& car = data.vehicleTypes.emplace_back();
        car.bodyTexture = texture(Image(32, 32, cellColour(4)));
        car.width = car.height = 32;
        car.textureU = car.textureV = 1.0f;
        Vehicle& v = map.vehicles.emplace_back();
        v.x = 200;
        v.y = 150;
        v.color = -1;
        v.vehicleType = 0;

        data.textures.largeItemTextures = {texture(Image(256, 256, cellColour(5)))};
        MapItem& item = map.mapItems.emplace_back();
        item.x = 120;
        item.y = 160;
        item.color = -1;
        item.items[0].itemType = 0;
    }
};

TEST_F(ObjectFrame, EveryObjectLayerDrawsInItsPlace) {
    renderFrame(frame);
    const Image image = shot();
    test::keepShot(image, "objects-in-a-frame");
    EXPECT_EQ(image.at(48, 80), cellColour(1));  // the character, standing in the plane 16 south
    EXPECT_EQ(image.at(48, 70), cellColour(1));
    EXPECT_EQ(image.at(112, 64), cellColour(2));   // the door's leaf, 64 south of its place
    EXPECT_EQ(image.at(176, 32), cellColour(3));   // the scenery on its footprint
    EXPECT_EQ(image.at(200, 140), cellColour(4));  // the vehicle, lifted 10
    EXPECT_EQ(image.at(120, 156), cellColour(5));  // the item, lifted 4
    EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
    EXPECT_EQ(device().renderState(RenderState::CullMode), rs::CullCcw);
    EXPECT_EQ(device().renderState(RenderState::StencilEnable), 0u);
    EXPECT_EQ(device().renderState(RenderState::ZWriteEnable), 1u);
}

}  // namespace
}  // namespace yeb
