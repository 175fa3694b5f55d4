// Overlays over the local player's map: a marker where Action would start a script, fading health dials over
// hurt objects, damage numbers brightening as they rise. Each case states what it changes from a scene where a
// living character with an Action script stands in the controlled character's probe.
#include <gtest/gtest.h>

#include <functional>

#include "look_fixture.h"
#include "render/font_fixture.h"
#include "render/frame/object_steps.h"
#include "render/objects/overlays.h"

namespace yeb {
namespace {

namespace colours = test::colours;
using test::cellColour;
using test::findColour;

// Marker cells of the 8 x 8 system picture, counted row by row.
constexpr int LivingCell = 14, DeadCell = 22, VehicleCell = 15;

// The one default line is enough for a slot to count as holding a script; a plain Script{} counts
// as none, which is how a case takes a script away again.
Script someScript() {
    Script s;
    s.lines.emplace_back();
    return s;
}

// buildScene lays out the scene, a case changes it, screenFormat readies the camera and device,
// and drawOverlays is then judged by the draw calls it adds and the pixels it leaves. The picture
// of numbered cells is loaded once in the constructor, since buildScene replaces state but only
// parts of data.
class Overlays : public test::LookFixture {
  protected:
    Overlays() {
        data.textures.systemTextures[0] = texture(test::numberedCells(8, 8, 32));
        buildScene();
    }
    // The controlled character with, 40 pixels east in its probe, a living character with an Action script;
    // a vehicle type of 40 x 20.
    void buildScene() {
        // Starting from a fresh GameState drops the characters, vehicles and turrets an earlier
        // case added, so it must come before the player and the map are put in.
        state = GameState{};
        state.players.emplace_back().mapIndex = 0;
        // All three overlays are switched on again at every rebuild, so a test that wants one off
        // must switch it off after calling buildScene. A nonzero value such as -1 means on.
        data.display.showMarkers = data.display.showDials = data.display.showNumbers = -1;
        // data outlives the state reset, so the types are cleared to keep index 0 the 40 x 20 one.
        data.vehicleTypes.clear();
        VehicleType& type = data.vehicleTypes.emplace_back();
        type.width = 40;
        type.height = 20;
        type.outline = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
        Map& map = addWorldMap(4, 3);
        Player& p = state.players[0];
        p.party.emplace_back().character = 0;
        p.controlledMember = 0;
        // The probe overlaps the other character's box by only two columns, 48 to 50, while the
        // controlled character's own box ends at 30 and stays clear of it. Moving either rectangle
        // changes which of them earns the marker.
        p.probeRect = makeRect(30, 70, 50, 90);
        Character& c = map.characters.emplace_back();  // the controlled character; markers show at (36, 8)
        c.x = 20.0f;
        c.y = 88.0f;
        c.collisionBox = makeRect(10, 78, 30, 98);
        Character& other = map.characters.emplace_back();
        other.x = 60.0f;
        other.y = 88.0f;
        other.collisionBox = makeRect(48, 78, 68, 98);
        other.scripts[0] = someScript();
        screenFormat();
    }
    // Call it after the last change to the scene and before drawing. The format is set both in
    // graphics and on the device so that the two agree when the overlays are drawn.
    void screenFormat() {
        cameraOn(0);
        graphics.vertexFormat = ScreenVertexFormat;
        device().setVertexShader(ScreenVertexFormat);
    }
    Map& map() { return state.maps[0]; }
    Character& controlled() { return map().characters[0]; }
    Character& other() { return map().characters[1]; }
    // The type's outline is laid centred on the position: 60 - 20 = 40 and 88 - 10 = 78 give its
    // north-west corner. The probe spans columns 30 to 50, so the outline's west edge at 40 runs
    // through it.
    Vehicle& addVehicle(float z) {
        Vehicle& v = map().vehicles.emplace_back();
        v.vehicleType = 0;
        v.x = 60.0f;  // its outline from (40, 78) to (80, 98), crossing the probe's edge
        v.y = 88.0f;
        v.z = z;
        v.scripts[0] = someScript();
        return v;
    }
};

// A marker stands over the controlled character, not over what it would act on, so every marked
// case expects the same place and only the cell tells what was found. The draw count catches what
// pixels can't: a second marker on top of the first, or one drawn where none belongs.
TEST_F(Overlays, MarkersShowWhereActionWouldStartAScript) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int cell;  // -1: no marker
        std::uint64_t draws;
    };
    // The changes are stored as functions because each must run on a freshly built scene, not
    // while the table is being made.
    const Case cases[] = {
        {"living character in the probe", [] {}, LivingCell, 1},
        {"meeting the controlled character's box only",
         [this] {
             state.players[0].probeRect = makeRect(0, 0, 1, 1);
             // Widened from 30 to 50, the box now reaches the other character's box at 48, while
             // the probe is parked in the corner where it meets nothing.
             controlled().collisionBox = makeRect(10, 78, 50, 98);
         },
         LivingCell, 1},
        {"meeting nothing", [this] { state.players[0].probeRect = makeRect(0, 0, 1, 1); }, -1, 0},
        {"in the probe and the far probe: drawn twice",
         [this] {
             // The far probe also meets the box that spans columns 48 to 68. Both markers land on
             // the same pixels, so only the count of 2 shows that each probe is asked separately.
             state.players[0].farProbeRect = makeRect(50, 80, 70, 90);
             state.players[0].farProbeValid = -1;
         },
         LivingCell, 2},
        {"far probe not valid", [this] { state.players[0].farProbeRect = makeRect(50, 80, 70, 90); }, LivingCell, 1},
        {"hidden still marked", [this] { other().noDraw = 1; }, LivingCell, 1},
        {"dead with a script for the dead",
         [this] {
             // State 3 is dead, and the dead are asked for script 4 where the living are asked for
             // script 0. The two cases below that have only the other slot filled show that
             // neither stands in for the other.
             other().state = 3;
             other().scripts[4] = someScript();
         },
         DeadCell, 1},
        {"dead in a vehicle with a script for the dead",
         [this] {
             other().state = 3;
             // Riding takes the marker from a living character, as a later case shows, but not
             // from a dead one.
             other().vehicleIndex = 0;
             other().scripts[4] = someScript();
         },
         DeadCell, 1},
        {"dead with only the living script", [this] { other().state = 3; }, -1, 0},
        {"living with only the dead script",
         [this] {
             other().scripts[0] = Script{};
             other().scripts[4] = someScript();
         },
         -1, 0},
        {"living in a vehicle", [this] { other().vehicleIndex = 0; }, -1, 0},
        {"out of collisions", [this] { other().noRect = 1; }, -1, 0},
        {"retired", [this] { other().nonExistent = 1; }, -1, 0},
        {"controller riding", [this] { controlled().vehicleIndex = 0; }, -1, 0},
        {"controller dead", [this] { controlled().state = 3; }, -1, 0},
        {"controller out of collisions", [this] { controlled().noRect = 1; }, -1, 0},
        {"markers switched off", [this] { data.display.showMarkers = 0; }, -1, 0},
        {"no controlled member", [this] { state.players[0].controlledMember = -1; }, -1, 0},
        {"controlled member names no character", [this] { state.players[0].party[0].character = 9; }, -1, 0},
        {"player on another map", [this] { state.players[0].mapIndex = 1; }, -1, 0},
        {"vehicle 54 above",
         [this] {
             // The other character is retired in the vehicle and turret cases, so that a marker
             // can come only from the object under test.
             other().nonExistent = 1;
             addVehicle(54.0f);
         },
         VehicleCell, 1},
        {"vehicle 54 below",
         [this] {
             // The height difference counts in both directions, and 54 itself is still within
             // reach; 54.5 in the next case is not.
             other().nonExistent = 1;
             addVehicle(-54.0f);
         },
         VehicleCell, 1},
        {"vehicle 54.5 above",
         [this] {
             other().nonExistent = 1;
             addVehicle(54.5f);
         },
         -1, 0},
        {"vehicle wrecked",
         [this] {
             other().nonExistent = 1;
             addVehicle(0.0f).wrecked = 1;
         },
         -1, 0},
        {"vehicle without a type",
         [this] {
             other().nonExistent = 1;
             addVehicle(0.0f).vehicleType = -1;
         },
         -1, 0},
        {"probe wholly inside the vehicle's outline",
         [this] {
             other().nonExistent = 1;
             addVehicle(0.0f);
             // The probe, 50 to 60 by 82 to 92, lies within the outline, 40 to 80 by 78 to 98,
             // without touching an edge. A vehicle is met where its outline crosses the probe, so
             // containment alone gives no marker.
             state.players[0].probeRect = makeRect(50, 82, 60, 92);
             controlled().collisionBox = makeRect(0, 0, 1, 1);
         },
         -1, 0},
        {"turret in the probe",
         [this] {
             other().nonExistent = 1;
             // The turret's rectangle overlaps the probe from (40, 80) to (50, 90). It is asked
             // for script 0 yet shows the same cell as the dead, and being hidden doesn't matter.
             Turret& turret = map().turrets.emplace_back();
             turret.rect = makeRect(40, 80, 60, 100);
             turret.scripts[0] = someScript();
             turret.noDraw = 1;
         },
         DeadCell, 1},
        {"the turret the controller mans",
         [this] {
             other().nonExistent = 1;
             Turret& turret = map().turrets.emplace_back();
             turret.rect = makeRect(40, 80, 60, 100);
             turret.scripts[0] = someScript();
             // Same overlap and script as the case before, but the controller mans this turret,
             // and that alone removes the marker.
             controlled().turretIndex = 0;
         },
         -1, 0},
    };
    for (const Case& c : cases) {
        buildScene();
        c.change();
        screenFormat();
        // The counter runs on across cases, so only the difference around drawOverlays belongs to
        // this one.
        const std::uint64_t before = device().primitiveCalls();
        drawOverlays(frame, 0);
        const Image image = shot();
        EXPECT_EQ(device().primitiveCalls() - before, c.draws) << c.name;
        // A case without a marker needs no search, since its expected count of 0 draws already
        // rules one out.
        if (c.cell >= 0) {
            const test::Found f = findColour(image, cellColour(c.cell));
            EXPECT_EQ(f.left, 36) << c.name;
            EXPECT_EQ(f.top, 8) << c.name;
            EXPECT_EQ(f.count, 32 * 32) << c.name;
        }
    }
}

