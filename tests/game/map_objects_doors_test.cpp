/*
 * Each test here fills a spec with chosen values, has a writer turn it into the bytes of one
 * format version, reads those bytes back and compares the resulting map record. The writer and the
 * reader must be given the same version and the same save flag, or they would disagree about which
 * bytes are present. The records covered are dynamic objects, doors, zones and blocking
 * rectangles. Cases that differ by version mostly build a new fixture each, so nothing read
 * earlier can make a later check pass.
 */
#include "map_testing.h"

namespace yeb {
namespace {

using namespace test;

// The writer gets empty options while the read names 100445, so the writer's default layout has to
// match that version. LookB is stored as a reference and comes back as 1, its position in the look
// table.
TEST(MapDynamicObject, CurrentRecordReadsEveryFieldAndResolvesItsLook) {
    MapFixture f;
    DynamicObjectSpec plan;
    plan.name = u"Statue";
    plan.look = refTo(LookB);
    plan.face = 1;
    plan.color = 0x11223344;
    plan.flipY = 1;
    plan.x = 10.5f;
    plan.y = -3.0f;
    plan.z = 7.25f;
    plan.scaleX = 0.5f;
    plan.scaleZ = 2.0f;
    plan.rotation = 1.5f;
    plan.shadowSecondColour = 77;
    plan.scripts = taggedScripts<8>();
    plan.noRect = 1;
    plan.placement = 1;
    plan.anchor = 12;
    BufferWriter out;
    writeDynamicObjectEntry(out, plan, {});
    f.read(readDynamicObject, f.map().dynamicObjects, out, 100445, false);
    const DynamicObject& o = f.map().dynamicObjects[0];
    EXPECT_EQ(o.name, u"Statue");
    EXPECT_EQ(o.look, 1);
    EXPECT_EQ(o.color, 0x11223344);
    EXPECT_EQ(o.flipY, 1);
    EXPECT_EQ(o.z, 7.25f);
    EXPECT_EQ(o.scaleX, 0.5f);
    EXPECT_EQ(o.scaleZ, 2.0f);
    EXPECT_EQ(o.rotation, 1.5f);
    EXPECT_EQ(o.shadowSecondColour, 77);
    EXPECT_EQ(o.noRect, 1);
    EXPECT_EQ(o.placement, 1);
    EXPECT_EQ(o.anchor, 12);
    expectScriptsInPlace(o.scripts);
}

// Three outcomes must stay distinct: a known identifier gives its table position, an empty one
// gives -1 and one that is not in the table gives -2. The stored identifier is kept in lookId in
// all three cases, so an unresolved look can still be named.
TEST(MapDynamicObject, LookReferencesResolveByTheIdentifierRule) {
    struct Case {
        Identifier stored;
        std::int32_t look;
    };
    for (const Case& c : {Case{LookA, 0}, Case{Identifier{}, -1}, Case{Unknown, -2}}) {
        MapFixture f;
        DynamicObjectSpec plan;
        plan.look = refTo(c.stored);
        BufferWriter out;
        writeDynamicObjectEntry(out, plan, {});
        f.read(readDynamicObject, f.map().dynamicObjects, out, 100445, false);
        EXPECT_EQ(f.map().dynamicObjects[0].look, c.look);
        EXPECT_EQ(f.map().dynamicObjects[0].lookId, recordId(c.stored));
    }
}

// Up to 100420 the placement comes back raised by 2, so a stored 1 reads as 3 and at 100401 a
// stored 0 reads as 2. At 100400 the result is 3 even though the spec holds 0. These versions also
// give a scaleZ of 1.0 instead of the 4.0 in the spec, while 100421 returns both values unchanged.
// The height of 40.0 has no fraction, so passing through an integer loses nothing.
TEST(MapDynamicObject, OldRecordsTakeTheirHeightFromAnIntegerAndGetLifted) {
    struct Case {
        std::int32_t version;
        std::uint8_t storedPlacement;
        std::uint8_t placement;
        float scaleZ;
    };
    for (const Case& c :
         {Case{100420, 1, 3, 1.0f}, Case{100401, 0, 2, 1.0f}, Case{100400, 0, 3, 1.0f}, Case{100421, 1, 1, 4.0f}}) {
        MapFixture f;
        DynamicObjectSpec plan;
        plan.z = 40.0f;
        plan.scaleZ = 4.0f;
        plan.placement = c.storedPlacement;
        BufferWriter out;
        writeDynamicObjectEntry(out, plan, {c.version});
        f.read(readDynamicObject, f.map().dynamicObjects, out, c.version, false);
        const DynamicObject& o = f.map().dynamicObjects[0];
        EXPECT_EQ(o.z, 40.0f) << c.version;
        EXPECT_EQ(o.placement, c.placement) << c.version;
        EXPECT_EQ(o.scaleZ, c.scaleZ) << c.version;
    }
}

// At 100395 the 9.0 in the spec must not come through. The expected scales are 1/64 and 1/32,
// which a float holds exactly, so plain equality is enough.
TEST(MapDynamicObject, BeforeStoredScalesTheLooksFirstFrameSetsThem) {
    MapFixture f;
    DynamicObjectSpec plan;
    plan.look = refTo(LookB);
    plan.scaleX = 9.0f;
    plan.scaleY = 9.0f;
    BufferWriter out;
    writeDynamicObjectEntry(out, plan, {100395});
    f.read(readDynamicObject, f.map().dynamicObjects, out, 100395, false);
    EXPECT_EQ(f.map().dynamicObjects[0].scaleX, 0.015625f);
    EXPECT_EQ(f.map().dynamicObjects[0].scaleY, 0.03125f);

    // A look without frames gives 1.0; version 100396 keeps what it stores.
    for (const auto& [look, version, scale] : {std::tuple{LookA, 100395, 1.0f}, std::tuple{LookB, 100396, 9.0f}}) {
        plan.look = refTo(look);
        BufferWriter again;
        writeDynamicObjectEntry(again, plan, {version});
        f.read(readDynamicObject, f.map().dynamicObjects, again, version, false);
        EXPECT_EQ(f.map().dynamicObjects[0].scaleX, scale) << version;
    }
}

// Version 100354 refers to a look by table index, not by identifier. Index 1 is valid and leaves
// the count at 0, while 2 and -7 lie outside the table and read as -1 without an error.
TEST(MapDynamicObject, AnOldLookIndexOutsideTheTableIsReadAsNoneAndNoted) {
    MapFixture f;
    DynamicObjectSpec plan;
    plan.look.index = 1;
    BufferWriter out;
    writeDynamicObjectEntry(out, plan, {100354});
    f.read(readDynamicObject, f.map().dynamicObjects, out, 100354, false);
    EXPECT_EQ(f.map().dynamicObjects[0].look, 1);
    EXPECT_EQ(f.unknownIndices.count, 0);

    // Only the first is named; the others are counted.
    for (std::int32_t index : {2, -7}) {
        plan.look.index = index;
        BufferWriter bad;
        writeDynamicObjectEntry(bad, plan, {100354});
        // The reader is called directly so that the scope can claim position 3 in the list. The
        // expected note contains that 3, although the record being filled is entry 0.
        ByteBuffer buffer(bad.data(), u"bad.ymp");
        const BufferScope scope(buffer, u"dynamicObjects", 3);
        // A blank record is put in place before each read, so the -1 checked below cannot be left
        // over from the round before.
        f.map().dynamicObjects.assign(1, {});
        readDynamicObject(buffer, {100354}, f.map().dynamicObjects[0], f.context);
        EXPECT_EQ(f.map().dynamicObjects[0].look, -1);
    }
    EXPECT_EQ(f.unknownIndices.count, 2);
    // Both bad indices raised the count, but the text still names 2, the first one met. The
    // fixture is shared by both rounds for this reason.
    EXPECT_EQ(f.unknownIndices.first, u"dynamicObjects[3]: Look 2");
}

// The door's rectangle is not taken from the record: the reader asks a service for it. The stub
// returns a fixed rectangle and notes the opening it was asked about.
TEST(MapDoor, ScriptsComeInTheirStoredOrderAndTheRectangleFromTheWorld) {
    MapFixture f;
    std::vector<float> openings;
    f.services.onDoorRect = [&](const Door& door, const Map& map, float opening) {
        EXPECT_EQ(&map, &f.map());
        // Comparing addresses shows that the service is handed the record inside the map itself,
        // not a copy of it.
        EXPECT_EQ(&door, &f.map().doors[0]);
        openings.push_back(opening);
        return Rect{1, 2, 3, 4};
    };
    DoorSpec plan;
    plan.scripts = taggedScripts<10>();
    plan.openAmount = 0.5f;
    plan.openFuture = -1.0f;
    plan.doorType = refTo(DoorTypeA);
    plan.tileX = 5;
    plan.tileY = 2;
    plan.accessCode = u"1234";
    plan.keyItem = Sword;
    plan.x = 64.5f;
    plan.z = 3.0f;
    BufferWriter out;
    writeDoorEntry(out, plan, {});
    f.read(readDoor, f.map().doors, out, 100445, false);
    const Door& d = f.map().doors[0];
    expectScriptsInPlace(d.scripts);
    EXPECT_EQ(d.doorType, 0);
    EXPECT_EQ(d.tileX, 5);
    EXPECT_EQ(d.tileY, 2);
    EXPECT_EQ(d.accessCode, u"1234");
    EXPECT_EQ(d.keyItem, 0);
    EXPECT_EQ(d.x, 64.5f);
    EXPECT_EQ(d.z, 3.0f);
    EXPECT_EQ(d.openFuture, 0.5f);  // a map file's door stands still
    EXPECT_EQ(d.rect, (Rect{1, 2, 3, 4}));
    // The whole vector is compared, so the service must have been asked exactly once, with the
    // stored opening of 0.5. This has to come before the second read below, which could add
    // another entry.
    EXPECT_EQ(openings, std::vector<float>{0.5f});

    // Read as a save, the same door keeps its stored openFuture of -1.0, where the map file read
    // replaced it with the opening of 0.5.
    BufferWriter saved;
    writeDoorEntry(saved, plan, {100445, true});
    f.read(readDoor, f.map().doors, saved, 100445, true);
    EXPECT_EQ(f.map().doors[0].openFuture, -1.0f);
}

// The z of 9.0 in the spec must read as 0.0 at 100351. The missing lock shows as -1 for the key
// item, because 0 would mean the first item in the table.
TEST(MapDoor, OldDoorsStoreWholePixelsAndNoLock) {
    MapFixture f;
    DoorSpec plan;
    plan.x = 96.0f;
    plan.y = 32.0f;
    plan.z = 9.0f;
    plan.doorType.index = 0;
    BufferWriter out;
    writeDoorEntry(out, plan, {100351});
    f.read(readDoor, f.map().doors, out, 100351, false);
    const Door& d = f.map().doors[0];
    EXPECT_EQ(d.x, 96.0f);
    EXPECT_EQ(d.y, 32.0f);
    EXPECT_EQ(d.z, 0.0f);
    EXPECT_EQ(d.doorType, 0);  // an index up to 100388
    EXPECT_EQ(d.keyItem, -1);
    EXPECT_TRUE(d.accessCode.empty());
}

// The save flag matters as well as the version: at 100411 a map file yields 0 although the spec
// says 1, while a save of the same version yields 1. The rectangle is checked too, since taking or
// skipping one byte wrongly would shift whatever follows it.
TEST(MapZone, TheNoRectByteIsInMapFilesFrom100412AndInEverySave) {
    struct Case {
        std::int32_t version;
        bool fromSave;
        std::uint8_t noRect;
    };
    for (const Case& c : {Case{100411, false, 0}, Case{100411, true, 1}, Case{100412, false, 1}}) {
        MapFixture f;
        ZoneSpec plan;
        plan.noRect = 1;
        plan.rect = {1, 2, 300, 400};
        BufferWriter out;
        writeZoneEntry(out, plan, {c.version, c.fromSave});
        f.read(readZone, f.map().zones, out, c.version, c.fromSave);
        EXPECT_EQ(f.map().zones[0].noRect, c.noRect) << c.version << " " << c.fromSave;
        EXPECT_EQ(f.map().zones[0].rect, (Rect{1, 2, 300, 400}));
    }
}

TEST(MapZone, ScriptsGoToTheirEventsAndOldZonesLackTheLaterFour) {
    for (const std::int32_t version : {100445, 100423}) {
        MapFixture f;
        ZoneSpec plan;
        plan.scripts = taggedScripts<12>();
        plan.block = 1;
        BufferWriter out;
        writeZoneEntry(out, plan, {version});
        f.read(readZone, f.map().zones, out, version, false);
        const Zone& z = f.map().zones[0];
        for (int event = 0; event < 12; ++event) {
            // Events 4, 5, 8 and 9 are the ones that older zones lack. The others must keep their
            // own slots, so event 6 still reads as 6 at 100423 and does not move down into the gap
            // at 4.
            const bool late = event == 4 || event == 5 || event == 8 || event == 9;
            EXPECT_EQ(scriptEvent(z.scripts[static_cast<std::size_t>(event)]), late && version < 100424 ? -1 : event);
        }
        EXPECT_EQ(z.block, 1);
    }
}

TEST(MapBlockingRect, StoredRectanglesAre32HighAndBorderWallsUnlimited) {
    MapFixture f;
    f.map().blockingRects.resize(6);
    BufferWriter out;
    // Two records lie back to back in one buffer. The first read takes 1 to 4 for entry 5, and the
    // second goes on from there with 5 to 8 for entry 0.
    out.int32(1).int32(2).int32(3).int32(4).int32(5).int32(6).int32(7).int32(8);
    ByteBuffer buffer(out.data(), u"test.ymp");
    readBlockingRect(buffer, {100445}, f.map().blockingRects[5], 5, f.context);
    readBlockingRect(buffer, {100445, true}, f.map().blockingRects[0], 0, f.context);
    EXPECT_EQ(f.map().blockingRects[5].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(f.map().blockingRects[5].height, 32.0f);
    EXPECT_EQ(f.map().blockingRects[0].rect, (Rect{5, 6, 7, 8}));
    // The unlimited height is 2147483136, which is 2^31 less 512 and can be held exactly by a
    // float.
    EXPECT_EQ(f.map().blockingRects[0].height, 2147483136.0f);
}

}  // namespace
}  // namespace yeb
