// One busy frame of the bench map: 200 characters of eight pieces, each wearing an item and holding a gun,
// 100 dynamic objects, 50 doors, 30 vehicles with spinning rotors, 200 items lying about, every shadow,
// 200 clouds and 400 rain drops (or as many as the program's caps let the map hold, if fewer), and a hud of ten
// fields (texts, icon rows, gauges and a look meter). Reports the OpenGL draw calls against the quads the layers
// submit, and the frame time against the frame's own recorded triangles handed over as one vertex array with one
// texture in one draw call.
#include <algorithm>

#include "base/quaternion.h"
#include "bench/run_length.h"
#include "frame_scene.h"
#include "render/objects/weather.h"
#include "weather_caps.h"

namespace yeb::bench {
namespace {

constexpr int Characters = 200, Objects = 100, Doors = 50, Vehicles = 30, Items = 200;
// A wish, not a promise: addWeather lowers each count to the program's cap before it works out a
// density.
constexpr WeatherCounts WantedWeather{.clouds = 200, .drops = 400};
// The slot value serves as index into the piece lists and into each character's pieces, and also
// shifts the piece's colour.
constexpr std::array PieceSlots{BodyPiece,  FacePiece,  HairPiece, ShoesPiece,
                                PantsPiece, ShirtPiece, ArmsPiece, SleevesPiece};

// The base constructor has already made the device, the tile sets, map 0 and the font, so this one
// only adds to them. Records are named by index, so the order in which types are added decides
// what the numbers below mean.
struct BusyScene : FrameScene {
    BusyScene() {
        GraphicsDevice& d = *graphics.device;
        // A fixed seed gives the same scene on every run, so timings can be compared. All
        // placements share this one sequence: an extra draw anywhere shifts everything placed
        // after it.
        std::mt19937 random(7);
        // A whole number from 0 to size - 1, as a float; size must be above 0, or the remainder
        // divides by zero.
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
            // A sheet is 256 pixels wide, so slices of 32 give the eight frames. Poses of one slot
            // look alike but each owns a texture.
            CharacterPiece piece;
            for (PieceDirection& direction : piece.directions) {
                for (PieceFrame& pose : direction.frames) {
                    // Adds 16 per slot to each of the three low bytes: slot 1 gives 0xFF907050.
                    // From slot 8 on, 0x80 + 0x80 would carry into the top byte.
                    pose.texture =
                        d.createTexture(patterned(0xFF806040u + static_cast<std::uint32_t>(slot) * 0x101010u));
                    pose.sliceWidth = 32;
                    pose.sliceHeight = 64;
                    for (FramePoint& hand : pose.points) hand = {20, 36, 0.5f};
                }
            }
            // Becomes piece 0 of its slot, the number that the characters and the coat use below.
            data.characterPieces[static_cast<std::size_t>(slot)].push_back(std::move(piece));
        }
        // As many areas as each character has equipment entries; entries 0 and 2 are filled, entry
        // 1 keeps its default.
        data.equipmentAreas.resize(3);
        ItemType gun;
        gun.weaponKind = 1;
        ItemType coat;
        coat.kind = 3;
        coat.bodyPieces.resize(1);
        coat.bodyPieces[0].pieceIndex[ShirtPiece] = 0;
        coat.pieceColours.fill(-1);
        // The order fixes the numbers: the gun is item type 0 and the coat 1, as the characters'
        // equipment and the items on the ground name them.
        data.itemTypes = {gun, coat};
        data.textures.weaponHoldTextures = {d.createTexture(patterned(0xFF404040u)), {}};
        data.textures.largeItemTextures = {d.createTexture(patterned(0xFFC08040u))};
        data.textures.systemTextures = {d.createTexture(patterned(0xFFFFFFFFu)),
                                        d.createTexture(patterned(0xFFE0E000u))};
        for (int i = 0; i < Characters; ++i) {
            Character& c = map.characters.emplace_back();
            // Width and Height are the size of the frame, so every position falls within the
            // picture, though things near an edge may be cut.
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

        // This is look 0, which the dynamic objects name. Finish with the reference here: addLook
        // later appends to the same list, which may move its records.
        DynamicObjectType& look = data.dynamicObjectTypes.emplace_back();
        DynamicObjectFrame& sprite = look.frames.emplace_back();
        sprite.texture = d.createTexture(patterned(0xFF40C0C0u));
        sprite.width = sprite.height = 32;
        sprite.columns = sprite.rows = 2;
        sprite.cells = 4;
        sprite.cellMs = 100;
        // Two keyframes that differ only in x, 0 and then 8, so that the sprite has a movement to
        // play.
        for (int key = 0; key < 2; ++key) {
            AnimationStep step;
            step.x = 8 * key;
            step.colour = -1;
            step.scale = 1.0f;
            step.orientation = identityQuaternion();
            look.expandedFrames.addKeyframe({step});
        }
        look.frameMs = 250;
        // Half of the 32-pixel sprite plus the 8 pixels of the second keyframe's shift: 16 + 8 =
        // 24, used on all four sides.
        look.boundsLeft = look.boundsTop = -24.0f;
        look.boundsRight = look.boundsBottom = 24.0f;
        for (int i = 0; i < Objects; ++i) {
            DynamicObject& o = map.dynamicObjects.emplace_back();
            o.look = 0;
            o.x = anywhere(Width);
            o.y = anywhere(Height);
            // Random start times put the objects at different points of their animation, instead
            // of all showing the same moment.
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
            // Styles 0 to 20 are mixed, and every door stands half open.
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
        // The pivot is the middle of the 96 x 64 body; the extension, 128 square, is larger than
        // the body.
        helicopter.extensionPivotX = 48;
        helicopter.extensionPivotY = 32;
        helicopter.extensionWidth = helicopter.extensionHeight = 128;
        for (int i = 0; i < Vehicles; ++i) {
            Vehicle& v = map.vehicles.emplace_back();
            v.vehicleType = 0;
            v.x = anywhere(Width);
            v.y = anywhere(Height);
            // Steps of a hundredth from 0.00 to 6.27 radians, just short of a full turn.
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
            // Of the 200 items, 67 carry money (every third) and 40 experience (every fifth); 14
            // of them carry both, such as items 0 and 15.
            item.money.scaled = i % 3 == 0 ? 10000 : 0;
            item.experience = i % 5 == 0 ? 10 : 0;
            item.color = -1;
            item.shadow = 1;
            item.shadowColor = static_cast<std::int32_t>(0x80000000u);
        }
        // The constructor's references into the maps and looks are finished with by now, as these
        // two calls append to both lists.
        addWeather(random);
        addHud();
        view.frameElapsedMs = 16;
        // Must come last: it draws the frame once and records its triangles as the baseline.
        // Anything added later would be drawn in the timed frame but be absent from the baseline,
        // and would skew the ratio.
        countQuads();
    }

    // The densities give exactly the wanted counts, within the program's caps, over the map's cells, placed as a
    // map load places them.
    void addWeather(std::mt19937& random) {
        Map& map = state.maps[0];
        const auto cells = static_cast<float>(Columns * Rows);
        // Braces evaluate from left to right, so the cloud looks become 1 and 2 after the objects'
        // look 0, and the rain look 3. The third cloud entry stays empty.
        map.cloudLooks = {addLook(0xFFE0E0F0u, 128, 64), addLook(0xFFC0C0D0u, 96, 48), NoRecord};
        map.rainLook = addLook(0xFFA0B0FFu, 4, 16);
        // Asked once the looks are set, since both the map and the look types are handed in.
        const WeatherCounts caps = weatherCaps(map, data.dynamicObjectTypes);
        // With no cap in the way this is 200 clouds and 400 drops; over 40 x 30 = 1200 cells the
        // densities are then about 0.167 and 0.333.
        asked = {std::min(WantedWeather.clouds, caps.clouds), std::min(WantedWeather.drops, caps.drops)};
        map.cloudDensity = static_cast<float>(asked.clouds) / cells;
        map.cloudSpeedMin = 0.01f;
        map.cloudSpeedMax = 0.03f;
        map.cloudAlphaMin = 60;
        map.cloudAlphaMax = 160;
        map.rainDensity = static_cast<float>(asked.drops) / cells;
        map.rainSpeedMin = 0.4f;
        map.rainSpeedMax = 0.6f;
        map.rainAlphaMin = 100;
        map.rainAlphaMax = 200;
        // The bound stays a little under 1 because a float distribution up to 1 can round to 1
        // itself.
        std::uniform_real_distribution<float> uniform(0.0f, 0.99999f);
        placeWeather(map, data.dynamicObjectTypes, [&] { return uniform(random); });
        // The map keeps the highest index, not the count, hence the + 1; an upper of -1 counts as
        // none.
        placed = {map.cloudParticlesUpper + 1, map.rainParticlesUpper + 1};
    }

    // The hud: an interface map over the world of ten fields of every kind, as a game's screen shows them.
    void addHud() {
        // Appended after the base scene's map, so the hud is map 1.
        Map& hud = state.maps.append();
        hud.name = u"hud";
        hud.isInterface = -1;
        hud.shown = 1;
        const std::int32_t icon = addLook(0xFFFF4040u, 16, 16);
        const auto number = [](double v) { return Variant::fromDouble(v); };
        // The returned reference points into hud.fields and holds only until the next add, so each
        // field is completed before another is begun.
        const auto add = [&hud](std::uint8_t kind, float x, float y, int width, int height) -> Field& {
            Field& f = hud.fields.emplace_back();
            f.kind = kind;
            f.x = x;
            f.y = y;
            f.width = width;
            f.height = height;
            f.color1 = static_cast<std::int32_t>(0xFFFFFFFFu);
            f.color2 = static_cast<std::int32_t>(0xFF404040u);
            return f;
        };
        for (const char* text : {"Silver: 125", "Ayla  Level 4", "Find the brass key"}) {
            // The size is read before add appends, so the three lines stand at y 16, 36 and 56.
            Field& f = add(TextField, 16.0f, 16.0f + 20.0f * static_cast<float>(hud.fields.size()), 0, 0);
            f.font = 0;
            f.value = Variant::fromString(u"text");
            // The glyphs are filled in directly, one per character, as no layout step runs here;
            // the three texts differ in their glyphs, not in their value.
            for (const char* c = text; *c != 0; ++c) f.glyphs.push_back(static_cast<std::uint8_t>(*c));
            f.lineCount = 1;
        }
        for (int row = 0; row < 2; ++row) {
            Field& f = add(IconRowField, 16.0f, 100.0f + 20.0f * static_cast<float>(row), 0, 0);
            f.fullLook = icon;
            // One fractional and one whole value out of 10, each with its own fill mode, so that
            // both modes 0 and 1 are drawn.
            f.value = number(row == 0 ? 3.5 : 7.0);
            f.maximum = number(10.0);
            f.fillMode = static_cast<std::uint8_t>(row);
        }
        // Keeps the default gauge style, while the bars below take style 1 and the needle style 2;
        // its end angle is a full turn, the needle's half a turn.
        Field& pie = add(GaugeField, 1200.0f, 80.0f, 96, 96);
        pie.alignX = pie.alignY = 1;
        pie.gaugeEnd = 6.2831855f;
        pie.value = number(2.0);
        pie.maximum = number(3.0);
        for (int bar = 0; bar < 2; ++bar) {
            Field& f = add(GaugeField, 900.0f, 900.0f + 24.0f * static_cast<float>(bar), 300, 16);
            f.gaugeStyle = 1;
            f.value = number(bar == 0 ? 40.0 : 75.0);
            f.maximum = number(100.0);
        }
        Field& needle = add(GaugeField, 1200.0f, 880.0f, 8, 64);
        needle.gaugeStyle = 2;
        needle.alignX = needle.alignY = 1;
        needle.gaugeEnd = 3.1415927f;
        needle.value = number(30.0);
        needle.maximum = number(100.0);
        // The tenth field, after three texts, two icon rows, the pie, two bars and the needle.
        Field& meter = add(LookMeterField, 640.0f, 920.0f, 256, 32);
        meter.fullLook = icon;
        meter.emptyLook = icon;
        meter.value = number(6.0);
        meter.maximum = number(10.0);
    }

    // asked is the wish after the caps, placed what the map really holds; the benchmark compares
    // the two before timing.
    WeatherCounts asked, placed;
};

// Built on the first call and kept, so that the repeated calls by which the library settles its
// iteration count reuse one scene, and its building is never timed.
BusyScene& scene() {
    static BusyScene instance;
    return instance;
}

void BM_BusyFrame(benchmark::State& state) {
    BusyScene& busy = scene();
    // The counts pass through float densities and back, so they may not return unchanged. A cap of
    // 0 passes here, as both sides are 0, and shows up as a zero proof instead.
    if (busy.placed.clouds != busy.asked.clouds || busy.placed.drops != busy.asked.drops) {
        state.SkipWithError("the weather placed other counts than its densities ask for");
        return;
    }
    timeFrames(state, busy, {{"clouds", busy.placed.clouds}, {"drops", busy.placed.drops}});
}
// The library's own time per iteration covers the frame and its baseline together; the frame alone
// is in the layers_ms counter.
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(minTime(3.0));

}  // namespace
}  // namespace yeb::bench
