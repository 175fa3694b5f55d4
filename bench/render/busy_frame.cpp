// One busy frame of the bench map: 200 characters of eight pieces, each wearing an item and holding a gun,
// 100 dynamic objects, 50 doors, 30 vehicles with spinning rotors, 200 items lying about and every shadow.
// Reports the OpenGL draw calls against the quads the layers submit, and the frame time against the same
// number of quads handed over as one vertex array with one texture in one draw call.
#include "base/quaternion.h"
#include "frame_scene.h"

namespace yeb::bench {
namespace {

constexpr int Characters = 200, Objects = 100, Doors = 50, Vehicles = 30, Items = 200;
constexpr std::array PieceSlots{BodyPiece,  FacePiece,  HairPiece, ShoesPiece,
                                PantsPiece, ShirtPiece, ArmsPiece, SleevesPiece};

struct BusyScene : FrameScene {
    BusyScene() {
        GraphicsDevice& d = *graphics.device;
        std::mt19937 random(7);
        const auto anywhere = [&random](int size) {
            return static_cast<float>(random() % static_cast<unsigned>(size));
        };
        data.display.showShadows = -1;
        Map& map = state.maps[0];
        map.ambientColour = static_cast<std::int32_t>(0xFFC0C0C0u);
        Light& light = map.lights.emplace_back();
        light.on = 1;
        light.x = 640;
        light.y = 480;
        light.radius = 400;
        light.angleEnd = 6.2831855f;
        light.red = light.green = light.blue = 200;

        // Pieces of 32 x 64 in strips of eight frames, each pose its own picture.
        for (int slot : PieceSlots) {
            CharacterPiece piece;
            for (PieceDirection& direction : piece.directions) {
                for (PieceFrame& pose : direction.frames) {
                    pose.texture =
                        d.createTexture(patterned(0xFF806040u + static_cast<std::uint32_t>(slot) * 0x101010u));
                    pose.sliceWidth = 32;
                    pose.sliceHeight = 64;
                    for (FramePoint& hand : pose.points) hand = {20, 36, 0.5f};
                }
            }
            data.characterPieces[static_cast<std::size_t>(slot)].push_back(std::move(piece));
        }
        data.equipmentAreas.resize(3);
        ItemType gun;
        gun.weaponKind = 1;
        ItemType coat;
        coat.kind = 3;
        coat.bodyPieces.resize(1);
        coat.bodyPieces[0].pieceIndex[ShirtPiece] = 0;
        coat.pieceColours.fill(-1);
        data.itemTypes = {gun, coat};
        data.textures.weaponHoldTextures = {d.createTexture(patterned(0xFF404040u)), {}};
        data.textures.largeItemTextures = {d.createTexture(patterned(0xFFC08040u))};
        data.textures.systemTextures = {d.createTexture(patterned(0xFFFFFFFFu)),
                                        d.createTexture(patterned(0xFFE0E000u))};
        for (int i = 0; i < Characters; ++i) {
            Character& c = map.characters.emplace_back();
            c.x = anywhere(Width);
            c.y = anywhere(Height);
            c.direction = static_cast<std::int32_t>(random() % 8);
            c.walkFrame = static_cast<std::int32_t>(random() % 8);
            for (int slot : PieceSlots) c.pieces[static_cast<std::size_t>(slot)] = 0;
            c.pieceColors.fill(-1);
            c.equipment.resize(3);
            c.equipment[0].itemType = 0;
            c.equipment[2].itemType = 1;
            c.shadow = 1;
            c.shadowColor = static_cast<std::int32_t>(0x80000000u);
        }

        DynamicObjectType& look = data.dynamicObjectTypes.emplace_back();
        DynamicObjectFrame& sprite = look.frames.emplace_back();
        sprite.texture = d.createTexture(patterned(0xFF40C0C0u));
        sprite.width = sprite.height = 32;
        sprite.columns = sprite.rows = 2;
        sprite.cells = 4;
        sprite.cellMs = 100;
        for (int key = 0; key < 2; ++key) {
            AnimationStep step;
            step.x = 8 * key;
            step.colour = -1;
            step.scale = 1.0f;
            step.orientation = identityQuaternion();
            look.expandedFrames.push_back({{step}});
        }
        look.frameMs = 250;
        look.boundsLeft = look.boundsTop = -24.0f;
        look.boundsRight = look.boundsBottom = 24.0f;
        for (int i = 0; i < Objects; ++i) {
            DynamicObject& o = map.dynamicObjects.emplace_back();
            o.look = 0;
            o.x = anywhere(Width);
            o.y = anywhere(Height);
            o.animationTime = static_cast<std::int32_t>(random() % 1000);
            o.color = -1;
            o.shadow = 1;
            o.shadowColor = static_cast<std::int32_t>(0x80000000u);
        }

        DoorType& doorType = data.doorTypes.emplace_back();
        doorType.shadowTexture = d.createTexture(patterned(0xFF202020u));
        doorType.bodyTexture = d.createTexture(patterned(0xFF8080FFu));
        doorType.overlayTexture = d.createTexture(patterned(0xFFFFFFFFu));
        for (int i = 0; i < Doors; ++i) {
            Door& door = map.doors.emplace_back();
            door.doorType = 0;
            door.x = anywhere(Width);
            door.y = anywhere(Height);
            door.openStyle = static_cast<std::uint8_t>(random() % 21);
            door.openAmount = 0.5f;
            door.color = -1;
            door.shadow = 1;
            door.shadowColor = static_cast<std::int32_t>(0x80000000u);
        }

        VehicleType& helicopter = data.vehicleTypes.emplace_back();
        helicopter.shadowTexture = d.createTexture(patterned(0xFF202020u));
        helicopter.bodyTexture = d.createTexture(patterned(0xFF60A060u));
        helicopter.overlayTexture = d.createTexture(patterned(0xFFFFFFFFu));
        helicopter.extensionTexture = d.createTexture(patterned(0xFF303030u));
        helicopter.width = 96;
        helicopter.height = 64;
        helicopter.textureU = helicopter.textureV = 1.0f;
        helicopter.extensionKind = 2;
        helicopter.extensionPivotX = 48;
        helicopter.extensionPivotY = 32;
        helicopter.extensionWidth = helicopter.extensionHeight = 128;
        for (int i = 0; i < Vehicles; ++i) {
            Vehicle& v = map.vehicles.emplace_back();
            v.vehicleType = 0;
            v.x = anywhere(Width);
            v.y = anywhere(Height);
            v.angle = anywhere(628) / 100.0f;
            v.driver = 0;
            v.color = -1;
            v.shadow = 1;
            v.shadowColor = static_cast<std::int32_t>(0x80000000u);
        }

        for (int i = 0; i < Items; ++i) {
            MapItem& item = map.mapItems.emplace_back();
            item.x = static_cast<std::int32_t>(anywhere(Width));
            item.y = static_cast<std::int32_t>(anywhere(Height));
            item.items[0].itemType = static_cast<std::int32_t>(random() % 2);
            item.money.scaled = i % 3 == 0 ? 10000 : 0;
            item.experience = i % 5 == 0 ? 10 : 0;
            item.color = -1;
            item.shadow = 1;
            item.shadowColor = static_cast<std::int32_t>(0x80000000u);
        }
        view.frameElapsedMs = 16;
        countQuads();
    }
};

FrameScene& scene() {
    static BusyScene instance;
    return instance;
}

void BM_BusyFrame(benchmark::State& state) {
    timeFrames(state, scene());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace yeb::bench
