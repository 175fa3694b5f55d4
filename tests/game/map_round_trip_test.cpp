// Every map entry kind read in every stored version, in the map-file and the saved-game form, written in
// the current saved form and read back: the second write gives the same bytes as the first, so what an old
// entry brings in survives a save.
#include "game/map_character.h"
#include "map_testing.h"

namespace yeb {
namespace {

using namespace test;

// Both writes and the read back use this one form, so the two outputs that are compared share a
// layout whatever version the stored bytes had.
constexpr StoredForm CurrentSave{CurrentMapVersion, true};
// Default start of the version loops; a kind that passes its own first version, as spawns and
// fields do, starts later.
constexpr std::int32_t OldestVersion = 100300;

// Reads the stored bytes in format, then writes, reads back and writes again in the current saved form.
template <class Entry, class Read, class Write>
void expectRoundTrip(MapFixture& f, Read read, Write write, const BufferWriter& stored, MapFormat format) {
    // All versions and both forms run inside one test, so a failure is only traceable with this
    // label, for example "version 100300 saved".
    SCOPED_TRACE(testing::Message() << "version " << format.version << (format.fromSave ? " saved" : ""));
    Entry old{};
    ByteBuffer in(stored.data(), u"old.ymp");
    read(in, StoredForm{format.version, format.fromSave}, old, f.context);
    // Bytes left over mean the reader and the test-side writer disagree about this version's
    // layout, and comparing rewrites of such an entry would say nothing. The assertion leaves this
    // helper only; the caller's loops go on with the next form or version.
    ASSERT_EQ(in.remaining(), 0u);

    ByteBuffer first;
    // This output is not compared with the stored bytes, which may be in an older layout or the
    // map-file form. It is the reference for the second write.
    write(first, old, CurrentSave, f.context);
    Entry back{};
    ByteBuffer again(first.bytes(), u"saved");
    read(again, CurrentSave, back, f.context);
    EXPECT_EQ(again.remaining(), 0u);
    ByteBuffer second;
    write(second, back, CurrentSave, f.context);
    // Comparing bytes needs no equality operator on Entry and covers what the writer stores.
    EXPECT_EQ(second.bytes(), first.bytes());
}

// Every version from firstVersion to the current one, in both forms, for the bytes plan gives.
template <class Entry, class Plan, class StoreEntry, class Read, class Write>
void expectEveryVersionRoundTrips(const Plan& plan, StoreEntry store, Read read, Write write,
                                  std::int32_t firstVersion = OldestVersion) {
    MapFixture f;
    // Each number in the range is tried, the current version included, so a layout change is met
    // on both sides of the version where it happens.
    for (std::int32_t version = firstVersion; version <= CurrentMapVersion; ++version) {
        for (bool fromSave : {false, true}) {
            // A new writer for each form: bytes kept from the previous one would be left unread
            // and trip the remaining() check.
            BufferWriter stored;
            store(stored, plan, MapFormat{version, fromSave});
            expectRoundTrip<Entry>(f, read, write, stored, MapFormat{version, fromSave});
        }
    }
}

TEST(MapRoundTrip, PlacedObjects) {
    DynamicObjectSpec object;
    // The number beside an identifier agrees with the record's position in the fixture's tables:
    // LookB is at 1, DoorTypeA at 0, Gun at 1.
    object.look = refTo(LookB, 1);
    // Each script is tagged with its slot number, so scripts that changed places between the two
    // writes would change the bytes.
    object.scripts = taggedScripts<8>();
    object.x = 12.5f;
    object.z = 40.0f;
    object.placement = 1;
    object.anchor = 4;
    // The entry type is spelled out because it appears in no parameter of the helper and cannot be
    // deduced.
    expectEveryVersionRoundTrips<DynamicObject>(object, writeDynamicObjectEntry, readDynamicObject, writeDynamicObject);

    DoorSpec door;
    door.scripts = taggedScripts<10>();
    door.openAmount = 0.5f;
    door.openFuture = 1.0f;
    door.x = 96.0f;
    door.doorType = refTo(DoorTypeA, 0);
    door.accessCode = u"42";
    door.keyItem = Sword;
    expectEveryVersionRoundTrips<Door>(door, writeDoorEntry, readDoor, writeDoor);

    ZoneSpec zone;
    zone.scripts = taggedScripts<12>();
    zone.rect = {1, 2, 300, 400};
    zone.block = 1;
    zone.noRect = 1;
    expectEveryVersionRoundTrips<Zone>(zone, writeZoneEntry, readZone, writeZone);

    ScenerySpec scenery;
    scenery.sceneryType = refTo(SceneryTypeA, 0);
    scenery.x = 64;
    expectEveryVersionRoundTrips<Scenery>(scenery, writeSceneryEntry, readScenery, writeScenery);

    WallBlockSpec wall;
    wall.x = 32;
    wall.style = {1, 2, 3, 4};
    wall.height = 3;
    expectEveryVersionRoundTrips<WallBlock>(wall, writeWallBlockEntry, readWallBlock, writeWallBlock);

    LightSpec light;
    light.x = 40.0f;
    light.angleA = 90.0f;
    light.colour = {255, 128, 0, 1};
    light.pattern.fill(200);
    light.periodMs = 500;
    // readLight takes an entry index before the context, which the helper does not supply. Binding
    // it to 7 gives both reads the same index.
    const auto readStoredLight = [](ByteBuffer& buffer, StoredForm form, Light& entry, const MapContext& context) {
        readLight(buffer, form, entry, 7, context);
    };
    expectEveryVersionRoundTrips<Light>(light, writeLightEntry, readStoredLight, writeLight);
}

TEST(MapRoundTrip, VehiclesItemsTurretsSpawnsAndFields) {
    VehicleSpec vehicle;
    vehicle.scripts = taggedScripts<9>();
    vehicle.gas = 0.25f;
    vehicle.maxGas = 0.5f;
    vehicle.vehicleType = refTo(VehicleTypeA, 0);
    vehicle.keyItem = Gun;
    vehicle.driver = 2;
    vehicle.keyMoves = {1, -1, 0};
    expectEveryVersionRoundTrips<Vehicle>(vehicle, writeVehicleEntry, readVehicle, writeVehicle);

    MapItemSpec item;
    item.x = 100;
    item.flags = {1, 0, 1, 0};
    item.shadow = 1;
    item.look = LookA;
    item.item = refTo(Gun, 1);
    item.count = 2;
    item.ammunitionCount = 30;
    item.currencyCount = 30000;
    item.respawn = 100000;
    item.money = 50000;
    item.lookClock = 5;
    expectEveryVersionRoundTrips<MapItem>(item, writeMapItemEntry, readMapItem, writeMapItem);

    TurretSpec turret;
    turret.scripts = taggedScripts<10>();
    turret.turretType = refTo(TurretTypeA, 0);
    turret.weapon = refTo(Gun, 1);
    // The minimum lies above the maximum. Whatever the first read makes of this reversed pair, the
    // read back must not change it further.
    turret.angleMin = 2.0f;
    turret.angleMax = 1.0f;
    turret.range = 300;
    turret.mannedBy = 1;
    expectEveryVersionRoundTrips<Turret>(turret, writeTurretEntry, readTurret, writeTurret);

    SpawnSpec spawn;
    spawn.scripts = taggedScripts<4>();
    spawn.x = 48.0f;
    spawn.interval = 100;
    spawn.count = 5;
    spawn.time = 250;
    // Overrides the default start: spawns run from 100352 up, and fields below from 100433.
    expectEveryVersionRoundTrips<Spawn>(spawn, writeSpawnEntry, readSpawn, writeSpawn, 100352);

    FieldSpec field;
    field.scripts = taggedScripts<2>();
    // The spec takes variants as already encoded bytes; a long here and a string in the maximum
    // put two variant types through the round trip.
    field.value = BufferWriter().variantLong(42).data();
    field.maximum = BufferWriter().variantString(u"max").data();
    field.font = FontA;
    field.fullLook = LookB;
    field.gaugeEnd = 3.0f;
    field.align = {1, 2, 1};
    expectEveryVersionRoundTrips<Field>(field, writeFieldEntry, readField, writeField, 100433);
}

TEST(MapRoundTrip, Characters) {
    CharacterSpec plan;
    plan.scripts = taggedScripts<11>();
    plan.oldStats = {5, 6, 7, 8};
    plan.x = 100.0f;
    plan.y = 64.0f;
    plan.z = 8.0f;
    // No fixture table holds this identifier, hence the index -1. What the first write stores for
    // such a piece, the second must store again.
    plan.pieces[0] = refTo(Unknown, -1);
    plan.inventory = {{refTo(Sword, 0), 3, 40}, {refTo(Gun, 1), 1, 100}};
    plan.legacyAmounts = {1, 0, 2};
    plan.movePath = {1, 2};
    plan.team = 2;
    plan.commandQueue = {7, 8};
    plan.startArea = {1, 2, 3, 4};
    plan.followTarget = 0;
    expectEveryVersionRoundTrips<Character>(plan, writeCharacterEntry, readCharacter, writeCharacter);
}

TEST(MapRoundTrip, Projectiles) {
    ProjectileSpec plan;
    plan.shooter = 3;
    plan.weapon = 1;
    plan.lastZone = 2;
    plan.look = 0;
    plan.kind = 99;
    plan.damage = 12;
    plan.scaleY = 2.0f;
    // Projectiles have only the saved form.
    const auto read = [](ByteBuffer& buffer, StoredForm form, Projectile& entry, const MapContext& context) {
        // The projectile functions take a bare version instead of a StoredForm, so these two
        // adapters pass on form.version and drop the saved flag.
        readProjectile(buffer, form.version, entry, context);
    };
    const auto write = [](ByteBuffer& buffer, const Projectile& entry, StoredForm form, const MapContext& context) {
        writeProjectile(buffer, entry, form.version, context);
    };
    MapFixture f;
    // The shared version loop would also try the map-file form, so this one builds the format
    // itself with the saved flag always set.
    for (std::int32_t version = OldestVersion; version <= CurrentMapVersion; ++version) {
        BufferWriter stored;
        writeProjectileEntry(stored, plan, version);
        expectRoundTrip<Projectile>(f, read, write, stored, MapFormat{version, true});
    }
}

}  // namespace
}  // namespace yeb
