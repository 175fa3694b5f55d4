// The saved form of every map list entry: what the runtime writes is, byte for byte, what the layout says,
// so a saved entry reads back as it was.
#include "game/map_character.h"
#include "map_testing.h"

#include <utility>

namespace yeb {
namespace {

using namespace test;

// Reads the saved bytes into entry 0 of the list and writes the entry back.
template <class Reader, class Writer, class List>
void expectWrittenBack(MapFixture& f, Reader reader, Writer writer, List& list, const BufferWriter& saved) {
    // Resizes the list to one entry, reads into it and checks that no byte is left over.
    f.read(reader, list, saved, 100445, true);
    ByteBuffer written;
    // The const view holds the writer to leaving the entry unchanged; one that takes a mutable
    // reference would not compile here.
    writer(written, std::as_const(list[0]), StoredForm{100445, true}, f.context);
    // The expected bytes come from the test-side writer, so this checks the layout itself and not
    // just that reader and writer agree with each other.
    EXPECT_EQ(written.bytes(), saved.data());
}

TEST(MapWriters, EveryEntryIsWrittenInItsSavedLayout) {
    MapFixture f;
    // Must stay equal to the version written out in expectWrittenBack, which reads the bytes this
    // format produces; change both together.
    const MapFormat saved{100445, true};
    {
        DynamicObjectSpec plan;
        // The fixture has no record for this identifier, yet it has to come out of the writer as
        // it went in.
        plan.look = refTo(Unknown);
        plan.scripts = taggedScripts<8>();
        plan.x = 3.5f;
        plan.placement = 2;
        plan.anchor = 9;
        BufferWriter out;
        writeDynamicObjectEntry(out, plan, saved);
        expectWrittenBack(f, readDynamicObject, writeDynamicObject, f.map().dynamicObjects, out);
    }
    {
        DoorSpec plan;
        plan.scripts = taggedScripts<10>();
        plan.openAmount = 0.25f;
        plan.openFuture = 1.0f;
        plan.doorType = refTo(DoorTypeA);
        plan.accessCode = u"42";
        plan.keyItem = Unknown;
        BufferWriter out;
        writeDoorEntry(out, plan, saved);
        expectWrittenBack(f, readDoor, writeDoor, f.map().doors, out);
    }
    {
        ZoneSpec plan;
        plan.scripts = taggedScripts<12>();
        plan.rect = {1, 2, 3, 4};
        plan.noRect = 1;
        BufferWriter out;
        writeZoneEntry(out, plan, saved);
        expectWrittenBack(f, readZone, writeZone, f.map().zones, out);
    }
    {
        BufferWriter out;
        // The whole entry is these four integers, 16 bytes, so it is put together by hand without
        // a spec.
        out.int32(1).int32(2).int32(3).int32(4);
        const auto readStored = [](ByteBuffer& buffer, StoredForm form, BlockingRect& rect, const MapContext& context) {
            // Passed directly, readBlockingRect would get index 0 from the fixture's read. The
            // adapter gives it BorderWallCount instead, and at that index the four values must
            // come back as stored.
            readBlockingRect(buffer, form, rect, BorderWallCount, context);
        };
        expectWrittenBack(f, readStored, writeBlockingRect, f.map().blockingRects, out);
    }
    {
        VehicleSpec plan;
        plan.scripts = taggedScripts<9>();
        plan.vehicleType = refTo(VehicleTypeA);
        plan.keyItem = Gun;
        plan.driver = 1;
        plan.keyMoves = {1, -1, 1};
        plan.movedByScript = 1;
        BufferWriter out;
        writeVehicleEntry(out, plan, saved);
        expectWrittenBack(f, readVehicle, writeVehicle, f.map().vehicles, out);
    }
    {
        BufferWriter out;
        writeSceneryEntry(out, ScenerySpec{refTo(SceneryTypeA), 5, 6}, saved);
        expectWrittenBack(f, readScenery, writeScenery, f.map().sceneries, out);
    }
    {
        MapItemSpec plan;
        plan.flags = {0, 1, 0, 1};
        plan.shadow = 1;
        plan.look = LookB;
        plan.item = refTo(Gun);
        plan.ammunitionCount = 12;
        plan.money = 99;
        plan.respawnCounter = 5;
        plan.lookClock = 3;
        BufferWriter out;
        writeMapItemEntry(out, plan, saved);
        expectWrittenBack(f, readMapItem, writeMapItem, f.map().mapItems, out);
    }
    {
        LightSpec plan;
        // One element differs from the rest of the pattern, so a pattern shifted by even one place
        // would move the 7 and show in the bytes.
        plan.pattern[5] = 7;
        plan.periodMs = 100;
        plan.angleB = 3.0f;
        BufferWriter out;
        writeLightEntry(out, plan, saved);
        // Unlike in the round-trip test, readLight needs no adapter: the fixture's read sees that
        // it cannot be called without an index and passes 0.
        expectWrittenBack(f, readLight, writeLight, f.map().lights, out);
    }
    {
        BufferWriter out;
        writeWallBlockEntry(out, WallBlockSpec{32, 64, {1, 2, 3, 4}, 1, 5, 3}, saved);
        expectWrittenBack(f, readWallBlock, writeWallBlock, f.map().wallBlocks, out);
    }
    {
        TurretSpec plan;
        plan.scripts = taggedScripts<10>();
        plan.turretType = refTo(TurretTypeA);
        plan.weapon = refTo(Identifier{});
        plan.angleMin = 1.0f;
        plan.angleMax = 2.0f;
        plan.range = 640;
        plan.mannedBy = 2;
        BufferWriter out;
        writeTurretEntry(out, plan, saved);
        expectWrittenBack(f, readTurret, writeTurret, f.map().turrets, out);
    }
    {
        SpawnSpec plan;
        plan.scripts = taggedScripts<4>();
        plan.interval = 300;
        plan.linked = 4;
        plan.born = 2;
        plan.died = 1;
        BufferWriter out;
        writeSpawnEntry(out, plan, saved);
        expectWrittenBack(f, readSpawn, writeSpawn, f.map().spawns, out);
    }
    {
        FieldSpec plan;
        plan.scripts = taggedScripts<2>();
        // A two-element array whose last element is empty: the empty string must still be written
        // as an element, or the bytes come out short.
        plan.value = BufferWriter().variantStringArray({u"a", u""}).data();
        plan.maximum = BufferWriter().variantLong(100).data();
        plan.font = FontA;
        plan.emptyLook = LookA;
        plan.gaugeEnd = 6.0f;
        plan.anchor = 3;
        BufferWriter out;
        writeFieldEntry(out, plan, saved);
        expectWrittenBack(f, readField, writeField, f.map().fields, out);
    }
}

TEST(MapWriters, ProjectilesAreSavedWhole) {
    MapFixture f;
    ProjectileSpec plan;
    plan.weapon = 2;
    plan.look = -2;
    plan.kind = 99;
    plan.ageMs = 30;
    plan.state = 2;
    BufferWriter out;
    writeProjectileEntry(out, plan, 100445);
    // The list has to hold an entry before index 0 is used. The fixture's read would do this, but
    // it hands readers a StoredForm, while readProjectile takes a bare version.
    f.map().projectiles.resize(1);
    ByteBuffer buffer(out.data());
    readProjectile(buffer, 100445, f.map().projectiles[0], f.context);
    ByteBuffer written;
    writeProjectile(written, f.map().projectiles[0], 100445, f.context);
    EXPECT_EQ(written.bytes(), out.data());
}

TEST(MapWriters, ACharacterIsWrittenWithEveryStatisticAndAreaOfTheGame) {
    MapFixture f;
    // The fixture defines no statistics, equipment areas or character pieces, so the tables are
    // filled here, before the character is read and written against them.
    f.data.statDefinitions.resize(2);
    f.data.statDefinitions[0].id = recordId(makeIdentifier(120));
    f.data.statDefinitions[1].id = recordId(makeIdentifier(130));
    f.areas.resize(1);
    // areas is a reference to data.equipmentAreas, so this changes the game data itself.
    f.areas[0].id = recordId(makeIdentifier(150));
    f.data.characterPieces[0].resize(1);
    f.data.characterPieces[0][0].id = recordId(makeIdentifier(33));

    CharacterSpec plan;
    plan.scripts = taggedScripts<11>();
    // Listed in the order of the definitions above, 120 and then 130; a byte comparison depends on
    // that order.
    plan.stats = {{makeIdentifier(120), 3, 4}, {makeIdentifier(130), 5, 6}};
    plan.home = {1, 2, 4};
    plan.pieces[0] = refTo(makeIdentifier(33));
    plan.pieces[4] = refTo(Unknown);
    plan.inventory = {{refTo(Sword), 2, 50}};
    plan.equipment = {{makeIdentifier(150), Gun}};
    plan.movePath = {3};
    plan.commandQueue = {7, 8};
    plan.startArea = {1, 2, 3, 4};
    plan.stepDistance = 2.5f;
    plan.player = 0;
    BufferWriter out;
    writeCharacterEntry(out, plan, {100445, true});
    // The steps of expectWrittenBack are done by hand here because the entry is edited between the
    // read and the write.
    f.map().characters.resize(1);
    ByteBuffer buffer(out.data());
    readCharacter(buffer, {100445, true}, f.map().characters[0], f.context);
    // The reference pass would turn the body into an index; a piece index past its table counts as none.
    Character& c = f.map().characters[0];
    // Row 0 of the piece table has identifier 33, the one the plan stored, so the writer must turn
    // the index back into those bytes.
    c.pieces[0] = 0;
    ByteBuffer written;
    writeCharacter(written, c, {100445, true}, f.context);
    EXPECT_EQ(written.bytes(), out.data());

    // The table has one row, so 5 is past its end, and the bytes must equal those of a plan with
    // an empty identifier in this place. The rest of the plan is untouched, which confines the
    // difference to this piece.
    c.pieces[0] = 5;
    plan.pieces[0] = refTo(Identifier{});
    BufferWriter withoutBody;
    writeCharacterEntry(withoutBody, plan, {100445, true});
    // A second buffer, since the first still holds the earlier output.
    ByteBuffer again;
    writeCharacter(again, c, {100445, true}, f.context);
    EXPECT_EQ(again.bytes(), withoutBody.data());
}

TEST(MapWriters, AnIndexOutsideItsTableIsAnError) {
    MapFixture f;
    Door door;
    // The fixture has a single door type, so 0 is the only index with a record. Where a character
    // piece past its table is written as none, a door type past its table stops the write with a
    // subscript error. The expected text quotes the index, so the two must change together.
    door.doorType = 3;
    ByteBuffer written;
    expectError(
        [&] {
            writeDoor(written, door, {100445, true}, f.context);
        },
        err::Subscript, u"Index 3 is out of range at offset");
}

}  // namespace
}  // namespace yeb
