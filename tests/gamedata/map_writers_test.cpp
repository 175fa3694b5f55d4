// The saved form of every map list entry: what the runtime writes is, byte for byte, what the layout says,
// so a saved entry reads back as it was.
#include "data/game/map_character.h"
#include "map_testing.h"

namespace yeb {
namespace {

using namespace test;

using ListWriter = void (*)(Maps&, std::int32_t, ByteBuffer&, std::int32_t, bool, const MapContext&);

// Reads the saved bytes into entry 0 of the list and writes the entry back.
template <class List>
void expectWrittenBack(MapFixture& f, ListReader reader, ListWriter writer, List& list, const BufferWriter& saved) {
    // The version and the flag here must agree with the MapFormat the saved bytes were built with;
    // otherwise the reader would expect a different layout.
    f.read(reader, list, saved, 100445, true);
    ByteBuffer written;
    writer(f.maps, 0, written, 0, true, f.context);
    // The expected bytes come from the test's own entry writer, not from the runtime one. A
    // mistake made alike in the runtime reader and writer, such as two swapped fields, therefore
    // still shows.
    EXPECT_EQ(written.bytes(), saved.data());
}

// Each block sets fields to recognisable values, lays the entry out with the test writer and sends
// it through the runtime reader and writer. The blocks share one fixture, but each works on its
// own list, so they do not depend on one another's entries.
TEST(MapWriters, EveryEntryIsWrittenInItsSavedLayout) {
    MapFixture f;
    const MapFormat saved{100445, true};
    {
        DynamicObjectSpec spec;
        // The identifier has to come back unchanged whether or not reading turns the reference
        // into a table index.
        spec.look = refTo(Unknown);
        // The template argument sizes the script array and differs by entry kind: 8 here, 10 for a
        // door, 12 for a zone, 2 for a field.
        spec.scripts = taggedScripts<8>();
        spec.x = 3.5f;
        spec.placement = 2;
        spec.anchor = 9;
        BufferWriter out;
        writeDynamicObjectEntry(out, spec, saved);
        expectWrittenBack(f, readDynamicObject, writeDynamicObject, f.map().dynamicObjects, out);
    }
    {
        DoorSpec spec;
        spec.scripts = taggedScripts<10>();
        spec.openAmount = 0.25f;
        spec.openFuture = 1.0f;
        spec.doorType = refTo(DoorTypeA);
        spec.accessCode = u"42";
        spec.keyItem = Unknown;
        BufferWriter out;
        writeDoorEntry(out, spec, saved);
        expectWrittenBack(f, readDoor, writeDoor, f.map().doors, out);
    }
    {
        ZoneSpec spec;
        spec.scripts = taggedScripts<12>();
        // Four different numbers, so that two swapped sides would change the bytes.
        spec.rect = {1, 2, 3, 4};
        spec.noRect = 1;
        BufferWriter out;
        writeZoneEntry(out, spec, saved);
        expectWrittenBack(f, readZone, writeZone, f.map().zones, out);
    }
    {
        BufferWriter out;
        // This entry has no spec: it is just four 32-bit integers, 16 bytes in total.
        out.int32(1).int32(2).int32(3).int32(4);
        expectWrittenBack(f, readBlockingRect, writeBlockingRect, f.map().blockingRects, out);
    }
    {
        VehicleSpec spec;
        spec.scripts = taggedScripts<9>();
        spec.vehicleType = refTo(VehicleTypeA);
        spec.keyItem = Gun;
        spec.driver = 1;
        // The mixed signs check that a negative value survives the round trip.
        spec.keyMoves = {1, -1, 1};
        spec.movedByScript = 1;
        BufferWriter out;
        writeVehicleEntry(out, spec, saved);
        expectWrittenBack(f, readVehicle, writeVehicle, f.map().vehicles, out);
    }
    {
        BufferWriter out;
        writeSceneryEntry(out, ScenerySpec{refTo(SceneryTypeA), 5, 6}, saved);
        expectWrittenBack(f, readScenery, writeScenery, f.map().sceneries, out);
    }
    {
        MapItemSpec spec;
        // The alternating pattern makes a shift by one place visible.
        spec.flags = {0, 1, 0, 1};
        spec.shadow = 1;
        spec.look = LookB;
        spec.item = refTo(Gun);
        spec.ammunitionCount = 12;
        spec.money = 99;
        spec.respawnCounter = 5;
        spec.lookClock = 3;
        BufferWriter out;
        writeMapItemEntry(out, spec, saved);
        expectWrittenBack(f, readMapItem, writeMapItem, f.map().mapItems, out);
    }
    {
        LightSpec spec;
        // Setting a single element in the middle checks that it returns at the same index.
        spec.pattern[5] = 7;
        spec.periodMs = 100;
        spec.angleB = 3.0f;
        BufferWriter out;
        writeLightEntry(out, spec, saved);
        expectWrittenBack(f, readLight, writeLight, f.map().lights, out);
    }
    {
        BufferWriter out;
        writeWallBlockEntry(out, WallBlockSpec{32, 64, {1, 2, 3, 4}, 1, 5, 3}, saved);
        expectWrittenBack(f, readWallBlock, writeWallBlock, f.map().wallBlocks, out);
    }
    {
        TurretSpec spec;
        spec.scripts = taggedScripts<10>();
        spec.turretType = refTo(TurretTypeA);
        // An empty identifier must be written back as empty and not as an error or some other
        // entry's identifier.
        spec.weapon = refTo(Identifier{});
        spec.angleMin = 1.0f;
        spec.angleMax = 2.0f;
        spec.range = 640;
        spec.mannedBy = 2;
        BufferWriter out;
        writeTurretEntry(out, spec, saved);
        expectWrittenBack(f, readTurret, writeTurret, f.map().turrets, out);
    }
    {
        SpawnSpec spec;
        spec.scripts = taggedScripts<4>();
        spec.interval = 300;
        spec.linked = 4;
        spec.born = 2;
        spec.died = 1;
        BufferWriter out;
        writeSpawnEntry(out, spec, saved);
        expectWrittenBack(f, readSpawn, writeSpawn, f.map().spawns, out);
    }
    {
        FieldSpec spec;
        spec.scripts = taggedScripts<2>();
        // The two variants are given as ready-made bytes of different types, a string array and a
        // long, so the type has to be kept along with the content. The array's second string is
        // empty and must still be written as an element.
        spec.value = BufferWriter().variantStringArray({u"a", u""}).data();
        spec.maximum = BufferWriter().variantLong(100).data();
        spec.font = FontA;
        spec.emptyLook = LookA;
        spec.gaugeEnd = 6.0f;
        spec.anchor = 3;
        BufferWriter out;
        writeFieldEntry(out, spec, saved);
        expectWrittenBack(f, readField, writeField, f.map().fields, out);
    }
}

// This goes through the steps by hand because writeProjectile takes neither the flag nor the
// context, so it does not fit ListWriter.
TEST(MapWriters, ProjectilesAreSavedWhole) {
    MapFixture f;
    ProjectileSpec spec;
    spec.weapon = 2;
    // Values such as -2 here and 99 below must pass through as they are; clamping or normalising
    // them would break the byte comparison.
    spec.look = -2;
    spec.kind = 99;
    spec.ageMs = 30;
    spec.state = 2;
    BufferWriter out;
    writeProjectileEntry(out, spec, 100445);
    // The reader is called directly and fills entry 0, so the list is given that entry first.
    f.map().projectiles.resize(1);
    ByteBuffer buffer(out.data());
    readProjectile(f.maps, 0, buffer, 100445, 0, f.context);
    ByteBuffer written;
    writeProjectile(f.maps, 0, written, 0);
    EXPECT_EQ(written.bytes(), out.data());
}

TEST(MapWriters, ACharacterIsWrittenWithEveryStatisticAndAreaOfTheGame) {
    MapFixture f;
    // These tables must match the spec below: statistics 120 and 130, area 150 and body piece 33.
    // The writer draws on the game's tables, so an extra definition here that the spec does not
    // list would make the bytes differ.
    f.data.statDefinitions.resize(2);
    f.data.statDefinitions[0].id = recordId(makeIdentifier(120));
    f.data.statDefinitions[1].id = recordId(makeIdentifier(130));
    f.areas.resize(1);
    f.areas[0].id = recordId(makeIdentifier(150));
    f.data.characterPieces[0].resize(1);
    f.data.characterPieces[0][0].id = recordId(makeIdentifier(33));

    CharacterSpec spec;
    spec.scripts = taggedScripts<11>();
    // Listed in the order of the definitions, since the byte comparison accepts no other order.
    spec.stats = {{makeIdentifier(120), 3, 4}, {makeIdentifier(130), 5, 6}};
    spec.home = {1, 2, 4};
    spec.pieces[0] = refTo(makeIdentifier(33));
    // This slot is left as the reader set it, so its identifier must be written back without help
    // from an index.
    spec.pieces[4] = refTo(Unknown);
    spec.inventory = {{refTo(Sword), 2, 50}};
    spec.equipment = {{makeIdentifier(150), Gun}};
    spec.movePath = {3};
    spec.commandQueue = {7, 8};
    spec.startArea = {1, 2, 3, 4};
    spec.stepDistance = 2.5f;
    spec.player = 0;
    BufferWriter out;
    writeCharacterEntry(out, spec, {100445, true});
    f.map().characters.resize(1);
    ByteBuffer buffer(out.data());
    readCharacter(f.maps, 0, buffer, 100445, 0, true, f.context);
    // The reference pass would turn the body into an index; a piece index past its table counts as none.
    Character& c = f.map().characters[0];
    // Index 0 is the table's single piece, with identifier 33, so the writer has to turn the index
    // back into the reference the spec holds.
    c.pieces[0] = 0;
    ByteBuffer written;
    writeCharacter(f.maps, 0, written, 0, true, f.context);
    EXPECT_EQ(written.bytes(), out.data());

    // The table holds one piece, so 5 is past its end. The expected entry differs from the first
    // in this reference alone, which becomes empty.
    c.pieces[0] = 5;
    spec.pieces[0] = refTo(Identifier{});
    BufferWriter withoutBody;
    writeCharacterEntry(withoutBody, spec, {100445, true});
    ByteBuffer again;
    writeCharacter(f.maps, 0, again, 0, true, f.context);
    EXPECT_EQ(again.bytes(), withoutBody.data());
}

TEST(MapWriters, AnIndexOutsideItsTableIsAnError) {
    MapFixture f;
    f.map().doors.resize(1);
    // Unlike a character's piece, a door type index past its table must raise an error instead of
    // being written as none.
    f.map().doors[0].doorType = 3;
    ByteBuffer written;
    expectError([&] { writeDoor(f.maps, 0, written, 0, true, f.context); }, err::Subscript, u"Index 3 is out of range.");
    // The fourth argument picks the entry. The list holds one door, so 1 is already out of range
    // and fails on the door itself, before its type matters.
    expectError([&] { writeDoor(f.maps, 0, written, 1, true, f.context); }, err::Subscript, u"Index 1 is out of range.");
}

}  // namespace
}  // namespace yeb
