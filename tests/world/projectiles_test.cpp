// A shot made into projectiles, and hostile characters alerted about a character.
#include <gtest/gtest.h>

#include <cmath>

#include "combat_testing.h"
#include "world/command_word.h"
#include "world/death.h"
#include "world/projectiles.h"
#include "world/world_objects.h"

namespace yeb::test {
namespace {

using Triples = std::vector<ScriptTriple>;

// Gives every test one bullet look at index 0 and one shooter at (100, 100). The floor height of
// 12 differs from the muzzle height of 30 used below, so a test can tell which of the two a
// projectile started from.
struct ProjectileTest : CombatFixture {
    std::int32_t shooter = -1;
    void SetUp() override {
        addStatistics();
        DynamicObjectType bullet;
        bullet.boundsLeft = -6.0f;
        bullet.boundsRight = 10.0f;  // half width 8
        data.dynamicObjectTypes.push_back(bullet);
        shooter = addFighter(100.0f, 100.0f);
        character(map, shooter).floorHeight = 12.0f;
    }
    // Adds a new item on each call and returns its index. Look 0 is set because a weapon without a
    // valid look makes no projectiles.
    std::int32_t weapon(std::int32_t kind, std::int32_t shots, std::int32_t interval = 100) {
        ItemType w = weaponItem(kind, shots);
        w.bulletLook = 0;
        w.interval = interval;
        return addItem(w);
    }
    std::size_t made() const { return state.maps[map].projectiles.size(); }
};

TEST_F(ProjectileTest, ProjectilesPerShotFollowTheKindShotsAndVolleys) {
    struct Case {
        const char* what;
        std::int32_t weaponKind;
        std::int32_t shots;
        std::int32_t interval;
        float factor;
        std::size_t projectiles;
    };
    // Only the automatic rows depend on factor and interval: 255 / 100 = 2.55 counts as three
    // volleys, so 2 shots make 6 projectiles, while factor 1 still gives one volley. An interval
    // of zero or less also means one volley, and a negative shot count makes nothing.
    const std::vector<Case> cases{
        {"melee", 0, 3, 100, 1.0f, 0},
        {"single shot", 1, 3, 100, 1.0f, 3},
        {"automatic at factor 1", 2, 2, 100, 1.0f, 2},
        {"automatic at factor 255", 2, 2, 100, 255.0f, 6},
        {"automatic without an interval", 2, 2, 0, 255.0f, 2},
        {"automatic with a negative interval", 2, 2, -5, 255.0f, 2},
        {"thrown", 3, 2, 100, 1.0f, 2},
        {"negative shots", 1, -4, 100, 1.0f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All rows share one world, so the projectiles and the draw counter must be emptied before
        // each shot.
        state.maps[map].projectiles.clear();
        drawsTaken = 0;
        spawnProjectiles(world, weapon(k.weaponKind, k.shots, k.interval), 0.0f, map, 10, 20, 30, k.factor, false,
                         shooter, -1);
        EXPECT_EQ(made(), k.projectiles);
        EXPECT_EQ(drawsTaken, k.projectiles) << "one draw per projectile that is not exact";
    }
}

TEST_F(ProjectileTest, ProjectileCarriesTheWeaponsValuesAndStartsHalfItsLookAhead) {
    ItemType w = weaponItem(1, 1);
    w.bulletLook = 0;
    w.explosionLook = 5;
    w.triggerMode = 2;
    w.hitInterval = 40;
    w.passMode = 3;
    w.verticalSpeed = 0.5f;
    w.range = 250;
    w.projectileSpeed = 0.75f;
    const std::int32_t gun = addItem(w);
    // A quarter turn points along positive y, so the half width of 8 moves y from 20 to 28.
    const float south = 1.5707964f;
    spawnProjectiles(world, gun, south, map, 10, 20, 30, 1.0f, true, shooter, 4);
    ASSERT_EQ(made(), 1u);
    const Projectile& p = state.maps[map].projectiles[0];
    EXPECT_EQ(p.weapon, gun);
    EXPECT_EQ(p.look, 0);
    EXPECT_EQ(p.explosionLook, 5);
    EXPECT_EQ(p.kind, 1);
    EXPECT_EQ(p.triggerMode, 2);
    EXPECT_EQ(p.hitInterval, 40);
    EXPECT_EQ(p.passMode, 3);
    EXPECT_EQ(p.verticalSpeed, 0.5f);
    EXPECT_EQ(p.range, 250.0f);
    EXPECT_EQ(p.speed, 0.75f);
    EXPECT_EQ(p.shooter, shooter);
    EXPECT_EQ(p.turret, 4);
    EXPECT_EQ(p.angle, south);
    EXPECT_EQ(p.lastZone, -1);
    EXPECT_EQ(p.damage, 0);
    EXPECT_EQ(p.ageMs, 0);
    EXPECT_EQ(p.hitState, 0);
    EXPECT_EQ(p.scaleX * p.scaleY * p.scaleZ, 1.0f);
    // Spelled with the cosine because its float value at this angle is tiny but not exactly zero,
    // and the comparison is exact.
    EXPECT_EQ(p.x, 10.0f + 8.0f * std::cos(south));
    EXPECT_EQ(p.y, 28.0f);
    EXPECT_EQ(p.z, 30.0f);
    // The `true` passed to the shot makes it exact, so no random number is used up.
    EXPECT_EQ(drawsTaken, 0u);
}

TEST_F(ProjectileTest, SpreadTakesOneDrawPerProjectileWithinAnEighthTurnEachSide) {
    ItemType w = weaponItem(1, 3);
    w.bulletLook = 0;
    // Accuracy 0 gives the full spread, 0.7853982 radians wide and centred on the aim. A draw of 0
    // lands 0.3926991 below it, 0.5 lands on it, and 0.99 lands about 0.3848 above it.
    w.accuracy = 0.0f;
    const std::int32_t gun = addItem(w);
    draws = {0.0f, 0.5f, 0.99f};
    spawnProjectiles(world, gun, 1.0f, map, 0, 0, 0, 1.0f, false, -1, -1);
    ASSERT_EQ(made(), 3u);
    EXPECT_EQ(state.maps[map].projectiles[0].angle, 1.0f - 0.3926991f);
    EXPECT_EQ(state.maps[map].projectiles[1].angle, 1.0f);
    EXPECT_EQ(state.maps[map].projectiles[2].angle, 1.0f + (0.99f * 0.7853982f - 0.3926991f));
    EXPECT_EQ(drawsTaken, 3u);
}

TEST_F(ProjectileTest, PlacedChargeStartsAtThePlacersFeet) {
    spawnProjectiles(world, weapon(4, 1), 0.0f, map, 10, 20, 30, 1.0f, true, shooter, -1);
    spawnProjectiles(world, weapon(4, 1), 0.0f, map, 10, 20, 30, 1.0f, true, -1, -1);
    ASSERT_EQ(made(), 2u);
    const Projectile& placed = state.maps[map].projectiles[0];
    // The placer's position replaces the muzzle, but the half look is still added: 100 + 8 = 108.
    // The height is the placer's floorHeight, not the 30 that was passed.
    EXPECT_EQ(placed.x, 108.0f);
    EXPECT_EQ(placed.y, 100.0f);
    EXPECT_EQ(placed.z, 12.0f);
    // The same offset applies at the muzzle: 10 + 8 = 18.
    EXPECT_EQ(state.maps[map].projectiles[1].x, 18.0f) << "without a placer, at the muzzle";
}

TEST_F(ProjectileTest, MissingLookLogsOneLineAfterTheAlertAndTheItemUse) {
    // No look is assigned here, so the first shot runs with whatever weaponItem leaves, which must
    // count as missing.
    ItemType w = weaponItem(1, 3);
    w.name = u"Blaster";
    // The ammunition is added first because the weapon stores its index.
    w.ammunition = addItem(namedItem(u"Cell"));
    const std::int32_t blaster = addItem(w);
    spawnProjectiles(world, blaster, 0.0f, map, 0, 0, 0, 1.0f, false, shooter, -1);
    w.bulletLook = 9;  // beyond the looks
    spawnProjectiles(world, addItem(w), 0.0f, map, 0, 0, 0, 1.0f, false, shooter, -1);
    EXPECT_EQ(made(), 0u);
    // One line per call, although each weapon fires three shots.
    EXPECT_EQ(errors, (std::vector<std::u16string>{u"Weapon \"Blaster\" is missing bullet texture.",
                                                   u"Weapon \"Blaster\" is missing bullet texture."}));
    // The use scripts run even though no projectile appears: first the weapon's own, then the
    // ammunition's, which names the weapon as its related item.
    EXPECT_EQ(scriptTriples()[0], (ScriptTriple{ScriptOwnerKind::item, blaster, 1}));
    EXPECT_EQ(scriptTriples()[1], (ScriptTriple{ScriptOwnerKind::item, w.ammunition, 1}));
    EXPECT_EQ(recorder.scripts[1].relateItem, blaster);
    // The shots were not exact, yet no draw may be spent on projectiles that are never made.
    EXPECT_EQ(drawsTaken, 0u);
}

TEST_F(ProjectileTest, CorruptShotCountIsHeldToTheLimitWithOneLine) {
    // Each number fits in 32 bits, but shots times volleys comes to about 4e18, so the count has
    // to be limited without overflowing on the way.
    spawnProjectiles(world, weapon(2, 2000000000, 1), 0.0f, map, 0, 0, 0, 2000000000.0f, true, -1, -1);
    EXPECT_EQ(made(), static_cast<std::size_t>(MaxProjectilesPerShot));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ProjectileTest, NonWeaponItemOnlyRunsItsUse) {
    const std::int32_t potion = addItem(usableItem({0, 0, 0}, 1));
    spawnProjectiles(world, potion, 0.0f, map, 0, 0, 0, 1.0f, false, shooter, -1);
    EXPECT_EQ(made(), 0u);
    EXPECT_EQ(scriptTriples(), (Triples{{ScriptOwnerKind::item, potion, 1}}));
}

// Sets up three teams whose relations are indexed by the other team. The target belongs to team 1,
// which team 0 regards as hostile and team 2 as neutral.
struct AlertTest : CombatFixture {
    std::int32_t target = -1;
    void SetUp() override {
        addStatistics();
        state.teams = {Team{u"Guards", {Friendly, Hostile, Neutral}}, Team{u"Heroes", {Hostile, Friendly, Neutral}},
                       Team{u"Cats", {Neutral, Neutral, Friendly}}};
        target = addFighter(100.0f, 100.0f);
        character(map, target).team = 1;
    }
    // Makes a fighter that qualifies for an alert by default; tests then change one property to
    // rule it out.
    std::int32_t guard(float x, float y) {
        const std::int32_t g = addFighter(x, y);
        Character& c = character(map, g);
        c.team = 0;
        c.aiEnabled = 1;
        return g;
    }
};

TEST_F(AlertTest, OnlyIdleOrHomingHostileAiOnFootWithinTheCircleIsAlerted) {
    struct Case {
        const char* what;
        std::function<void(Character&)> change;
        bool alerted;
    };
    // Each row changes one thing on a qualifying guard. Only an aiEnabled of 1 counts as having
    // AI, and a team of -1 or 7 has no entry in the three-team table, so it must be rejected
    // before any lookup.
    const std::vector<Case> cases{
        {"idle", [](Character&) {}, true},
        {"going home", [](Character& c) { c.aiState = ReturnHomeAiState; }, true},
        {"already chasing", [](Character& c) { c.aiState = 1; }, false},
        {"attacking", [](Character& c) { c.aiState = 3; }, false},
        {"no AI", [](Character& c) { c.aiEnabled = 2; }, false},
        {"neutral", [](Character& c) { c.team = 2; }, false},
        {"friendly", [](Character& c) { c.team = 1; }, false},
        {"no team", [](Character& c) { c.team = -1; }, false},
        {"team outside the table", [](Character& c) { c.team = 7; }, false},
        {"in a vehicle", [](Character& c) { c.vehicleIndex = 0; }, false},
        {"in a turret", [](Character& c) { c.turretIndex = 0; }, false},
        {"dead", [](Character& c) { c.state = CharacterDead; }, false},
        {"dying still notices", [](Character& c) { c.state = CharacterDying; }, true},
        {"out of play", [](Character& c) { c.nonExistent = 1; }, false},
        {"on the circle", [](Character& c) { c.x = 180.0f; }, true},
        {"just beyond it", [](Character& c) { c.x = 180.01f; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::int32_t g = guard(100.0f, 20.0f);  // 80 px north of the target
        k.change(character(map, g));
        // The two distance rows change only x. Moving y onto the target's row makes x alone decide
        // the distance: 80 is still inside, 80.01 is not.
        if (character(map, g).x != 100.0f) character(map, g).y = 100.0f;
        // The default guard stands exactly 80 away, so the other alerted rows rely on the circle
        // including its edge too.
        alertHostiles(world, map, target, 100.0f, 100.0f, 80.0f);
        EXPECT_EQ(character(map, g).attackTarget == target, k.alerted);
        EXPECT_EQ(character(map, g).aiBehaviour == command::Follow, k.alerted);
        // Takes this guard out of play so that it does not react again in later rows.
        character(map, g).nonExistent = 1;
    }
}

TEST_F(AlertTest, NewTargetRaisesLostThenGainedAndTheSameTargetOnlyChasesAgain) {
    const std::int32_t g = guard(110.0f, 100.0f);
    character(map, g).attackTarget = 0 + target + 5;
    alertHostiles(world, map, target, 100.0f, 100.0f, 50.0f);
    // Event 2 reports the old target and must come before event 1, which reports the new one.
    EXPECT_EQ(scriptTriples(), (Triples{{ScriptOwnerKind::character, g, 2}, {ScriptOwnerKind::character, g, 1}}));
    EXPECT_EQ(recorder.scripts[0].relateCharacter, target + 5);
    EXPECT_EQ(recorder.scripts[1].relateCharacter, target);
    EXPECT_EQ(character(map, g).aiState, ChaseAiState);

    recorder.scripts.clear();
    // A guard that is already chasing is skipped, so its state must go back to idle for the second
    // alert to reach it.
    character(map, g).aiState = 0;
    alertHostiles(world, map, target, 100.0f, 100.0f, 50.0f);
    EXPECT_TRUE(recorder.scripts.empty());
    EXPECT_EQ(character(map, g).aiState, ChaseAiState);
}

TEST_F(AlertTest, CharactersAddedByAnEventAreNotScanned) {
    const std::int32_t g = guard(110.0f, 100.0f);
    character(map, g).attackTarget = -1;
    // The newcomer is hostile, idle and 5 pixels from the centre, so it would qualify. If the scan
    // took in additions, each alert would add another guard and it would never end.
    recorder.onScript = [this](const ScriptRun&) { guard(105.0f, 100.0f); };
    alertHostiles(world, map, target, 100.0f, 100.0f, 50.0f);
    EXPECT_EQ(scriptTriples(), (Triples{{ScriptOwnerKind::character, g, 1}}))
        << "no lost-target event without an old target";
    EXPECT_EQ(character(map, g + 1).attackTarget, -1);
}

}  // namespace
}  // namespace yeb::test