// A dial shows over a hurt character while the alpha test lets its fading alpha through: 32 or more.
TEST_F(Overlays, DialsFadeWithTheHurtTimeAndNeverShowOverTheController) {
    data.display.showMarkers = 0;
    struct Case {
        std::int32_t hurtTimer;
        std::uint32_t alpha;
        bool shows;
    };
    // The alphas fit 127 * timer / 2500 rounded to nearest: 621 gives 31.55 and so 32, the lowest
    // that shows, while 620 gives 31.496 and so 31, which the alpha test drops.
    const Case cases[] = {{2500, 0x7F, true}, {621, 32, true}, {620, 31, false}, {5, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(hurtDialColours(c.hurtTimer).filledRimColour >> 24, c.alpha) << c.hurtTimer;
        buildScene();
        // buildScene has switched the markers on again. One would cover columns 36 to 67 and rows
        // 8 to 39, and so light the pixel at (60, 24) that stands for the dial.
        data.display.showMarkers = 0;
        other().stats = {{8, 8}};
        other().hurtTimer = c.hurtTimer;
        controlled().stats = {{8, 8}};
        controlled().hurtTimer = 2500;  // its own dial is never drawn
        screenFormat();
        drawOverlays(frame, 0);
        const Image image = shot();
        if (c.hurtTimer == 2500) saveShot("overlay-dial");
        EXPECT_EQ(image.at(60, 24) != colours::Black, c.shows) << c.hurtTimer;  // 64 above the character
        EXPECT_EQ(image.at(20, 24), colours::Black) << c.hurtTimer;
    }
}

// Markers stay on here: the typed vehicle may earn one, but it ends at column 67 and can't reach
// the pixels read in column 80.
TEST_F(Overlays, VehicleDialsStandOverTheirLiftAndTypelessVehiclesGetNone) {
    for (std::int32_t type : {0, -1}) {
        buildScene();
        other().nonExistent = 1;
        Vehicle& v = addVehicle(20.0f);
        v.vehicleType = type;
        v.hp = v.maxHp = 8;
        v.hurtTimer = 2500;
        screenFormat();
        drawOverlays(frame, 0);
        // Centred at the type's half width east and 16 above its lifted position: (80, 52).
        EXPECT_EQ(shot().at(80, 52) != colours::Black, type == 0) << type;
        // A pixel 28 rows under the dial's centre stays black, so what was seen above is a dial at
        // the lifted height and not something spread down the column.
        EXPECT_EQ(shot().at(80, 80), colours::Black) << type;
    }
}

// Numbers brighten with their height (v = twice it, rounded), red for damage and blue for healing, drawn in
// font 1 when there are two fonts and font 0 when there is one.
TEST_F(Overlays, DamageNumbersRiseAndBrightenInTheirColours) {
    struct Case {
        const char* name;
        float height;
        std::int32_t value;
        std::size_t fonts;
        std::uint32_t top, bottom;
        int width;  // of the whole text
    };
    // For the height 31.25, v is 62.5 rounded to the even 62, or 0x3E. Added to each channel, it
    // turns 0x7F into 0xBD, 0x44 into 0x82 and 0 into 0x3E.
    const Case cases[] = {
        {"damage on the ground", 0.0f, 25, 2, 0x7F4444, 0x7F0000, 8},
        {"damage high up: v 62", 31.25f, 25, 2, 0xBD8282, 0xBD3E3E, 8},
        {"healing: the value without its sign", 0.0f, -25, 2, 0x00447F, 0x00007F, 8},
        {"a hit of 0", 0.0f, 0, 2, 0x7F4444, 0x7F0000, 4},
        {"one font", 0.0f, 25, 1, 0x7F4444, 0x7F0000, 16},
        {"the controller's own", 0.0f, 7, 2, 0x7F4444, 0x7F0000, 4},
    };
    for (const Case& c : cases) {
        buildScene();
        data.display.showMarkers = 0;
        data.glyphTables.clear();
        // Font 0 has glyphs 8 wide and font 1 glyphs 4 wide, so the measured width tells which was
        // used: two digits take 8 pixels in font 1 and 16 in font 0. The order of the two pushes
        // sets their indices.
        data.glyphTables.push_back(test::makeTestFont(&device(), [](int) { return test::GlyphLook{8.0f}; }).glyphs);
        if (c.fonts > 1) {
            data.glyphTables.push_back(test::makeTestFont(&device(), [](int) { return test::GlyphLook{4.0f}; }).glyphs);
        }
        // The value 7 doubles as the sign to hurt the controlled character, so no other case may
        // use it. Unlike dials, numbers do show over the controller.
        Character& hit = c.value == 7 ? controlled() : other();
        hit.damageNumberTimer = 1000;
        hit.damageNumberHeight = c.height;
        hit.damageNumberValue = c.value;
        screenFormat();
        drawOverlays(frame, 0);
        const Image image = shot();
        if (c.height > 0.0f) saveShot("overlay-number-high");
        // The text's box: its columns and rows that are not black.
        test::Found box;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.at(x, y) != colours::Black) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
        const int centre = static_cast<int>(hit.x);
        // Centres are compared doubled, which keeps them whole for even widths: 8 columns from 56
        // up to 64 give 56 + 64 = 120, twice 60.
        EXPECT_EQ(box.centreX2(), 2 * centre) << c.name;
        EXPECT_EQ(box.width(), c.width) << c.name;
        // Both characters stand at y 88, and the number's top edge rises by its height: 88 - 31.25
        // = 56.75 lands on row 57.
        EXPECT_EQ(box.top, static_cast<int>(std::nearbyint(88.0f - c.height))) << c.name;
        // The top row is already shaded a little toward the bottom colour, hence the wide
        // tolerance of 12 in each channel. Alpha is left out.
        const auto near = [](std::uint32_t a, std::uint32_t b) {
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 12)
                    return false;
            return true;
        };
        // The glyphs shade from the top colour toward the bottom one: every channel of the lowest row lies
        // between the two.
        const auto between = [](std::uint32_t p, std::uint32_t top, std::uint32_t bottom) {
            for (int shift : {0, 8, 16}) {
                const int v = static_cast<int>((p >> shift) & 255), a = static_cast<int>((top >> shift) & 255),
                          b = static_cast<int>((bottom >> shift) & 255);
                // Either end may be the brighter one, so the range is ordered first, then widened
                // by 2 for rounding.
                if (v < std::min(a, b) - 2 || v > std::max(a, b) + 2) return false;
            }
            return true;
        };
        EXPECT_TRUE(near(image.at(centre, box.top), c.top)) << c.name << std::hex << " " << image.at(centre, box.top);
        EXPECT_TRUE(between(image.at(centre, box.bottom), c.top, c.bottom))
            << c.name << std::hex << " " << image.at(centre, box.bottom);
    }
}

// The living character in the probe still earns its marker, so exactly one draw shows that the
// missing font skips the number without stopping the other overlays.
TEST_F(Overlays, NumbersWithoutAFontAreSkipped) {
    data.glyphTables.clear();
    other().damageNumberTimer = 1000;
    screenFormat();
    const std::uint64_t before = device().primitiveCalls();
    drawOverlays(frame, 0);
    EXPECT_EQ(device().primitiveCalls() - before, 1u);  // the marker only
}

}  // namespace
}  // namespace yeb
