/*
 * Checks the script members of world maps and interface maps, and the map methods that add
 * explosions and effects as projectiles. The fixture appends two interface maps whose names differ
 * only in letter case, and weatherPlaced collects the index of a map whenever its weather
 * particles are placed anew. Explosions and effects take their look from data.dynamicObjectTypes,
 * so those tests call addLooks before running a script. Most outcomes are then read straight from
 * the map's fields rather than through a script.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "object_fixture.h"
#include "script/run_budget.h"

namespace yeb::test {
namespace {

// The explosion's look is recognised by this id: the entry carrying it is named Blast and stands
// second, and AddExplosion still picks it.
constexpr RecordId ExplosionId{
    {0xFF, 0x36, 0x4A, 0x94, 0x18, 0x96, 0x72, 0x89, 0x33, 0x98, 0xAB, 0x60, 0x67, 0x10, 0x4B, 0xA7}};

struct MapMembersTest : ObjectFixture {
    std::vector<std::int32_t>& weatherPlaced = worldServices.weatherPlaced;

    MapMembersTest() {
        for (const char16_t* name : {u"hud", u"HUD"}) {
            Map& map = state.maps.append();
            map.name = name;
            map.isInterface = 1;
        }
    }
    // The two interface maps are reached by position, which holds only while exactly two maps
    // stand before them.
    Map& hud() { return state.maps[2]; }
    Map& upperHud() { return state.maps[3]; }
    // Effect looks: a spark, and, when wanted, the explosion after it.
    void addLooks(bool explosion) {
        DynamicObjectType& spark = data.dynamicObjectTypes.emplace_back();
        spark.name = u"Spark";
        // The two looks have different frame times, 40 and 70, so a projectile's hitInterval shows
        // which look it was made from.
        spark.frameMs = 40;
        // One set byte is enough to tell the spark's id from ExplosionId, which starts with
        // another value.
        spark.id.bytes[0] = 1;
        if (!explosion) return;
        DynamicObjectType& blast = data.dynamicObjectTypes.emplace_back();
        blast.name = u"Blast";
        blast.frameMs = 70;
        blast.id = ExplosionId;
    }
};

TEST_F(MapMembersTest, WorldMapProperties) {
    // Three rows change a density, Rain twice and Clouds once, so three entries of 1, the cave's
    // index, are expected below. Setting Rain to 0 counts as a change like the others. Clouds = 3
    // is stored unclamped.
    expectCases(*this, {
                           {"SET Map(\"cave\").Fog = \"on\"", "Map(\"cave\").Fog", "Byte 1"},
                           {"SET Map(\"cave\").FogColor = -16776961", "Map(\"cave\").FogColor", "Long -16776961"},
                           {"SET Map(\"cave\").FogStart = 2.5", "Map(\"cave\").FogStart", "Single 2.5"},
                           {"SET Map(\"cave\").FogEnd = 90", "Map(\"cave\").FogEnd", "Single 90"},
                           {"SET Map(\"cave\").Alarm = 1", "Map(\"cave\").Alarm", "Byte 1"},
                           {"SET Map(\"cave\").Rain = 0.75", "Map(\"cave\").Rain", "Single 0.75"},
                           {"SET Map(\"cave\").Rain = 0", "Map(\"cave\").Rain", "Single 0"},
                           {"SET Map(\"cave\").Clouds = 3", "Map(\"cave\").Clouds", "Single 3"},
                           // The interface member is none of a world map's.
                           {"SET Map(\"cave\").On = 1", "", "fault -1: Member \"On\" does not exist."},
                           {"", "Map(\"cave\").On", "Empty"},
                           {"", "Map(\"cave\").Snow", "Empty"},
                       });
    // The refused On assignment did not reach the map's own flag either.
    EXPECT_EQ(cave().shown, 0);
    // Each density change renews that map's weather particles at once; reads renew nothing.
    EXPECT_EQ(weatherPlaced, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST_F(MapMembersTest, InterfaceMapsAreOnlyShownOrHidden) {
    ASSERT_EQ(run("SET Interface(\"hud\").On = 0"), "ok");
    EXPECT_EQ(state.hudWanted, 0);  // the hud is the renderer's flag, not the map's own
    EXPECT_EQ(hud().shown, 0);
    ASSERT_EQ(run("SET Interface(\"hud\").On = 1"), "ok");
    EXPECT_EQ(state.hudWanted, 1);
    EXPECT_EQ(hud().shown, 0);
    // The map's own flag is still 0, so this 1 can only come from hudWanted.
    EXPECT_EQ(value("Interface(\"hud\").On"), "Byte 1");
    ASSERT_EQ(run("SET Interface(\"HUD\").On = 1"), "ok");  // the name is compared exactly
    EXPECT_EQ(upperHud().shown, 1);
    EXPECT_EQ(run("SET Interface(\"HUD\").Clouds = 4"), "fault -1: Member \"Clouds\" does not exist.");
    EXPECT_EQ(run("SET Interface(\"HUD\").Fog = 1"), "fault -1: Member \"Fog\" does not exist.");
    // A refused member must leave the field untouched as well as fault, and must not renew the
    // weather.
    EXPECT_EQ(upperHud().cloudDensity, 0.0f);
    EXPECT_EQ(upperHud().fogOn, 0);
    EXPECT_TRUE(weatherPlaced.empty());
    EXPECT_EQ(value("Interface(\"HUD\").Clouds"), "Empty");
}

TEST_F(MapMembersTest, Explosions) {
    addLooks(true);
    // The arguments are x, y, a size and the damage. The size 128 arrives as a scale of 2, and the
    // damage 19.5 is rounded to 20 rather than cut to 19.
    ASSERT_EQ(run("Map(\"cave\").AddExplosion(100, 50, 128, 19.5)"), "ok");
    ASSERT_EQ(cave().projectiles.size(), 1u);
    const Projectile& blast = cave().projectiles[0];
    // Index 1 is the look after the spark, and the hit interval below is that look's frame time.
    EXPECT_EQ(blast.look, 1);
    EXPECT_EQ(blast.hitInterval, 70);
    EXPECT_EQ(blast.kind, 99);
    EXPECT_EQ(blast.passMode, 3);
    EXPECT_EQ(blast.damage, 20);
    EXPECT_EQ(blast.x, 100.0f);
    EXPECT_EQ(blast.y, 50.0f);
    EXPECT_EQ(blast.z, 0.0f);
    EXPECT_EQ(blast.scaleX, 2.0f);
    EXPECT_EQ(blast.scaleZ, 2.0f);
    EXPECT_EQ(blast.speed, 0.0f);
    EXPECT_EQ(blast.range, 1.0f);
    // These are indices, for which 0 would name the first record, so an explosion that belongs to
    // nobody has to carry -1.
    EXPECT_EQ(blast.shooter, -1);
    EXPECT_EQ(blast.turret, -1);
    EXPECT_EQ(blast.weapon, -1);
    EXPECT_EQ(blast.explosionLook, -1);
    EXPECT_EQ(blast.lastZone, -1);
    EXPECT_EQ(blast.holdLastFrame, 0);
    // A missing argument ends the script before anything is added.
    EXPECT_EQ(run("Map(\"cave\").AddExplosion(1, 2, 64)"), "fault 9: Subscript out of range");
    EXPECT_EQ(cave().projectiles.size(), 1u);
}

TEST_F(MapMembersTest, ExplosionWithoutItsLookAddsNothing) {
    addLooks(false);
    // With only the spark defined the script still ends well and simply adds nothing, unlike
    // PlayEffect, which faults on an effect name it cannot find.
    ASSERT_EQ(run("Map(\"cave\").AddExplosion(100, 50, 128, 20)"), "ok");
    EXPECT_TRUE(cave().projectiles.empty());
}

TEST_F(MapMembersTest, Effects) {
    addLooks(true);
    // The name is matched without its outer spaces and whatever its letter case, so " spark "
    // finds Spark. After it come x, y, z, the three scales, speed, angle, damage and whether the
    // last frame is held. Most values differ, so that two swapped arguments would show.
    ASSERT_EQ(run("Map(\"town\").PlayEffect(\" spark \", 1, 2, 3, 0.5, 1.5, 2, 0.2, 1.25, 7, \"true\")"), "ok");
    ASSERT_EQ(town().projectiles.size(), 1u);
    const Projectile& spark = town().projectiles[0];
    EXPECT_EQ(spark.look, 0);
    EXPECT_EQ(spark.hitInterval, 40);
    EXPECT_EQ(spark.kind, 99);
    EXPECT_EQ(spark.passMode, 3);
    EXPECT_EQ(spark.damage, 7);
    EXPECT_EQ(spark.holdLastFrame, 1);
    EXPECT_EQ(spark.x, 1.0f);
    EXPECT_EQ(spark.y, 2.0f);
    EXPECT_EQ(spark.z, 3.0f);
    EXPECT_EQ(spark.scaleX, 0.5f);
    EXPECT_EQ(spark.scaleY, 1.5f);
    EXPECT_EQ(spark.scaleZ, 2.0f);
    EXPECT_EQ(spark.speed, 0.2f);
    EXPECT_EQ(spark.angle, 1.25f);
    EXPECT_EQ(spark.range, 1.0f);
    EXPECT_EQ(spark.shooter, -1);
    EXPECT_EQ(spark.lastZone, -1);

    // Refused effects leave the list as it was.
    struct Case {
        const char* line;
        const char* outcome;
    };
    // These fail in turn on an unknown name, on ten arguments where eleven are needed, and on the
    // last argument. The last case shows that nothing is added until all arguments have been
    // converted.
    const Case refused[] = {
        {"Map(\"town\").PlayEffect(\"Smoke\", 1, 2, 3, 1, 1, 1, 0, 0, 0, \"false\")",
         "fault -1: Effect \"Smoke\" does not exist."},
        {"Map(\"town\").PlayEffect(\"Spark\", 1, 2, 3, 1, 1, 1, 0, 0, 0)", "fault 9: Subscript out of range"},
        {"Map(\"town\").PlayEffect(\"Spark\", 1, 2, 3, 1, 1, 1, 0, 0, 0, \"maybe\")",
         "fault -1: Boolean \"maybe\" is invalid."},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(run(c.line), c.outcome) << c.line;
        EXPECT_EQ(town().projectiles.size(), 1u) << c.line;
    }
}

// Regression: runs that each played a held effect (a field's script, every 40 ms) piled them up without end. A
// run that adds a record to a map already holding as many as a whole budget pays for is charged all of them.
TEST_F(MapMembersTest, ARecordAddedWhereTooManyStandIsChargedThemAll) {
    addLooks(true);
    const std::string effect = "Map(\"town\").PlayEffect(\"Spark\", 1, 2, 3, 1, 1, 1, 0, 0, 0, \"true\")";
    const std::string explosion = "Map(\"town\").AddExplosion(100, 50, 128, 20)";
    for (const std::string& line : {effect, explosion}) {
        // Starts each line one record short of the limit, cutting off what the line before it left
        // behind. The first run finds StandingDrawnRecords - 1 records and passes. The second
        // finds the full number and faults, yet its record has been added by then, which gives the
        // limit plus one.
        town().projectiles.resize(StandingDrawnRecords - 1);
        EXPECT_EQ(run(line), "ok") << line;
        EXPECT_EQ(run(line), "fault -1: " + toUtf8(WorkBudgetMessage)) << line;
        EXPECT_EQ(town().projectiles.size(), static_cast<std::size_t>(StandingDrawnRecords + 1)) << line;
    }
}

}  // namespace
}  // namespace yeb::test
