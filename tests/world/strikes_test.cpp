// Area strikes on characters, vehicles and zones, and vehicle damage and wrecks.
#include <gtest/gtest.h>

#include "combat_testing.h"
#include "world/area_strikes.h"
#include "world/damage.h"
#include "world/vehicle_damage.h"
#include "world/world_objects.h"

namespace yeb::test {
namespace {

using Triples = std::vector<ScriptTriple>;

struct StrikeTest : CombatFixture {
    std::int32_t attacker = -1;
    std::int32_t carType = -1;
    void SetUp() override {
        addStatistics();
        attacker = addFighter(300.0f, 100.0f);  // outside the areas struck unless a test includes it
        carType = addVehicleType(64, 32);
    }
    std::int16_t strike(const Rect& rect, std::int32_t by, bool hitAll = false, std::int32_t weapon = -1,
                        std::int32_t projectile = -1, float z = 0.0f, std::int32_t damage = 7) {
        return strikeArea(world, map, rect, 0.0f, {.character = by, .weapon = weapon}, z, damage, projectile, hitAll);
    }
    std::int32_t hp(std::int32_t c) { return stat(c, 0).current; }
    Rect around(const Character& c) { return c.collisionBox; }
};

TEST_F(StrikeTest, MeleeSparesTheAttackerAndItsTeamAndExplosionsDoNot) {
    const std::int32_t mate = addFighter(100.0f, 100.0f);
    const std::int32_t foe = addFighter(100.0f, 100.0f);
    const std::int32_t loner = addFighter(100.0f, 100.0f);
    character(map, attacker).team = 1;
    character(map, mate).team = 1;
    character(map, foe).team = 2;
    scriptResult = [](const ScriptRun& run) {
        return run.ownerKind == ScriptOwnerKind::system && run.ownerIndex == 3 ? Variant::fromLong(10) : Variant{};
    };
    const Rect area = makeRect(80, 80, 320, 120);
    EXPECT_EQ(strike(area, attacker), -1);
    EXPECT_EQ((std::vector<std::int32_t>{hp(attacker), hp(mate), hp(foe), hp(loner)}),
              (std::vector<std::int32_t>{100, 100, 90, 90}));
    EXPECT_EQ(strike(area, attacker, true), -1);
    EXPECT_EQ((std::vector<std::int32_t>{hp(attacker), hp(mate), hp(foe), hp(loner)}),
              (std::vector<std::int32_t>{90, 90, 80, 80}));
    character(map, attacker).team = -1;
    strike(area, attacker);
    EXPECT_EQ(hp(mate), 80) << "an attacker without a team strikes every team";
}

TEST_F(StrikeTest, DamageScriptGetsTheTargetAndTheWeaponHeldWhenNoneIsGiven) {
    const std::int32_t victim = addFighter(100.0f, 100.0f);
    const std::int32_t sword = addItem(weaponItem(0));
    character(map, attacker).equipment[0].itemType = sword;
    scriptResult = [](const ScriptRun& run) { return run.ownerIndex == 3 ? Variant::fromLong(4) : Variant{}; };
    strike(makeRect(80, 80, 120, 120), attacker);
    const ScriptRun& damage = recorder.scripts[0];
    EXPECT_EQ(damage.ownerKind, ScriptOwnerKind::system);
    EXPECT_EQ((std::array<std::int32_t, 7>{damage.ownerIndex, damage.event, damage.map, damage.relateCharacter,
                                           damage.relateVehicle, damage.relateTurret, damage.relateItem}),
              (std::array<std::int32_t, 7>{3, victim, map, attacker, -1, -1, sword}));
    EXPECT_EQ(recorder.scripts[1].relateItem, sword) << "the hurt events name the weapon too";
    EXPECT_EQ(hp(victim), 96);

    recorder.scripts.clear();
    strike(makeRect(80, 80, 120, 120), -1, false, sword);
    EXPECT_EQ(recorder.scripts[0].relateCharacter, -3) << "the item is the attacker";
    recorder.scripts.clear();
    strike(makeRect(80, 80, 120, 120), -1, false, -1, -1, 0.0f, 9);
    EXPECT_EQ(hp(victim), 96 - 4 - 9);
    EXPECT_EQ(recorder.scripts.front().ownerIndex, 5) << "without attacker and weapon no damage script runs";
}

// The damage script's value is made whole as any number the world takes is, and held at the largest amount either
// way; only a value that is no number is logged and does no damage.
TEST_F(StrikeTest, DamageScriptReturnValuesAreMadeWholeAndHeldAndNoNumberDoesNoDamage) {
    const std::int32_t victim = addFighter(100.0f, 100.0f);
    struct Case {
        const char* what;
        Variant value;
        std::int32_t left;  // of 100 hit points
        std::size_t errorLines;
    };
    const std::vector<Case> cases{
        {"a number", Variant::fromLong(12), 88, 0},
        {"a half goes to even", Variant::fromDouble(2.5), 98, 0},
        {"text of a number", Variant::fromString(u"5"), 95, 0},
        {"empty", Variant{}, 100, 0},
        {"text", Variant::fromString(u"lots"), 100, 1},
        {"beyond 32 bits: the hardest hit", Variant::fromDouble(1e12), 0, 0},
        {"beyond 32 bits below zero: the largest heal", Variant::fromDouble(-1e12), 2147483647, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        errors.clear();
        stat(victim, 0).current = 100;
        scriptResult = [&](const ScriptRun& run) { return run.ownerIndex == 3 ? k.value : Variant{}; };
        strike(makeRect(80, 80, 120, 120), -1, true, 0);
        EXPECT_EQ(hp(victim), k.left);
        EXPECT_EQ(errors.size(), k.errorLines);
    }
}

TEST_F(StrikeTest, VerticalReachUsesTheAttackersAndTheTargetsHeights) {
    struct Case {
        float targetZ;
        std::int32_t attackerBody;
        std::int32_t targetBody;
        bool struck;
    };
    const std::vector<Case> cases{
        {0.0f, 64, 64, true},  {40.0f, 40, 64, true},  {40.0f, 39, 64, false},
        {-10.0f, 0, 10, true}, {-10.0f, 64, 9, false}, {-0.5f, 64, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.targetZ);
        state.maps[map].characters.clear();
        const std::int32_t a = addCharacter(map, 300.0f, 300.0f, addBody(k.attackerBody));
        const std::int32_t t = addCharacter(map, 100.0f, 100.0f, addBody(k.targetBody));
        character(map, t).stats = {StatValue{100, 100}};
        character(map, t).z = k.targetZ;
        EXPECT_EQ(strike(makeRect(80, 80, 120, 120), a) == -1, k.struck);
    }
}

TEST_F(StrikeTest, SkippedCharactersAndTurnedRectangles) {
    const std::int32_t victim = addFighter(100.0f, 100.0f);
    for (auto skip : std::vector<std::function<void(Character&)>>{
             [](Character& c) { c.nonExistent = 1; }, [](Character& c) { c.noRect = 1; },
             [](Character& c) { c.vehicleIndex = 0; }, [](Character& c) { c.state = CharacterDead; }}) {
        Character saved = character(map, victim);
        skip(character(map, victim));
        EXPECT_EQ(strike(makeRect(80, 80, 120, 120), -1), 0);
        character(map, victim) = saved;
    }
    // A thin rectangle above the victim's box touches it only once turned a quarter about its centre.
    const Rect box = character(map, victim).collisionBox;
    const std::int32_t centre = (box.left + box.right) / 2;
    const Rect across = makeRect(centre - 40, box.top - 31, centre + 40, box.top - 29);
    EXPECT_EQ(strikeArea(world, map, across, 0.0f, NoAttacker, 0.0f, 1, -1, false), 0);
    EXPECT_EQ(strikeArea(world, map, across, 1.5707964f, NoAttacker, 0.0f, 1, -1, false), -1);
}

TEST_F(StrikeTest, VehiclesWithinReachAreStruckButNotWrecksOrTheAttackingVehicle) {
    struct Case {
        const char* what;
        float z;
        std::int32_t wrecked;
        bool struck;
    };
    const std::vector<Case> cases{
        {"level", 0.0f, 0, true}, {"54 up", 54.0f, 0, true}, {"54.5 up", 54.5f, 0, false}, {"wrecked", 0.0f, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[map].vehicles.clear();
        const std::int32_t car = addVehicle(map, carType, 400.0f, 400.0f);
        vehicle(car).z = k.z;
        vehicle(car).wrecked = k.wrecked;
        recorder.scripts.clear();
        EXPECT_EQ(strike(makeRect(420, 390, 440, 410), -1) == -1, k.struck);  // across the right side
        EXPECT_EQ(vehicle(car).hp, k.struck ? 93 : 100);
    }
    const std::int32_t car = 0;
    vehicle(car).wrecked = 0;
    EXPECT_EQ(strikeArea(world, map, makeRect(420, 390, 440, 410), 0.0f, {.vehicle = car}, 0.0f, 7, -1, false), 0);
    EXPECT_EQ(strikeArea(world, map, makeRect(420, 390, 440, 410), 0.0f, {.vehicle = car}, 0.0f, 7, -1, true), -1);
}

TEST_F(StrikeTest, ZoneEventsOncePerEntryOfAProjectileAndAtEveryMeleeStrike) {
    const std::int32_t zone = addZone(map, makeRect(500, 500, 600, 600), false);
    state.maps[map].projectiles.resize(1);
    state.maps[map].projectiles[0].lastZone = -1;
    const Rect inside = makeRect(540, 540, 560, 560);
    const Rect outside = makeRect(700, 700, 720, 720);
    auto zoneEvents = [&] {
        std::int32_t n = 0;
        for (const auto& t : scriptTriples()) n += t.kind == ScriptOwnerKind::zone;
        return n;
    };
    for (const Rect& r : {inside, inside, outside, inside}) strike(r, attacker, false, -1, 0);
    EXPECT_EQ(zoneEvents(), 2);
    EXPECT_EQ(state.maps[map].projectiles[0].lastZone, zone);
    state.maps[map].zones[zone].noRect = 1;
    strike(inside, attacker, false, -1, 0);
    EXPECT_EQ(state.maps[map].projectiles[0].lastZone, -1) << "a switched-off zone lets go";
    state.maps[map].zones[zone].noRect = 0;
    strike(inside, attacker, false, -1, 0);
    EXPECT_EQ(zoneEvents(), 3);

    recorder.scripts.clear();
    strike(inside, attacker);
    strike(inside, attacker);
    EXPECT_EQ(zoneEvents(), 2) << "melee";
    EXPECT_EQ(scriptTriples().back(), (ScriptTriple{ScriptOwnerKind::zone, zone, 11}));
    addParty(map, {attacker});
    strike(inside, attacker);
    EXPECT_EQ(scriptTriples().back(), (ScriptTriple{ScriptOwnerKind::zone, zone, 10}));

    recorder.scripts.clear();
    EXPECT_EQ(strike(inside, -1, false, 3), 0) << "only zones touched; no attacker, no zone event";
    EXPECT_EQ(zoneEvents(), 0);
    EXPECT_EQ(strike(inside, attacker), 0);
}

TEST_F(StrikeTest, ScansStopAtTheBoundTakenAtTheirStart) {
    addFighter(100.0f, 100.0f);
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.ownerIndex == 5) addFighter(100.0f, 100.0f);
    };
    strike(makeRect(80, 80, 120, 120), -1);
    EXPECT_EQ(state.maps[map].characters.size(), 3u);
    EXPECT_EQ(hp(2), 100);
}

struct VehicleDamageTest : CombatFixture {
    std::int32_t car = -1;
    std::int32_t driver = -1;
    void SetUp() override {
        addStatistics();
        car = addVehicle(map, addVehicleType(64, 32), 320.0f, 320.0f);
        driver = addFighter(320.0f, 320.0f, 60);
    }
    void seat() {
        vehicle(car).driver = driver;
        character(map, driver).vehicleIndex = car;
    }
};

TEST_F(VehicleDamageTest, HitPointsTimerRepairAndEvents) {
    struct Case {
        const char* what;
        std::int32_t hp;
        std::int32_t maxHp;
        std::int32_t wrecked;
        std::int32_t amount;
        std::int32_t hpAfter;
        std::int32_t hurtTimer;
        std::int32_t wreckedAfter;
        Triples scripts;
    };
    const Triples wreckEvents{
        {ScriptOwnerKind::system, 6, 0}, {ScriptOwnerKind::vehicle, 0, 2}, {ScriptOwnerKind::system, 9, 0}};
    const std::vector<Case> cases{
        {"no maximum", 40, 0, 0, 10, 40, 0, 0, {}},
        {"heal past the maximum", 40, 50, 0, -30, 70, 2500, 0, {{ScriptOwnerKind::system, 6, 0}}},
        {"exactly to zero wrecks", 10, 50, 0, 10, 0, 0, 1, wreckEvents},
        {"overkill stops at zero", 10, 50, 0, 25, 0, 0, 1, wreckEvents},
        {"a wreck healed is repaired", 0, 50, 1, -5, 5, 2500, 0, {{ScriptOwnerKind::system, 6, 0}}},
        {"a wreck hit again", 0, 50, 1, 5, 0, 0, 1, {{ScriptOwnerKind::system, 6, 0}}},
        {"zero after a script set 0", 0, 50, 0, 0, 0, 0, 1, wreckEvents},
        {"zero after a script set 20 on a wreck", 20, 50, 1, 0, 20, 0, 0, {{ScriptOwnerKind::system, 6, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        recorder.scripts.clear();
        Vehicle& v = vehicle(car);
        v.hp = k.hp;
        v.maxHp = k.maxHp;
        v.wrecked = k.wrecked;
        v.hurtTimer = 0;
        damageVehicle(world, map, car, k.amount, NoAttacker);
        EXPECT_EQ(vehicle(car).hp, k.hpAfter);
        EXPECT_EQ(vehicle(car).hurtTimer, k.hurtTimer);
        EXPECT_EQ(vehicle(car).wrecked, k.wreckedAfter);
        EXPECT_EQ(scriptTriples(), k.scripts);
    }
}

TEST_F(VehicleDamageTest, AttackerChoosesTheVehicleEventAndAHurtScriptCanPreventTheWreck) {
    const std::int32_t member = addFighter(100.0f, 100.0f);
    addParty(map, {member});
    damageVehicle(world, map, car, 1, {.character = member});
    damageVehicle(world, map, car, 1, {.character = driver});
    EXPECT_EQ(scriptTriples(), (Triples{{ScriptOwnerKind::system, 6, car},
                                        {ScriptOwnerKind::vehicle, car, 7},
                                        {ScriptOwnerKind::system, 6, car},
                                        {ScriptOwnerKind::vehicle, car, 8}}));
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.ownerIndex == 6) vehicle(car).hp = 30;
    };
    damageVehicle(world, map, car, 500, NoAttacker);
    EXPECT_EQ(vehicle(car).wrecked, 0);
    EXPECT_EQ(vehicle(car).hp, 30);
}

TEST_F(VehicleDamageTest, DriverWithRoomGetsOutAndAgainstAWallDiesInItsSeat) {
    seat();
    damageVehicle(world, map, car, 100, {.weapon = 6});
    EXPECT_EQ(vehicle(car).driver, -1);
    EXPECT_EQ(character(map, driver).vehicleIndex, -1);
    EXPECT_EQ(stat(driver, 0).current, 60);

    vehicle(car).hp = 100;
    vehicle(car).wrecked = 0;
    seat();
    addScenery(map, makeRect(300, 300, 340, 340), 32);
    character(map, driver).x = 0.0f;
    damageVehicle(world, map, car, 100, {.vehicle = 4, .turret = 5, .weapon = 6});
    EXPECT_EQ(character(map, driver).x, 320.0f);
    EXPECT_EQ(stat(driver, 0).current, 0);
    EXPECT_EQ(character(map, driver).state, 2);
    const auto died = std::find_if(recorder.scripts.begin(), recorder.scripts.end(), [](const ScriptRun& r) {
        return r.ownerKind == ScriptOwnerKind::system && r.ownerIndex == 8;
    });
    ASSERT_NE(died, recorder.scripts.end());
    EXPECT_EQ(
        (std::array<std::int32_t, 4>{died->relateCharacter, died->relateVehicle, died->relateTurret, died->relateItem}),
        (std::array<std::int32_t, 4>{driver, 4, 5, 6}));
    EXPECT_EQ(vehicle(car).wrecked, 1);
}

TEST_F(VehicleDamageTest, CollisionDamageFromHeightAndSpeed) {
    const std::int32_t other = addVehicle(map, 0, 600.0f, 600.0f);
    for (auto [z, speed, amount] : {std::tuple{-5.0f, 0.3f, 3}, std::tuple{64.0f, 0.0f, 2}, std::tuple{16.0f, -0.1f, 2},
                                    std::tuple{48.0f, 0.0f, 2}}) {
        vehicle(car).hp = 100;
        vehicle(other).z = z;
        vehicle(other).velocity = speed;
        vehicleHitsVehicle(world, map, car, other);
        EXPECT_EQ(vehicle(car).hp, 100 - amount) << z << " " << speed;
    }
}

}  // namespace
}  // namespace yeb::test
