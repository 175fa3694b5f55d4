/*
 * Puts a single turret into a known state, lets updateMapTurrets run for one or more frames, and
 * checks what it leaves behind: scripts raised, target, sweep state, barrel direction, cooldown
 * and projectiles. The table-driven tests go through their cases in one fixed order, which is
 * reset, arrange, run, compare, because the cases share the same map and turret. Reset also
 * empties the character list, so the first character a case adds has index 0 and the second index
 * 1, and the expected events and targets rely on that numbering.
 */
#include "world/update/turret_simulation.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/error.h"
#include "world/combat_testing.h"

namespace yeb::test {
namespace {

using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (event, relate character)

// Team 0 and team 1 are hostile to each other. The turret's pivot is (116, 116); it looks 200 pixels east,
// turns 0.001 radians a millisecond between -1.5 and 1.5 and keeps a target within 0.5 of its barrel.
struct TurretStageTest : CombatFixture {
    // The team table gets exactly two entries, so team numbers other than 0 and 1 lie outside it;
    // a relation of -1 is what makes two teams hostile. The turret is added once here, and later
    // resets only rewrite its fields.
    void SetUp() override {
        state.teams.resize(2);
        state.teams[0].relations = {0, -1};
        state.teams[1].relations = {-1, 0};
        addTurret(map, makeRect(100, 100, 132, 132));
        reset();
    }
    Turret& turret() { return state.maps[map].turrets[0]; }
    // Brings back the starting state between cases without adding a second turret. A turret field
    // that a new test changes has to be restored here too, or it leaks into the next case.
    void reset() {
        state.maps[map].characters.clear();
        state.maps[map].sceneries.clear();
        state.maps[map].projectiles.clear();
        recorder.scripts.clear();
        Turret& t = turret();
        t.automatic = 1;
        t.canMove = 1;
        t.mannedBy = -1;
        t.weapon = -1;
        t.range = 200;
        t.direction = 0.0f;
        t.rotationSpeed = 0.001f;
        t.angleMin = -1.5f;
        t.angleMax = 1.5f;
        t.trackTolerance = 0.5f;
        t.team = 0;
        t.sweepState = TurningUp;
        t.turretTarget = -1;
        t.cooldown = 0;
    }
    std::int32_t addOfTeam(std::int32_t team, float x, float y) {
        const std::int32_t c = addCharacter(map, x, y);
        character(map, c).team = team;
        return c;
    }
    std::int32_t enemy(float x = 216.0f, float y = 116.0f) { return addOfTeam(1, x, y); }
    // A character 100 pixels from the pivot, angle radians off the barrel's east.
    std::int32_t enemyAtAngle(float angle) {
        // Rounds to whole pixels, so the real angle differs slightly from the one asked for: 0.2
        // gives (214, 136), which is about 0.201 radians from the pivot.
        return enemy(std::nearbyint(116.0f + 100.0f * std::cos(angle)),
                     std::nearbyint(116.0f + 100.0f * std::sin(angle)));
    }
    // Stands between the pivot at x 116 and the default enemy at x 216, across the ray's height of
    // y 116.
    void cover() { addScenery(map, makeRect(160, 100, 170, 132), 64); }
    // Keeps the order in which the scripts were raised, so comparing the whole list also checks
    // that order.
    Events events() const {
        Events out;
        for (const ScriptRun& run : recorder.scripts) {
            if (run.ownerKind == ScriptOwnerKind::turret) out.emplace_back(run.event, run.relateCharacter);
        }
        return out;
    }
    void run(std::int32_t frames = 1, std::int32_t elapsedMs = Frame) {
        for (std::int32_t f = 0; f < frames; ++f) updateMapTurrets(world, map, elapsedMs);
    }
};

// The direction expected one default frame after a start at 0: 0.001 radians a millisecond gives
// 0.016, and a barrel that holds on its target does not move.
float turned(std::uint8_t sweep) {
    return sweep == TurningUp ? 0.016f : (sweep == TurningDown ? -0.016f : 0.0f);
}

TEST_F(TurretStageTest, TargetsAreGainedAndLostInOrder) {
    // The arrange step is a function because it has to run after reset, which would otherwise wipe
    // out the characters it adds.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Events events;
        std::int32_t target;
        std::uint8_t sweep;
    };
    // Makes the turret start as if it had gained this target earlier, so no gain event is expected
    // for it.
    const auto aimAt = [this](std::int32_t c) {
        turret().turretTarget = c;
        turret().sweepState = HoldingOnTarget;
    };
    // Event 1 reports a target gained and event 2 a target lost. Losing needs more than being off
    // the ray: at 0.2 radians, inside the 0.5 tolerance, the target is kept and the barrel turns
    // towards it, while at 1.0 it is dropped.
    const Case cases[] = {
        {"a hostile in sight on the ray is gained and held on", [&] { enemy(); }, {{1, 0}}, 0, HoldingOnTarget},
        {"a friend on the ray is not", [&] { addOfTeam(0, 216.0f, 116.0f); }, {}, -1, TurningUp},
        {"a dead hostile is not", [&] { character(map, enemy()).state = 3; }, {}, -1, TurningUp},
        {"a hostile behind cover is not",
         [&] {
             enemy();
             cover();
         },
         {},
         -1,
         TurningUp},
        {"only the first of the list on the ray counts",
         [&] {
             // The friend stands farther away than the enemy but is added first, so it has index
             // 0. List order decides here, not distance, and the friend therefore keeps the enemy
             // from being gained.
             addOfTeam(0, 266.0f, 116.0f);
             enemy();
         },
         {},
         -1,
         TurningUp},
        {"a target behind cover is lost",
         [&] {
             aimAt(enemy());
             cover();
         },
         {{2, 0}},
         -1,
         TurningUp},
        {"a new target: the old one is lost first",
         [&] {
             // The old target is about 0.33 radians off the barrel, within the tolerance, so it
             // would be kept if the second enemy were not on the ray.
             aimAt(enemy(216.0f, 150.0f));
             enemy();
         },
         {{2, 0}, {1, 1}},
         1,
         HoldingOnTarget},
        {"a dying target is lost",
         [&] {
             aimAt(enemy());
             character(map, 0).state = 2;
         },
         {{2, 0}},
         -1,
         TurningUp},
        {"a target beyond the tolerance is lost", [&] { aimAt(enemyAtAngle(1.0f)); }, {{2, 0}}, -1, TurningUp},
        {"a target off the ray turns the barrel up", [&] { aimAt(enemyAtAngle(0.2f)); }, {}, 0, TurningUp},
        {"and down", [&] { aimAt(enemyAtAngle(-0.2f)); }, {}, 0, TurningDown},
        {"a target beyond the range is followed", [&] { aimAt(enemy(416.0f, 116.0f)); }, {}, 0, HoldingOnTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.arrange();
        run();
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(turret().turretTarget, c.target);
        EXPECT_EQ(turret().sweepState, c.sweep);
        // Works from the sweep state after the pass, which holds because these cases start at 0,
        // far from both limits, where a sweep does not reverse.
        EXPECT_FLOAT_EQ(turret().direction, turned(c.sweep));
    }
}

TEST_F(TurretStageTest, ItFiresOnlyWhileItsRayCrossesTheTarget) {
    addStatistics();
    DynamicObjectType& bullet = data.dynamicObjectTypes.emplace_back();
    bullet.frames.resize(1);
    ItemType gun = weaponItem(1);
    gun.bulletLook = 0;
    const std::int32_t weapon = addItem(gun);
    struct Case {
        const char* what;
        float enemyX;
        std::int32_t cooldown;
        std::size_t shots;
        std::int32_t cooldownAfter;
    };
    // The shot is decided before the cooldown is reduced. A shot sets 300 and the same pass takes
    // the frame off again; with 10 left there is no shot, although the value ends below zero in
    // that pass. A cooldown already at 0 is not reduced.
    const Case cases[] = {
        {"on the ray", 216.0f, 0, 1, 300 - Frame},
        {"on the ray while cooling down", 216.0f, 10, 0, 10 - Frame},
        {"tracked beyond the range", 416.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        turret().weapon = weapon;
        turret().cooldown = c.cooldown;
        // The target is set directly, so the far case can keep one 300 pixels away, beyond the
        // ray's range of 200.
        turret().turretTarget = enemy(c.enemyX, 116.0f);
        run();
        EXPECT_EQ(state.maps[map].projectiles.size(), c.shots);
        EXPECT_EQ(turret().cooldown, c.cooldownAfter);
    }
}

TEST_F(TurretStageTest, TurretsThatDoNotAimByThemselvesOnlyCoolDown) {
    const std::vector<std::function<void(Turret&)>> cases{
        [](Turret& t) { t.mannedBy = 0; },
        [](Turret& t) { t.canMove = 0; },
        [](Turret& t) { t.automatic = 2; },
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        reset();
        // An enemy on the ray would be gained at once by a turret that aims by itself, which gives
        // the empty event list its meaning.
        enemy();
        cases[k](turret());
        turret().cooldown = 100;
        run();
        EXPECT_TRUE(events().empty());
        EXPECT_EQ(turret().direction, 0.0f);
        EXPECT_EQ(turret().cooldown, 100 - Frame);
    }
}

TEST_F(TurretStageTest, TheBarrelSweepsBetweenItsLimits) {
    struct Case {
        float direction;
        std::uint8_t sweep;
        float directionAfter;
        std::uint8_t sweepAfter;
    };
    // 1.49 + 0.016 would be 1.506, so the barrel stops at exactly 1.5 and reverses; the excess is
    // not carried into the way back. Because the limit itself is stored, the comparison can be
    // exact.
    const Case cases[] = {
        {1.49f, TurningUp, 1.5f, TurningDown},
        {-1.49f, TurningDown, -1.5f, TurningUp},
        {0.0f, HoldingOnTarget, 0.0f, HoldingOnTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        reset();
        turret().direction = c.direction;
        turret().sweepState = c.sweep;
        run();
        EXPECT_EQ(turret().direction, c.directionAfter);
        EXPECT_EQ(turret().sweepState, c.sweepAfter);
    }
}

TEST_F(TurretStageTest, ATargetStraightAheadAcrossTheWrapIsKept) {
    turret().angleMin = UnlimitedTurnFrom;
    turret().angleMax = UnlimitedTurnTo;
    // The target lies at about 0.1, only 0.18 radians ahead across the wrap, but a plain
    // subtraction would give about 6.1 and exceed the tolerance. Ten frames turn the barrel by
    // 0.16, close enough for its ray to cross the target.
    turret().direction = 6.2f;
    turret().turretTarget = enemyAtAngle(0.1f);
    run(10);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(turret().turretTarget, 0);
    EXPECT_EQ(turret().sweepState, HoldingOnTarget) << "the barrel came round to the target";
}

TEST_F(TurretStageTest, UnlimitedTurretsKeepTheirHeadingWithinOneTurn) {
    turret().angleMin = UnlimitedTurnFrom;
    turret().angleMax = UnlimitedTurnTo;
    turret().direction = 0.005f;
    turret().sweepState = TurningDown;
    run();
    // 0.005 - 0.016 is -0.011, which has to come back as almost a full turn.
    EXPECT_NEAR(turret().direction, FullTurn - 0.011f, 1e-6f);
    turret().rotationSpeed = 0.01f;
    for (const std::uint8_t sweep : {TurningDown, TurningUp}) {
        turret().sweepState = sweep;
        for (std::int32_t f = 0; f < 1000; ++f) {
            // Steps of 2.5 radians cross the wrap often in both directions. The upper bound is
            // strict because a tiny negative heading plus a full turn can round to the full turn
            // itself.
            run(1, 250);
            ASSERT_GE(turret().direction, 0.0f);
            ASSERT_LT(turret().direction, FullTurn);
        }
    }
}

TEST_F(TurretStageTest, ATeamOutsideTheTeamTableIsNotHostile) {
    struct Case {
        const char* what;
        std::int32_t turretTeam;
        std::int32_t characterTeam;
        bool wasTarget;
        Events events;
    };
    // Teams 5 and 9 are past the two-entry table and -1 is before it. Such a team counts as not
    // hostile, so a target already held is lost with event 2.
    const Case cases[] = {
        {"the turret's team", 5, 1, false, {}},
        {"the character's team", 0, 9, false, {}},
        {"a target's team", 0, -1, true, {{2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        turret().team = c.turretTeam;
        const std::int32_t ch = addOfTeam(c.characterTeam, 216.0f, 116.0f);
        if (c.wasTarget) turret().turretTarget = ch;
        run();
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(turret().turretTarget, -1);
    }
}

TEST_F(TurretStageTest, AScriptItRaisesCannotLoadAMapOrAddATurretMeanwhile) {
    enemy();
    std::vector<int> refused;
    // Runs inside the turret pass, when the gained target raises its script. Growing a vector can
    // move its elements while the pass is still working on them, so both checks have to refuse.
    // Each is caught separately, so the second is still tried after the first throws.
    recorder.onScript = [&](const ScriptRun&) {
        for (const auto& grow : std::vector<std::function<void()>>{
                 [&] { checkMapTableMayGrow(state); },
                 [&] { checkListMayGrow(state, map, HeldList::Turrets); },
             }) {
            try {
                grow();
            } catch (const Error& e) {
                refused.push_back(e.number());
            }
        }
    };
    run();
    EXPECT_EQ(events(), (Events{{1, 0}}));
    EXPECT_EQ(refused, (std::vector<int>{err::ArrayLocked, err::ArrayLocked}));
    EXPECT_NO_THROW(checkMapTableMayGrow(state)) << "the hold ends with the pass";
}

}  // namespace
}  // namespace yeb::test
