/*
 * These tests write turrets, spawns, interface fields and projectiles as the bytes of a chosen
 * format version and check what the readers make of them. Where a version did not store a value,
 * the expected result is a default, a figure worked out from other stored values or one borrowed
 * from the weapon. Map files and saves are told apart by a flag, except for projectiles, whose
 * reader takes only a version. Fields also pass through a layout service, which the fixture
 * replaces with a recording stub. Malformed variants and projectile indices outside their tables
 * must raise errors.
 */
#include "map_testing.h"

namespace yeb {
namespace {

using namespace test;

TEST(MapTurret, CurrentRecordAndItsRectangle) {
    MapFixture f;
    TurretSpec plan;
    plan.scripts = taggedScripts<10>();
    plan.x = 64;
    plan.y = 32;
    plan.z = 8;
    plan.turretType = refTo(TurretTypeA);
    plan.rotationSpeed = 0.002f;
    plan.weapon = refTo(Gun);
    plan.angleMin = 0.5f;
    plan.angleMax = 2.5f;
    plan.trackTolerance = 0.1f;
    plan.flags = {2, 0, 1, 1, 1};
    plan.team = 3;
    plan.range = 800;
    BufferWriter out;
    writeTurretEntry(out, plan, {});
    f.read(readTurret, f.map().turrets, out, 100445, false);
    const Turret& t = f.map().turrets[0];
    expectScriptsInPlace(t.scripts);
    // Only the corner at 64, 32 is stored. The rectangle adds 32 to each coordinate, giving 96 and
    // 64.
    EXPECT_EQ(t.rect, (Rect{64, 32, 96, 64}));
    EXPECT_EQ(t.z, 8);
    EXPECT_EQ(t.rotationSpeed, 0.002f);
    EXPECT_EQ(t.weapon, 1);
    EXPECT_EQ(t.trackTolerance, 0.1f);
    EXPECT_EQ(t.sweepState, 2);
    EXPECT_EQ(t.noRect, 1);
    EXPECT_EQ(t.automatic, 1);
    EXPECT_EQ(t.playerUsable, 1);
    EXPECT_EQ(t.team, 3);
    EXPECT_EQ(t.range, 800);
    // A map file holds no play state, so the turret starts with nobody manning it, no target and
    // free to move.
    EXPECT_EQ(t.mannedBy, -1);
    EXPECT_EQ(t.turretTarget, -1);
    EXPECT_EQ(t.canMove, 1);
}

// A maximum angle below the minimum can gain a full turn: 5.0 to 1.0 reads its maximum as 1.0 +
// 6.2831855 = 7.2831855. The pair -1.0 and -2.0 also descends but must stay as it is. The range of
// 800 is honoured from 100343, and the two versions before that give 500.
TEST(MapTurret, TurningRangeAndRangeOfOldFiles) {
    struct Case {
        std::int32_t version;
        float angleMin;
        float angleMax;
        float readMax;
        std::int32_t range;
    };
    for (const Case& c : {Case{100445, 5.0f, 1.0f, 7.2831855f, 800}, Case{100445, -1.0f, -2.0f, -2.0f, 800},
                          Case{100342, 0.0f, 1.0f, 1.0f, 500}, Case{100343, 0.0f, 1.0f, 1.0f, 800},
                          Case{100341, 0.0f, 1.0f, 1.0f, 500}}) {
        MapFixture f;
        TurretSpec plan;
        plan.angleMin = c.angleMin;
        plan.angleMax = c.angleMax;
        plan.range = 800;
        BufferWriter out;
        writeTurretEntry(out, plan, {c.version});
        f.read(readTurret, f.map().turrets, out, c.version, false);
        EXPECT_EQ(f.map().turrets[0].angleMax, c.readMax) << c.version;
        EXPECT_EQ(f.map().turrets[0].range, c.range) << c.version;
    }
}

// Who mans the turret and its target come back from both versions. The movement flag does so only
// from 100407, so at 100406 the turret can move despite the 0 in the spec.
TEST(MapTurret, SavedState) {
    for (const std::int32_t version : {100445, 100406}) {
        MapFixture f;
        TurretSpec plan;
        plan.mannedBy = 4;
        plan.target = 2;
        plan.canMove = 0;
        BufferWriter out;
        writeTurretEntry(out, plan, {version, true});
        f.read(readTurret, f.map().turrets, out, version, true);
        EXPECT_EQ(f.map().turrets[0].mannedBy, 4);
        EXPECT_EQ(f.map().turrets[0].turretTarget, 2);
        EXPECT_EQ(f.map().turrets[0].canMove, version >= 100407 ? 0 : 1);
    }
}

// The position at 100400 fits rounding to a whole number and taking off 16: 100.6 becomes 101 and
// then 85, and 50.2 becomes 50 and then 34. Dropping the fraction would give 84 for x. From 100401
// both coordinates keep their fractions, and the height keeps its own in both versions.
TEST(MapSpawn, OldSpawnsStoodAtTheCellCentre) {
    for (const auto& [version, x, y] : {std::tuple{100400, 85.0f, 34.0f}, std::tuple{100401, 100.6f, 50.2f}}) {
        MapFixture f;
        SpawnSpec plan;
        plan.x = 100.6f;
        plan.y = 50.2f;
        plan.z = 3.5f;
        plan.scripts = taggedScripts<4>();
        plan.radius = 320;
        BufferWriter out;
        writeSpawnEntry(out, plan, {version});
        f.read(readSpawn, f.map().spawns, out, version, false);
        const Spawn& s = f.map().spawns[0];
        EXPECT_EQ(s.x, x);
        EXPECT_EQ(s.y, y);
        EXPECT_EQ(s.z, 3.5f);
        EXPECT_EQ(s.activationRadius, 320);
        EXPECT_EQ(s.linkedCharacter, -1);
        expectScriptsInPlace(s.scripts);
    }
}

// The number born is worked out from the clock. With a time of 1000, no delay and an interval of
// 300, three whole intervals have passed, and the first character makes 4. A count of 2 caps that
// at 2, a count of 9 leaves it at 4, and a count of 0 means no cap. A time before the delay gives
// 0, and so does an interval of 0, which must not be divided by.
TEST(MapSpawn, SavesBefore100441DeriveTheCharactersBorn) {
    struct Case {
        std::int32_t time;
        std::int32_t delay;
        std::int32_t interval;
        std::int32_t count;
        std::int32_t born;
    };
    for (const Case& c : {Case{1000, 0, 300, 2, 2}, Case{1000, 0, 300, 0, 4}, Case{1000, 0, 300, 9, 4},
                          Case{100, 500, 300, 0, 0}, Case{1000, 0, 0, 0, 0}}) {
        MapFixture f;
        SpawnSpec plan;
        plan.time = c.time;
        plan.delay = c.delay;
        plan.interval = c.interval;
        plan.count = c.count;
        plan.linked = 6;
        // This value is planted so that a reader which wrongly used it, instead of working out its
        // own, would show 99.
        plan.born = 99;
        BufferWriter out;
        writeSpawnEntry(out, plan, {100440, true});
        f.read(readSpawn, f.map().spawns, out, 100440, true);
        EXPECT_EQ(f.map().spawns[0].born, c.born) << c.time << " " << c.interval << " " << c.count;
        EXPECT_EQ(f.map().spawns[0].died, 0);
        EXPECT_EQ(f.map().spawns[0].linkedCharacter, 6);
    }
    // From 100441 the two counters are stored, so they come back as written and nothing is
    // derived.
    MapFixture f;
    SpawnSpec plan;
    plan.born = 3;
    plan.died = 1;
    BufferWriter out;
    writeSpawnEntry(out, plan, {100441, true});
    f.read(readSpawn, f.map().spawns, out, 100441, true);
    EXPECT_EQ(f.map().spawns[0].born, 3);
    EXPECT_EQ(f.map().spawns[0].died, 1);
}

// One call to the layout service. The text is an owned string because the callback receives only a
// view, which may not outlive the call.
struct LaidOut {
    std::int32_t font;
    std::u16string text;
    std::int32_t width;
};

TEST(MapField, TextFieldsAreLaidOutWithTheirFontAndWidth) {
    MapFixture f;
    std::vector<LaidOut> calls;
    f.services.onLayout = [&](std::int32_t font, std::u16string_view text, std::int32_t width) {
        calls.push_back({font, std::u16string(text), width});
        // The returned glyph codes and line count are made up. Finding them in the field later
        // proves that the reader stores the service's answer.
        return LaidOutText{{1, 2, 3}, 2};
    };
    FieldSpec plan;
    plan.width = 120;
    plan.scripts = taggedScripts<2>();
    // The value is a number, yet the layout service must receive the text "42", so the reader
    // converts it before laying it out.
    plan.value = BufferWriter().variantLong(42).data();
    plan.maximum = BufferWriter().variantString(u"max").data();
    plan.font = FontA;
    plan.fullLook = LookB;
    plan.gaugeStart = 1.0f;
    plan.gaugeEnd = 2.0f;
    plan.align = {1, 2, 3};
    plan.anchor = 5;
    BufferWriter out;
    writeFieldEntry(out, plan, {});
    f.read(readField, f.map().fields, out, 100445, false);
    const Field& field = f.map().fields[0];
    expectScriptsInPlace(field.scripts);
    EXPECT_EQ(field.value.toLong(), 42);
    EXPECT_EQ(field.maximum.stringValue(), u"max");
    EXPECT_EQ(field.font, 0);
    EXPECT_EQ(field.fullLook, 1);
    EXPECT_EQ(field.emptyLook, -1);
    EXPECT_EQ(field.gaugeEnd, 2.0f);
    EXPECT_EQ(field.direction, 3);
    EXPECT_EQ(field.anchor, 5);
    // This must stop the test when it fails, because the next lines index the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, u"42");
    EXPECT_EQ(calls[0].width, 120);
    EXPECT_EQ(field.glyphs, (GlyphCodes{1, 2, 3}));
    EXPECT_EQ(field.lineCount, 2);

    // An array, a field without its font and a gauge show no text.
    struct Case {
        Bytes value;
        Identifier font;
        std::uint8_t kind;
    };
    for (const Case& c : {Case{BufferWriter().variantStringArray({u"a"}).data(), FontA, 0},
                          Case{BufferWriter().variantString(u"x").data(), Unknown, 0},
                          Case{BufferWriter().variantString(u"x").data(), FontA, 2}}) {
        plan.value = c.value;
        plan.font = c.font;
        plan.kind = c.kind;
        BufferWriter again;
        writeFieldEntry(again, plan, {});
        f.read(readField, f.map().fields, again, 100445, false);
        EXPECT_TRUE(f.map().fields[0].glyphs.empty());
    }
    // The count is still 1 from the first field, so for these three the service was not called at
    // all. Empty glyphs alone would not show that.
    EXPECT_EQ(calls.size(), 1u);
}

// The rows go back through the versions and lose parts step by step. At 100439 the gauge end is
// already a full turn instead of the 1.0 in the spec, at 100435 the vertical alignment is gone
// too, and at 100433 so are the gauge style, the second script and the maximum.
TEST(MapField, OlderFieldsLackTheLaterParts) {
    struct Case {
        std::int32_t version;
        float gaugeEnd;
        std::uint8_t gaugeStyle;
        std::uint8_t alignY;
    };
    for (const Case& c :
         {Case{100439, 6.2831855f, 4, 5}, Case{100435, 6.2831855f, 4, 0}, Case{100433, 6.2831855f, 0, 0}}) {
        MapFixture f;
        FieldSpec plan;
        plan.scripts = taggedScripts<2>();
        plan.gaugeStyle = 4;
        plan.gaugeEnd = 1.0f;
        plan.align = {1, 5, 0};
        BufferWriter out;
        writeFieldEntry(out, plan, {c.version});
        f.read(readField, f.map().fields, out, c.version, false);
        const Field& field = f.map().fields[0];
        EXPECT_EQ(field.gaugeStart, 0.0f);
        EXPECT_EQ(field.gaugeEnd, c.gaugeEnd) << c.version;
        EXPECT_EQ(field.gaugeStyle, c.gaugeStyle) << c.version;
        EXPECT_EQ(field.alignX, 1);
        EXPECT_EQ(field.alignY, c.alignY) << c.version;
        EXPECT_EQ(scriptEvent(field.scripts[1]), c.version >= 100434 ? 1 : -1);
        if (c.version < 100434) {
            EXPECT_TRUE(field.maximum.isEmpty());
        }
    }
}

TEST(MapField, AnUnknownVariantTagIsAnError) {
    MapFixture f;
    FieldSpec plan;
    plan.value = {13, 0, 0, 0, 0, 0, 0, 0, 0};
    BufferWriter out;
    writeFieldEntry(out, plan, {});
    // The reader is called directly here, so the record it fills has to exist first. Only the read
    // sits inside the lambda, which keeps the expected error from being confused with one in the
    // setup.
    f.map().fields.resize(1);
    ByteBuffer buffer(out.data(), u"hud.yui");
    expectError([&] { readField(buffer, {100445}, f.map().fields[0], f.context); }, err::Custom,
                u"Unsupported variant to read.");
}

// An old save names the weapon but lacks much of the rest, so the reader fills in the look, the
// explosion look and the trigger mode from item type 1, which is set up first with recognisable
// values. A full record ignores them: its trigger mode stays 0 although the weapon says 2.
TEST(MapProjectile, FullRecordAndOldSavesThatTakeTheRestFromTheWeapon) {
    MapFixture f;
    f.data.itemTypes[1].bulletLook = 1;
    f.data.itemTypes[1].explosionLook = -2;
    f.data.itemTypes[1].triggerMode = 2;
    ProjectileSpec plan;
    plan.x = 5.0f;
    plan.verticalSpeed = 0.5f;
    plan.shooter = 3;
    plan.weapon = 1;
    plan.range = 300.0f;
    plan.lastZone = 2;
    plan.look = 0;
    plan.kind = 99;
    plan.damage = 12;
    plan.repeatMs = 40;
    plan.hitMode = 3;
    plan.loop = 1;
    plan.ageMs = 70;
    plan.turret = 1;
    plan.scaleY = 2.0f;
    plan.state = 1;
    f.map().projectiles.resize(1);
    // The newest version runs first and all three fill the same record. The older reads must
    // therefore overwrite what the full one left, such as the turret of 1 and the damage of 12.
    for (const std::int32_t version : {100445, 100399, 100374}) {
        BufferWriter out;
        writeProjectileEntry(out, plan, version);
        ByteBuffer buffer(out.data(), u"save");
        readProjectile(buffer, version, f.map().projectiles[0], f.context);
        // Nothing may be left over, which shows that the reader consumes exactly as many bytes as
        // each version wrote.
        EXPECT_EQ(buffer.remaining(), 0u);
        const Projectile& p = f.map().projectiles[0];
        const bool full = version >= 100400;
        EXPECT_EQ(p.verticalSpeed, 0.5f);
        // What an old save did not store is none, not entry 0.
        EXPECT_EQ(p.shooter, version >= 100391 ? 3 : -1);
        EXPECT_EQ(p.range, 300.0f);
        EXPECT_EQ(p.lastZone, version >= 100375 ? 2 : -1);
        EXPECT_EQ(p.turret, full ? 1 : -1) << version;
        EXPECT_EQ(p.look, full ? 0 : 1) << version;
        EXPECT_EQ(p.explosionLook, full ? -1 : -2) << version;
        EXPECT_EQ(p.kind, full ? 99 : SingleShotWeapon) << version;
        EXPECT_EQ(p.triggerMode, full ? 0 : 2) << version;
        EXPECT_EQ(p.damage, full ? 12 : 0);
        EXPECT_EQ(p.scaleY, full ? 2.0f : 1.0f);
        EXPECT_EQ(p.hitState, full ? 1 : 0);
    }
}

// Each pair has one index outside its table while the other is valid, so the error can come only
// from that one. The look of -3 lies just below -1 and -2, the values that stand for no look and
// an unknown look. Unlike the old look indices of dynamic objects, these are refused and not read
// as none.
TEST(MapProjectile, IndicesOutsideTheirTablesAreErrors) {
    MapFixture f;
    f.map().projectiles.resize(1);
    for (const auto& [weapon, look] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -3}}) {
        ProjectileSpec plan;
        plan.weapon = weapon;
        plan.look = look;
        BufferWriter out;
        writeProjectileEntry(out, plan, 100445);
        ByteBuffer buffer(out.data(), u"save");
        expectError([&] { readProjectile(buffer, 100445, f.map().projectiles[0], f.context); }, err::Subscript,
                    u"is out of range at offset");
    }
}

}  // namespace
}  // namespace yeb
