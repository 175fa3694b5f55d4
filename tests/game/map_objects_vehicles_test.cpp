/*
 * Vehicles, scenery, map items, lights and wall blocks are written here as records of a given
 * format version, read back and compared. Much of the checking concerns older versions, where the
 * reader must convert units, supply defaults or leave gaps in the script list. Several tests reuse
 * one spec and one map for successive reads, so a change to a spec value also affects the reads
 * further down. Some rectangles are not stored but built from a position and other data.
 */
#include "map_testing.h"

namespace yeb {
namespace {

using namespace test;

TEST(MapVehicle, CurrentRecordAndItsBox) {
    MapFixture f;
    VehicleSpec plan;
    plan.scripts = taggedScripts<9>();
    plan.angle = 1.25f;
    plan.hp = 7;
    plan.gas = 3.0f;
    plan.maxGas = 9.0f;
    plan.x = 100.5f;
    plan.y = 51.5f;
    plan.vehicleType = refTo(VehicleTypeA);
    plan.nonExistent = 1;
    plan.keyItem = Sword;
    BufferWriter out;
    writeVehicleEntry(out, plan, {});
    f.read(readVehicle, f.map().vehicles, out, 100445, false);
    const Vehicle& v = f.map().vehicles[0];
    expectScriptsInPlace(v.scripts);
    EXPECT_EQ(v.angle, 1.25f);
    EXPECT_EQ(v.hp, 7);
    EXPECT_EQ(v.gas, 3.0f);
    EXPECT_EQ(v.maxGas, 9.0f);
    EXPECT_EQ(v.vehicleType, 0);
    EXPECT_EQ(v.nonExistent, 1);
    EXPECT_EQ(v.keyItem, 0);
    // A map file does not say who drives or which zone the vehicle is in, so both read as none.
    // The movement flag starts at 1.
    EXPECT_EQ(v.driver, -1);
    EXPECT_EQ(v.vehicleZone, -1);
    EXPECT_EQ(v.canMove, 1);

    // A type that is not in the table does not stop the read. The vehicle is kept with -2, which
    // differs from the -1 used for no reference.
    plan.vehicleType = refTo(Unknown);
    BufferWriter unknown;
    writeVehicleEntry(unknown, plan, {});
    f.read(readVehicle, f.map().vehicles, unknown, 100445, false);
    EXPECT_EQ(f.map().vehicles[0].vehicleType, -2);
}

// Up to 100376 fuel is multiplied by 100, so 0.5 and 0.3 read as 50 and 30, while 100377 keeps
// both as stored. At 100361 the maximum equals the fuel at 50 and the 0.3 is not used. The row
// without fuel gives 0 for both, whatever the spec holds.
TEST(MapVehicle, FuelOfOldFiles) {
    struct Case {
        std::int32_t version;
        std::uint8_t hasFuel;
        float gas;
        float maxGas;
        float readGas;
        float readMax;
    };
    for (const Case& c : {Case{100361, 1, 0.5f, 0.3f, 50.0f, 50.0f}, Case{100351, 0, 0.5f, 0.3f, 0.0f, 0.0f},
                          Case{100376, 1, 0.5f, 0.3f, 50.0f, 30.0f}, Case{100377, 1, 0.5f, 0.3f, 0.5f, 0.3f}}) {
        MapFixture f;
        VehicleSpec plan;
        plan.hasFuel = c.hasFuel;
        plan.gas = c.gas;
        plan.maxGas = c.maxGas;
        plan.vehicleType.index = 0;
        BufferWriter out;
        writeVehicleEntry(out, plan, {c.version});
        f.read(readVehicle, f.map().vehicles, out, c.version, false);
        // The tolerant comparison is used because 0.3 has no exact float form, so multiplying it
        // by 100 need not land exactly on 30.
        EXPECT_FLOAT_EQ(f.map().vehicles[0].gas, c.readGas) << c.version;
        EXPECT_FLOAT_EQ(f.map().vehicles[0].maxGas, c.readMax) << c.version;
        EXPECT_EQ(f.map().vehicles[0].keyItem, -1);
    }
}

// The gap has to stay at event 1. The scripts after it keep their own numbers, so event 2 still
// reads as 2 and does not slide down a slot.
TEST(MapVehicle, Version100379HasNoScriptForEventOne) {
    MapFixture f;
    VehicleSpec plan;
    plan.scripts = taggedScripts<9>();
    BufferWriter out;
    writeVehicleEntry(out, plan, {100379});
    f.read(readVehicle, f.map().vehicles, out, 100379, false);
    for (int event = 0; event < 9; ++event) {
        EXPECT_EQ(scriptEvent(f.map().vehicles[0].scripts[static_cast<std::size_t>(event)]), event == 1 ? -1 : event);
    }
}

TEST(MapVehicle, SavedState) {
    for (const std::int32_t version : {100445, 100413}) {
        MapFixture f;
        VehicleSpec plan;
        plan.driver = 2;
        plan.zone = 1;
        plan.canMove = 0;
        // The first two values become steer and throttle. They are signed, so this -1 is an actual
        // steering value and not a sign that nothing is set.
        plan.keyMoves = {-1, 1, 0};
        plan.extensionActive = 1;
        plan.wrecked = 1;
        plan.movedByScript = 1;
        BufferWriter out;
        writeVehicleEntry(out, plan, {version, true});
        f.read(readVehicle, f.map().vehicles, out, version, true);
        const Vehicle& v = f.map().vehicles[0];
        EXPECT_EQ(v.driver, 2);
        EXPECT_EQ(v.vehicleZone, 1);
        EXPECT_EQ(v.canMove, 0);
        EXPECT_EQ(v.steer, -1);
        EXPECT_EQ(v.throttle, 1);
        EXPECT_EQ(v.extensionActive, 1);
        EXPECT_EQ(v.wrecked, 1);
        // The flag is read from 100414 on. A save from 100413 gives 0 although the spec sets it.
        EXPECT_EQ(v.movedByScript, version >= 100414 ? 1 : 0);
    }
}

// The position 10, 20 is added to both corners of the type's own rectangle. The result 12, 24, 40,
// 80 therefore means that the type holds 2, 4, 30, 60. An unknown type has no rectangle to move,
// which leaves an empty one at the position. The last row finds the same type by index, as version
// 100354 stores it.
TEST(MapScenery, TheTypesRectangleMovesToThePosition) {
    struct Case {
        RefSpec type;
        std::int32_t version;
        std::int32_t read;
        Rect rect;
    };
    for (const Case& c :
         {Case{refTo(SceneryTypeA), 100445, 0, {12, 24, 40, 80}}, Case{refTo(Unknown), 100445, -2, {10, 20, 10, 20}},
          Case{RefSpec{0, {}}, 100354, 0, {12, 24, 40, 80}}}) {
        MapFixture f;
        BufferWriter out;
        writeSceneryEntry(out, ScenerySpec{c.type, 10, 20}, {c.version});
        f.read(readScenery, f.map().sceneries, out, c.version, false);
        EXPECT_EQ(f.map().sceneries[0].sceneryType, c.read);
        EXPECT_EQ(f.map().sceneries[0].rect, c.rect);
    }
}

TEST(MapItemEntry, CurrentRecordWithAmmunition) {
    MapFixture f;
    MapItemSpec plan;
    plan.x = 100;
    plan.y = 200;
    plan.flags = {1, 2, 3, 4};
    plan.shadow = 0;
    plan.shadowColor = 5;
    plan.look = LookA;
    plan.item = refTo(Gun);
    plan.count = 2;
    plan.ammunitionCount = 30;
    plan.respawn = 60000;
    plan.money = 25000;
    plan.experience = 12;
    BufferWriter out;
    writeMapItemEntry(out, plan, {});
    f.read(readMapItem, f.map().mapItems, out, 100445, false);
    const MapItem& m = f.map().mapItems[0];
    EXPECT_EQ(m.flipY, 1);
    EXPECT_EQ(m.flipX, 2);
    EXPECT_EQ(m.noDraw, 3);
    EXPECT_EQ(m.passable, 4);
    EXPECT_EQ(m.shadow, 0);
    EXPECT_EQ(m.shadowColor, 5);
    EXPECT_EQ(m.look, 0);
    // The box is centred on the position 100, 200 and reaches 16 to each side.
    EXPECT_EQ(m.rect, (Rect{84, 184, 116, 216}));
    EXPECT_EQ(m.items[0], (InventoryEntry{1, recordId(Gun), 0, 2}));
    // The gun's ammunition becomes a second inventory entry. The record gives only the amount of
    // 30, and which item it is follows from the gun.
    EXPECT_EQ(m.items[1], (InventoryEntry{2, recordId(Bullets), 0, 30}));
    EXPECT_EQ(m.respawnMs, 60000);
    EXPECT_EQ(m.money.scaled, 25000);
    EXPECT_EQ(m.experience, 12);

    // An item that fires nothing gives no second entry.
    plan.item = refTo(Sword);
    plan.look = Identifier{};
    BufferWriter sword;
    writeMapItemEntry(sword, plan, {});
    f.read(readMapItem, f.map().mapItems, sword, 100445, false);
    // The spec still asks for 30 rounds, but without an item to attach them to the amount is
    // dropped and the entry stays blank.
    EXPECT_EQ(f.map().mapItems[0].items[1], (InventoryEntry{-1, RecordId{}, 0, 0}));
    // With the sword and no look the box reaches 24 to each side instead of 16.
    EXPECT_EQ(f.map().mapItems[0].rect, (Rect{76, 176, 124, 224}));
}

// The spec differs from the defaults, so each row shows which values are replaced. A count of 0
// turns into 1 at 100307 and 100339 but stays 0 at 100369. Only the 100425 row returns the shadow,
// its colour and the respawn time as stored.
TEST(MapItemEntry, OldFilesGetTheirDefaults) {
    struct Case {
        std::int32_t version;
        std::uint8_t face;
        std::uint8_t shadow;
        std::int32_t shadowColor;
        std::int32_t respawnMs;
        std::int32_t count;
    };
    // Stored: face 0, shadow 0, shadow colour 5, respawn 3, count 0.
    for (const Case& c : {Case{100307, 1, 1, 0x22000000, 150000, 1}, Case{100369, 0, 1, 0x22000000, 150000, 0},
                          Case{100339, 0, 1, 0x22000000, 150000, 1}, Case{100425, 0, 0, 5, 3, 0}}) {
        MapFixture f;
        MapItemSpec plan;
        plan.shadowColor = 5;
        plan.respawn = 3;
        plan.count = 0;
        plan.item.index = 0;
        plan.look = LookA;
        BufferWriter out;
        writeMapItemEntry(out, plan, {c.version});
        f.read(readMapItem, f.map().mapItems, out, c.version, false);
        const MapItem& m = f.map().mapItems[0];
        EXPECT_EQ(m.face, c.face) << c.version;
        EXPECT_EQ(m.shadow, c.shadow) << c.version;
        EXPECT_EQ(m.shadowColor, c.shadowColor) << c.version;
        EXPECT_EQ(m.respawnMs, c.respawnMs) << c.version;
        EXPECT_EQ(m.items[0].count, c.count) << c.version;
        // LookA is in the spec for all rows, but only versions from 100422 on return it. The
        // others read as no look.
        EXPECT_EQ(m.look, c.version >= 100422 ? 0 : -1) << c.version;
    }
}

TEST(MapItemEntry, CurrencyCountsAndSavedState) {
    MapFixture f;
    MapItemSpec plan;
    plan.item.index = 0;
    // Rounding halves upwards would give 3, so this amount tells the two ways of rounding apart.
    plan.currencyCount = 25000;  // 2.5 rounds to 2
    BufferWriter out;
    writeMapItemEntry(out, plan, {100306});
    f.read(readMapItem, f.map().mapItems, out, 100306, false);
    EXPECT_EQ(f.map().mapItems[0].items[0].count, 2);

    // The respawn counter survives in both saves. The look clock does not: at 100421 it reads as 1
    // although the spec holds 7.
    for (const auto& [version, clock] : {std::pair{100421, 1}, std::pair{100445, 7}}) {
        MapItemSpec saved;
        saved.respawnCounter = 900;
        saved.lookClock = 7;
        BufferWriter bytes;
        writeMapItemEntry(bytes, saved, {version, true});
        f.read(readMapItem, f.map().mapItems, bytes, version, true);
        EXPECT_EQ(f.map().mapItems[0].respawnCounter, 900);
        EXPECT_EQ(f.map().mapItems[0].lookClock, clock) << version;
    }
}

TEST(MapLight, CurrentAndOldRecords) {
    MapFixture f;
    LightSpec plan;
    plan.name = u"Torch";
    plan.on = 0;
    plan.x = 1.5f;
    plan.y = 2.5f;
    plan.z = 40.0f;
    plan.angleA = 90.0f;
    plan.angleB = 1.0f;
    plan.falloff = 0.25f;
    plan.colour = {10, 20, 30, 1};
    // A value this far into the pattern shows that the reader copies at least up to entry 127 and
    // does not stop after the first few.
    plan.pattern[127] = 9;
    plan.periodMs = 700;
    BufferWriter out;
    writeLightEntry(out, plan, {});
    f.map().lights.resize(1);
    f.read(readLight, f.map().lights, out, 100445, false);
    const Light& l = f.map().lights[0];
    EXPECT_EQ(l.name, u"Torch");
    EXPECT_EQ(l.on, 0);
    EXPECT_EQ(l.z, 40.0f);
    EXPECT_EQ(l.angleStart, 90.0f);
    EXPECT_EQ(l.falloff, 0.25f);
    EXPECT_EQ(l.blue, 30);
    EXPECT_EQ(l.subtractive, 1);
    EXPECT_EQ(l.flickerPattern[127], 9);
    EXPECT_EQ(l.flickerPeriodMs, 700);
    EXPECT_EQ(l.brightness, 1.0f);

    // The same 90 is now taken as degrees and turned into radians, a quarter turn of 1.5707964.
    // The current version above returns the 90 unchanged.
    BufferWriter degrees;
    writeLightEntry(degrees, plan, {100436});
    f.read(readLight, f.map().lights, degrees, 100436, false);
    EXPECT_EQ(f.map().lights[0].angleStart, 1.5707964f);

    // Whole numbers are used because the oldest layout is about to be written. Much of the spec
    // must then be ignored: the light reads as on despite the 0, its height is 64 and not 40, and
    // its name is "0", the same as its position in the list.
    plan.x = 64.0f;
    plan.y = 96.0f;
    BufferWriter old;
    writeLightEntry(old, plan, {100351});
    f.read(readLight, f.map().lights, old, 100351, false);
    const Light& o = f.map().lights[0];
    EXPECT_EQ(o.name, u"0");
    EXPECT_EQ(o.on, 1);
    EXPECT_EQ(o.x, 64.0f);
    EXPECT_EQ(o.z, 64.0f);
    EXPECT_EQ(o.flickerPattern[0], 255);
    EXPECT_EQ(o.flickerPeriodMs, 2000);
}

TEST(MapWallBlock, ReadsTheBlockAndItsCell) {
    MapFixture f;
    BufferWriter out;
    // The last two of the four inner numbers are the column and row of the top, so they must read
    // as 3 and 4. The block's rectangle is its corner plus 32 each way.
    writeWallBlockEntry(out, WallBlockSpec{64, 32, {1, 2, 3, 4}, 1, 3, 1}, {});
    f.read(readWallBlock, f.map().wallBlocks, out, 100445, false);
    const WallBlock& w = f.map().wallBlocks[0];
    EXPECT_EQ(w.rect, (Rect{64, 32, 96, 64}));
    EXPECT_EQ(w.topColumn, 3);
    EXPECT_EQ(w.topRow, 4);
    EXPECT_EQ(w.doorBelow, 1);
    EXPECT_EQ(w.height, 3);
    EXPECT_EQ(w.drawnHeight, 1);
}

}  // namespace
}  // namespace yeb
