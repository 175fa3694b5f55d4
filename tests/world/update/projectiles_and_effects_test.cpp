/*
 * Checks what updateMapProjectiles does in a frame to the entries of a map's projectile list: how
 * they move, strike, go off, turn into explosions and leave the list. Flying shots, placed charges
 * and effects share one type, told apart by kind, and some fields change meaning with it, such as
 * speed and range. A test fills the list with addShot, addEffect or addCharge, lets run play the
 * frames, and then reads the entries again by index. Reading them afresh matters because an entry
 * may become its explosion in place, or leave and let later ones move down. Loops over cases clear
 * the list first.
 */
#include "world/update/projectiles_and_effects.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "base/geometry.h"
#include "data/quantities.h"
#include "world/combat_testing.h"

namespace yeb::test {
namespace {

// A 640 x 640 map. Look 0: one 8 x 8 picture of one 100-ms cell; look 1: four keyframes of 100 ms; look 2: a
// type without pictures; look 3: one 8 x 8 picture of ten 100-ms cells.
struct ProjectileStageTest : CombatFixture {
    // Looks are named by their index, so the order of these calls decides what look 0 to 3 mean in
    // every test. The bare type in third place has no frames on purpose.
    void SetUp() override {
        addStatistics();
        addLook(1, 100, 0);
        addLook(1, 100, 4);
        data.dynamicObjectTypes.emplace_back();
        addLook(10, 100, 0);
    }
    void addLook(std::uint8_t cells, std::int32_t cellMs, std::size_t keyframes) {
        DynamicObjectType& type = data.dynamicObjectTypes.emplace_back();
        DynamicObjectFrame& frame = type.frames.emplace_back();
        frame.width = 8;
        frame.height = 8;
        frame.cells = cells;
        frame.cellMs = cellMs;
        // With no keyframes the length of the animation comes from the cells, as in looks 0 and 3;
        // with keyframes it comes from their number and frameMs, as in look 1.
        type.keyAnimations.resize(keyframes);
        type.frameMs = 100;
    }
    std::vector<Projectile>& list() { return state.maps[map].projectiles; }
    Projectile& shot(std::size_t i) { return list()[i]; }
    // A level shot heading east from (x, y), striking as anything, stopping at its first hit, no shooter.
    Projectile& addShot(float x, float y, float speed = 1.0f, float range = 200.0f) {
        // The reference returned points into the vector, so the next entry added may make it
        // dangle. Finish setting up one shot before adding another.
        Projectile& p = list().emplace_back();
        p.kind = 1;
        p.look = 0;
        // With -1 here an ended shot simply leaves the list; with a look it stays as an effect at
        // the same index. Tests that inspect the ending therefore set an explosion look.
        p.explosionLook = -1;
        p.weapon = -1;
        p.shooter = -1;
        p.turret = -1;
        p.lastZone = -1;
        p.x = x;
        p.y = y;
        p.speed = speed;
        p.range = range;
        return p;
    }
    Projectile& addEffect(std::int32_t look, std::int32_t ageMs, bool hold) {
        // An effect stands still, and its range of 1 is never used up because speed is 0. Only its
        // animation can end it.
        Projectile& p = addShot(300.0f, 300.0f, 0.0f, 1.0f);
        p.kind = EffectProjectileKind;
        p.look = look;
        p.ageMs = ageMs;
        p.holdLastFrame = hold ? 1 : 0;
        p.passMode = PassesThroughAll;
        return p;
    }
    // A charge lying at (200, 200) that goes off within 50 pixels and then becomes an effect of look 0.
    Projectile& addCharge(std::uint8_t trigger, float speed, std::int32_t shooter) {
        // For a charge, range is the radius within which it goes off, and speed is a time in
        // milliseconds: the arming delay or the fuse.
        Projectile& p = addShot(200.0f, 200.0f, speed, 50.0f);
        p.kind = PlacedWeapon;
        p.triggerMode = trigger;
        p.explosionLook = 0;
        p.shooter = shooter;
        return p;
    }
    void run(std::int32_t frames = 1, std::int32_t elapsedMs = Frame) {
        for (std::int32_t f = 0; f < frames; ++f) updateMapProjectiles(world, map, elapsedMs);
    }
    std::int32_t hp(std::int32_t c) { return stat(c, 0).current; }
};

TEST_F(ProjectileStageTest, AShotFliesWholeStepsAndEndsWhereItsRangeRunsOut) {
    // Each frame moves 0.5 * 20 = 10 pixels. Nine frames reach 190 with 10 of the range left; the
    // tenth reaches 200 and uses up the rest.
    Projectile& p = addShot(100.0f, 100.0f, 0.5f, 100.0f);
    p.explosionLook = 3;
    run(9, 20);
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(shot(0).kind, 1);
    EXPECT_FLOAT_EQ(shot(0).x, 190.0f);
    EXPECT_EQ(shot(0).ageMs, 180);
    run(1, 20);
    // The range is used up after the move, so the last step is a whole one; the explosion starts there.
    ASSERT_EQ(list().size(), 1u);
    const Projectile& effect = shot(0);
    EXPECT_EQ(effect.kind, EffectProjectileKind);
    EXPECT_EQ(effect.look, 3);
    EXPECT_EQ(effect.explosionLook, -1);
    EXPECT_FLOAT_EQ(effect.x, 200.0f);
    EXPECT_EQ(effect.ageMs, 0);
    EXPECT_EQ(effect.range, 1.0f);
    EXPECT_EQ(effect.passMode, PassesThroughAll);
    // Look 3 plays ten cells of 100 ms. 51 frames of 20 ms make 1020 ms, just past its 1000.
    run(51, 20);
    EXPECT_TRUE(list().empty()) << "the explosion ends with its animation";
}

TEST_F(ProjectileStageTest, PassModesMeetWallsAndCharactersAsTheirRulesSay) {
    // The shot at (100, 100) sweeps 88 .. 128 east this frame; the wall or the character stands at 120.
    struct Case {
        const char* what;
        bool wall;
        std::uint8_t passMode;
        std::uint8_t trigger;
        // Matters to the modes that fly on through a character: with 0 they never strike. A shot
        // that stops or turns back at the character strikes on contact without it.
        std::int32_t interval;
        bool ended;  // became its explosion
        float x;
        float angle;
        std::int32_t hpLost;
    };
    // From x 100 a full step of 16 ends at 116. A stopped shot ends halfway, at 108. A bouncing
    // one takes its whole step the other way from where it was, ending at 84. With an interval of
    // 16 the age goes from 0 to 16 and passes one multiple, so there is one strike of 10.
    const Case cases[] = {
        {"a wall stops the first-hit shot halfway", true, StopsAtFirstHit, StrikesAlways, 0, true, 108.0f, 0.0f, 0},
        {"an unknown mode stops like the first-hit one", true, 9, StrikesAlways, 0, true, 108.0f, 0.0f, 0},
        {"a wall turns the bouncing shot back", true, TurnsBack, StrikesAlways, 0, false, 84.0f, HalfTurn, 0},
        {"a wall stops the shot that flies through characters", true, FliesThroughCharacters, StrikesAlways, 0, true,
         108.0f, 0.0f, 0},
        {"nothing stops the shot that passes everything", true, PassesThroughAll, StrikesAlways, 0, false, 116.0f, 0.0f,
         0},
        {"the first-hit shot strikes and stops", false, StopsAtFirstHit, StrikesAlways, 0, true, 108.0f, 0.0f, 10},
        {"the bouncing shot strikes and turns back", false, TurnsBack, StrikesAlways, 0, false, 84.0f, HalfTurn, 10},
        {"flying through, without an interval it never strikes", false, FliesThroughCharacters, StrikesAlways, 0, false,
         116.0f, 0.0f, 0},
        {"flying through, it strikes once per interval passed", false, FliesThroughCharacters, StrikesAlways, 16, false,
         116.0f, 0.0f, 10},
        {"passing everything, it strikes in flight", false, PassesThroughAll, StrikesInFlight, 16, false, 116.0f, 0.0f,
         10},
        {"striking only as an effect, the character is an obstacle", false, StopsAtFirstHit, StrikesAsEffect, 0, true,
         108.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list().clear();
        state.maps[map].sceneries.clear();
        state.maps[map].characters.clear();
        if (c.wall) addScenery(map, makeRect(120, 80, 140, 120));
        const std::int32_t target = c.wall ? -1 : addFighter(120.0f, 96.0f);
        Projectile& p = addShot(100.0f, 100.0f);
        p.passMode = c.passMode;
        p.triggerMode = c.trigger;
        p.hitInterval = c.interval;
        p.damage = 10;
        // Look 3 lasts 1000 ms, so a shot that ended is still in the list as an effect and both
        // outcomes leave one entry.
        p.explosionLook = 3;
        run();
        ASSERT_EQ(list().size(), 1u);
        EXPECT_EQ(shot(0).kind == EffectProjectileKind, c.ended);
        EXPECT_FLOAT_EQ(shot(0).x, c.x);
        // Angle and range are compared only while the shot still flies, since becoming an
        // explosion sets the range to 1.
        if (!c.ended) {
            EXPECT_FLOAT_EQ(shot(0).angle, c.angle);
            EXPECT_FLOAT_EQ(shot(0).range, 184.0f) << "the range counts down after a turn too";
        }
        if (target >= 0) {
            EXPECT_EQ(100 - hp(target), c.hpLost);
        }
    }
}

TEST_F(ProjectileStageTest, RepeatedStrikesFollowTheMultiplesOfTheIntervalPassed) {
    struct Case {
        std::int32_t ageBefore;
        std::int32_t elapsedMs;
        std::int32_t interval;
        std::int32_t damage;
        std::int32_t strikes;
    };
    // The strikes are the multiples of the interval after the old age, up to the new one. From 50
    // to 300 these are 100, 200 and 300, so 3 strikes; from 10 to 26 there are none; from 90 to
    // 106 there is 1, although only 16 ms passed. An interval of 0 or below gives none, and
    // neither does a damage of 0.
    const Case cases[] = {
        {0, 250, 100, 5, 2}, {50, 250, 100, 5, 3}, {10, 16, 100, 5, 0}, {90, 16, 100, 5, 1},
        {0, 250, 0, 5, 0},   {0, 250, -5, 5, 0},   {0, 250, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.ageBefore << " + " << c.elapsedMs << ", every " << c.interval);
        list().clear();
        state.maps[map].characters.clear();
        const std::int32_t victim = addFighter(300.0f, 296.0f);
        Projectile& e = addEffect(3, c.ageBefore, false);
        e.hitInterval = c.interval;
        e.damage = c.damage;
        run(1, c.elapsedMs);
        EXPECT_EQ(100 - hp(victim), 5 * c.strikes);
    }
}

TEST_F(ProjectileStageTest, AnExplosionStrikesItsOwnShooterToo) {
    // The effect is given no damage of its own. The 7 answered for owner index 3 is what takes the
    // shooter from 100 to 93; other scripts answer with an empty value.
    scriptResult = [](const ScriptRun& run) { return run.ownerIndex == 3 ? Variant::fromLong(7) : Variant{}; };
    const std::int32_t shooter = addFighter(300.0f, 296.0f);
    // From 90 the frame's 16 ms pass the 100 mark, which makes exactly one strike.
    Projectile& e = addEffect(3, 90, false);
    e.hitInterval = 100;
    e.shooter = shooter;
    e.weapon = addItem(weaponItem(1));
    run();
    EXPECT_EQ(hp(shooter), 93);
}

TEST_F(ProjectileStageTest, EffectsEndOrHoldTheirLastPicture) {
    struct Case {
        const char* what;
        std::int32_t look;
        bool hold;
        std::int32_t ageBefore;
        bool remains;
        std::int32_t ageAfter;
    };
    // Four keyframes of 100 ms end at 300, the start of the last one, and an effect aged exactly
    // 300 still remains; 316 is past it. One cell of 100 ms lasts through 99, so 96 remains and
    // 106 does not. A held effect has its age cut back to that last value, 300 or 99, and stays.
    const Case cases[] = {
        {"keyframes: at the start of the last step", 1, false, 284, true, 300},
        {"keyframes: past it", 1, false, 300, false, 0},
        {"keyframes held", 1, true, 300, true, 300},
        {"cells: within them", 0, false, 80, true, 96},
        {"cells: past them", 0, false, 90, false, 0},
        {"cells held on the last millisecond", 0, true, 90, true, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list().clear();
        addEffect(c.look, c.ageBefore, c.hold);
        run();
        ASSERT_EQ(list().size(), c.remains ? 1u : 0u);
        if (c.remains) {
            EXPECT_EQ(shot(0).ageMs, c.ageAfter);
        }
    }
}

TEST_F(ProjectileStageTest, ALookOutOfRangeOrWithoutFramesHasNoSizeAndItsAnimationIsOver) {
    // Three ways to have no picture: a type without frames, an index past the last look, and a
    // negative one.
    for (const std::int32_t look : {2, 7, -1}) {
        SCOPED_TRACE(look);
        list().clear();
        addEffect(look, 0, false);
        addEffect(look, 0, true);
        Projectile& p = addShot(100.0f, 100.0f);
        p.look = look;
        run();
        // The list held three entries. With the unheld effect gone, the held one moves to index 0
        // and the shot to index 1, which the checks below rely on.
        ASSERT_EQ(list().size(), 2u) << "the unheld effect ended at once";
        EXPECT_EQ(shot(0).kind, EffectProjectileKind);
        EXPECT_EQ(shot(0).ageMs, 0) << "held at the end of an animation of no length";
        EXPECT_FLOAT_EQ(shot(1).x, 116.0f) << "the shot flies on without a size";
    }
    // Without a size the sweep box is this frame's path alone: a wall just beyond it is not met.
    list().clear();
    addScenery(map, makeRect(126, 90, 140, 110));  // within reach of a shot of look 0
    Projectile& p = addShot(100.0f, 100.0f);
    p.look = 7;
    run();
    ASSERT_EQ(list().size(), 1u);
    EXPECT_FLOAT_EQ(shot(0).x, 116.0f);
}

// A look's file may give any 32-bit size: a shot of the widest at the world's edge, either way, sweeps a box cut
// at the 32-bit plane, which still reaches the origin half a world away, and strikes the fighter standing there.
TEST_F(ProjectileStageTest, TheWidestLookAtTheWorldsEdgeSweepsABoxCutAtThePlane) {
    data.dynamicObjectTypes[0].frames[0].width = std::numeric_limits<std::int32_t>::max();
    data.dynamicObjectTypes[0].frames[0].height = std::numeric_limits<std::int32_t>::max();
    const std::int32_t fighter = addFighter(0.0f, 0.0f);
    for (const float edge : {FarthestPosition, -FarthestPosition}) {
        SCOPED_TRACE(edge);
        // The same fighter is struck in both rounds, so its health is refilled for the second.
        stat(fighter, 0).current = 100;
        list().clear();
        // A range of 1000 outlasts this one frame, so the empty list below comes from the strike
        // and not from a spent range.
        addShot(edge, edge, 1.0f, 1000.0f).damage = 10;
        ASSERT_NO_THROW(run());
        EXPECT_EQ(hp(fighter), 90);
        EXPECT_TRUE(list().empty()) << "the shot stops at what it strikes";
    }
}

TEST_F(ProjectileStageTest, GravityPullsThrownShotsDownAndTheyBounce) {
    constexpr float G = 0.0003136f;
    struct Case {
        const char* what;
        float speedUp;
        float z;
        float speedAfter;
        float zAfter;
    };
    // Gravity changes the speed first, and the new speed then moves the shot. Over 16 ms the pull
    // is about 0.005, so 0.3 becomes about 0.295 and z about 4.72. The results are compared
    // exactly, so these expressions keep the order of the float operations.
    const float rising = 0.3f - G * 16.0f;
    const float falling = -0.1f - G * 16.0f;
    // A vertical speed of 0 marks level flight, free of gravity. In the last case the speed
    // becomes about -0.105 and would carry z from 1 to about -0.68; z is set to 0 and three
    // quarters of the speed is turned upward.
    const Case cases[] = {
        {"level flight stays level", 0.0f, 10.0f, 0.0f, 10.0f},
        {"thrown up from the ground", 0.3f, 0.0f, rising, rising * 16.0f},
        {"hits the ground and bounces", -0.1f, 1.0f, -0.75f * falling, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list().clear();
        Projectile& p = addShot(100.0f, 100.0f, 0.0f);
        p.verticalSpeed = c.speedUp;
        p.z = c.z;
        run();
        ASSERT_EQ(list().size(), 1u);
        EXPECT_EQ(shot(0).verticalSpeed, c.speedAfter);
        EXPECT_EQ(shot(0).z, c.zAfter);
    }
    // A speed that gravity brings to exactly 0 stays the smallest negative one, still under gravity.
    list().clear();
    Projectile& p = addShot(100.0f, 100.0f, 0.0f);
    // Exactly one frame's pull, so that the subtraction leaves 0.
    p.verticalSpeed = G * 16.0f;
    p.z = 5.0f;
    run();
    // The sign bit and the lowest bit make the negative float nearest to 0. A real 0 would mean
    // level flight and leave the shot hanging at z 5.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(shot(0).verticalSpeed), 0x80000001u);
    // Bouncing on until the range is used up, it never flies level again.
    list().clear();
    // At 0.8 pixels a frame the range lasts about 250 frames, while the first fall back to the
    // ground takes about 120. A bounce is thus sure to come before the loop ends.
    Projectile& thrown = addShot(100.0f, 100.0f, 0.05f, 200.0f);
    thrown.verticalSpeed = 0.3f;
    bool bounced = false;
    while (!list().empty()) {
        const float before = shot(0).verticalSpeed;
        run();
        // The last frame removes the shot, and reading index 0 of an empty list would be
        // undefined.
        if (list().empty()) break;
        EXPECT_NE(shot(0).verticalSpeed, 0.0f);
        // Gravity only lowers the speed, so a change from falling to rising can come only from the
        // ground.
        bounced = bounced || (before < 0.0f && shot(0).verticalSpeed > 0.0f);
    }
    EXPECT_TRUE(bounced);
}

TEST_F(ProjectileStageTest, ChargesGoOffByProximityRemoteOrFuse) {
    struct Case {
        const char* what;
        std::uint8_t trigger;
        float speed;                            // arming delay or fuse
        std::function<std::int32_t()> arrange;  // gives the charge's shooter
        std::uint8_t hitState;
        float speedAfter;
    };
    // Distances are measured east from the charge at (200, 200), so near(30) stands inside the
    // radius of 50.
    const auto near = [this](float dx) { return addFighter(200.0f + dx, 200.0f); };
    // Puts the placer far from the charge, at (400, 400), so that only the button can set it off.
    // The arguments break one condition at a time: the player's map, the button, its latch, or
    // control of the character.
    const auto placer = [this](std::int32_t mapIndex, std::int16_t button, std::int16_t latch, bool controlled) {
        const std::int32_t c = addFighter(400.0f, 400.0f);
        const std::int32_t player = addParty(map, {c});
        Player& pl = state.players[static_cast<std::size_t>(player)];
        pl.mapIndex = mapIndex;
        pl.remoteMineButton = button;
        pl.remoteMineLatch = latch;
        if (!controlled) pl.controlledMember = -1;
        return c;
    };
    const Case cases[] = {
        {"nobody near", ProximityCharge, -1.0f, [] { return -1; }, 0, -1.0f},
        {"someone near while arming", ProximityCharge, 100.0f,
         [&] {
             near(30.0f);
             return -1;
         },
         0, 84.0f},
        {"armed in this frame", ProximityCharge, 10.0f,
         [&] {
             // The delay is counted down before the search for somebody near: 10 - 16 = -6 is
             // below 0, so the charge is armed and goes off in the same frame.
             near(30.0f);
             return -1;
         },
         SetOffNearby, -6.0f},
        {"someone near once armed", ProximityCharge, -1.0f,
         [&] {
             near(30.0f);
             return -1;
         },
         SetOffNearby, -1.0f},
        {"exactly at the radius", ProximityCharge, -1.0f,
         [&] {
             // The distance must be less than the radius; 50 against 50 does not set it off.
             near(50.0f);
             return -1;
         },
         0, -1.0f},
        {"its own shooter once armed", ProximityCharge, -1.0f, [&] { return near(0.0f); }, SetOffNearby, -1.0f},
        {"without a rectangle", ProximityCharge, -1.0f,
         [&] {
             character(map, near(0.0f)).noRect = 1;
             return -1;
         },
         0, -1.0f},
        {"in a vehicle", ProximityCharge, -1.0f,
         [&] {
             character(map, near(0.0f)).vehicleIndex = 0;
             return -1;
         },
         0, -1.0f},
        {"dead", ProximityCharge, -1.0f,
         [&] {
             // A dead character still sets off the charge, unlike one without a rectangle or in a
             // vehicle.
             character(map, near(0.0f)).state = 3;
             return -1;
         },
         SetOffNearby, -1.0f},
        {"its placer holds Remote Mine", RemoteCharge, 0.0f, [&] { return placer(0, 1, 1, true); }, SetOffByOwner,
         0.0f},
        {"the button without its latch", RemoteCharge, 0.0f, [&] { return placer(0, 1, 0, true); }, 0, 0.0f},
        {"the placer's player is on another map", RemoteCharge, 0.0f, [&] { return placer(1, 1, 1, true); }, 0, 0.0f},
        {"the placer is not controlled", RemoteCharge, 0.0f, [&] { return placer(0, 1, 1, false); }, 0, 0.0f},
        {"another player's character holds it", RemoteCharge, 0.0f,
         [&] {
             // The index given back is dropped on purpose: the charge belongs to the second
             // fighter, whom no player controls, so the button held for the first has no effect.
             placer(0, 1, 1, true);
             return near(200.0f);
         },
         0, 0.0f},
        {"the fuse burns", FuseCharge, 20.0f, [] { return -1; }, 0, 4.0f},
        {"the fuse burns out", FuseCharge, 16.0f, [] { return -1; }, SetOffNearby, 0.0f},
        {"an unknown trigger", 7, 16.0f, [&] { return near(0.0f); }, 0, 16.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list().clear();
        state.maps[map].characters.clear();
        state.players.clear();
        // Runs after the lists are emptied and before the charge is added, because the charge
        // needs the index of its shooter.
        const std::int32_t shooter = c.arrange();
        addCharge(c.trigger, c.speed, shooter);
        run();
        ASSERT_EQ(list().size(), 1u);
        // A charge that went off is already an effect of look 0 and keeps its reason in hitState.
        // The table's speedAfter is compared only for charges that stay placed.
        if (c.hitState != 0) {
            EXPECT_EQ(shot(0).kind, EffectProjectileKind);
            EXPECT_EQ(shot(0).hitState, c.hitState);
        } else {
            EXPECT_EQ(shot(0).kind, PlacedWeapon);
            EXPECT_EQ(shot(0).hitState, 0);
            EXPECT_EQ(shot(0).ageMs, 0) << "a charge does not age";
            EXPECT_EQ(shot(0).speed, c.speedAfter);
        }
    }
}

TEST_F(ProjectileStageTest, EveryChargeOfThePlacerGoesOffTogether) {
    const std::int32_t c = addFighter(400.0f, 400.0f);
    Player& pl = state.players[static_cast<std::size_t>(addParty(map, {c}))];
    pl.remoteMineButton = 1;
    pl.remoteMineLatch = 1;
    addCharge(RemoteCharge, 0.0f, c).explosionLook = -1;
    // The charge of another shooter lies between the two, so the removals on both sides must not
    // skip or take it.
    addCharge(RemoteCharge, 0.0f, c + 1);
    addCharge(RemoteCharge, 0.0f, c).explosionLook = -1;
    run();
    ASSERT_EQ(list().size(), 1u) << "both of the placer's charges went off and left no explosion";
    EXPECT_EQ(shot(0).shooter, c + 1);
}

TEST_F(ProjectileStageTest, NonExistentSlotsLeftByMapMovesSetOffNoCharge) {
    const std::int32_t gone = addFighter(200.0f, 200.0f);
    character(map, gone).nonExistent = 1;
    addCharge(ProximityCharge, -1.0f, -1);
    run();
    EXPECT_EQ(shot(0).kind, PlacedWeapon);
    // Only the flag changes between the two runs. The charge going off now proves that the flag
    // was what held it back, and not the distance.
    character(map, gone).nonExistent = 0;
    run();
    EXPECT_EQ(shot(0).kind, EffectProjectileKind);
}

TEST_F(ProjectileStageTest, RemovalKeepsTheOrderAndEntriesAddedByScriptsWaitForTheNextFrame) {
    const std::int32_t victim = addFighter(300.0f, 296.0f);
    addShot(60.0f, 60.0f);
    addShot(70.0f, 70.0f, 1.0f, 0.0f);  // already spent: removed
    addShot(80.0f, 80.0f);
    Projectile& e = addEffect(3, 0, false);
    e.ageMs = 90;
    e.hitInterval = 100;  // one strike this frame
    e.damage = 5;
    // A script the strike raises adds an explosion to the list.
    recorder.onScript = [this](const ScriptRun&) {
        // The list still counts four entries during the strike, so the spent shot is taken out
        // only after the entries are handled. The test on the size also keeps the hook from adding
        // more than one.
        if (list().size() == 4) addEffect(3, 0, false).x = 50.0f;
    };
    run();
    EXPECT_EQ(hp(victim), 95);
    // Four entries less the spent shot, plus the one the script added. The survivors keep their
    // order, with the new one last.
    ASSERT_EQ(list().size(), 4u);
    EXPECT_FLOAT_EQ(shot(0).x, 76.0f);
    EXPECT_FLOAT_EQ(shot(1).x, 96.0f);
    EXPECT_EQ(shot(2).kind, EffectProjectileKind);
    EXPECT_FLOAT_EQ(shot(3).x, 50.0f);
    EXPECT_EQ(shot(3).ageMs, 0) << "the added explosion was not handled in the frame that made it";
}

}  // namespace
}  // namespace yeb::test
