// Hit points taken and given back, the hurt events, revival and the damage figure; ramming.
#include <gtest/gtest.h>

#include "base/error.h"
#include "combat_testing.h"
#include "world/damage.h"
#include "world/death.h"
#include "world/world_objects.h"

namespace yeb::test {
namespace {

using Triples = std::vector<ScriptTriple>;

// Statistics are added before the fighter because addFighter gives a character one value per
// statistic that exists at that moment. Later tests rely on statistic 0 being the hit points and
// on the victim starting at 100 of 100.
struct DamageTest : CombatFixture {
    std::int32_t victim = -1;
    void SetUp() override {
        addStatistics();
        victim = addFighter(100.0f, 100.0f);
    }
};

// One call of damageCharacter: the hit points, state and amount going in, then what must be found
// on the character afterwards. A negative amount is a heal.
struct AmountCase {
    const char* what;
    std::int32_t startHp;
    std::int32_t startState;
    std::int32_t amount;
    std::int32_t hp;
    std::int32_t state;
    std::int32_t hurtTimer;
    std::int32_t figureTimer;
    std::int32_t figure;
    Triples scripts;
};

TEST_F(DamageTest, AmountsDecideHitPointsStateTimerFigureAndEvents) {
    // The three scripts of a death in order: system script 5 for the hurt, event 3 of the
    // character, system script 8. System scripts receive the character's index as their event
    // number, so the zeros in the system triples stand for the victim, which is character 0.
    const Triples died{
        {ScriptOwnerKind::system, 5, 0}, {ScriptOwnerKind::character, 0, 3}, {ScriptOwnerKind::system, 8, 0}};
    // The hurt timer is set only for a character that is standing afterwards and whose amount was
    // not zero. Hit points may pass the maximum of 100: 90 healed by 30 gives 120. The figure has
    // its own bound: the heal of 2000000000 arrives in full, 100 becoming 2000000100, while the
    // figure stops at -999999999.
    const std::vector<AmountCase> cases{
        {"hit", 90, 0, 30, 60, 0, 2500, 1500, 30, {{ScriptOwnerKind::system, 5, 0}}},
        {"heal above the maximum", 90, 0, -30, 120, 0, 2500, 1500, -30, {}},
        {"overkill stops at 0 and dies", 10, 0, 25, 0, CharacterDying, 0, 1500, 25, died},
        {"zero still raises the hurt script", 50, 0, 0, 50, 0, 0, 1500, 0, {{ScriptOwnerKind::system, 5, 0}}},
        {"Unlimited kills without a figure", 50, 0, Unlimited, 0, CharacterDying, 0, 0, 0, died},
        {"a heal revives the dead", 0, CharacterDead, -1, 1, 0, 2500, 1500, -1, {}},
        {"a heal revives the dying", 0, CharacterDying, -5, 5, 0, 2500, 1500, -5, {}},
        {"the dead do not die again",
         0,
         CharacterDead,
         10,
         0,
         CharacterDead,
         0,
         1500,
         10,
         {{ScriptOwnerKind::system, 5, 0}}},
        {"at 0 and not yet dying, zero kills", 0, 0, 0, 0, CharacterDying, 0, 1500, 0, died},
        {"a huge heal shows the limit", 100, 0, -2000000000, 2000000100, 0, 2500, 1500, -999999999, {}},
    };
    for (const AmountCase& k : cases) {
        SCOPED_TRACE(k.what);
        recorder.scripts.clear();
        Character& c = character(map, victim);
        // Each case starts from a default character, so no timer or figure of the case before
        // remains. The zero amounts depend on this, since they raise a figure only when none is
        // showing.
        c = Character{};
        c.stats.assign(3, StatValue{100, k.startHp});
        c.state = k.startState;
        damageCharacter(world, map, victim, k.amount, NoAttacker);
        const Character& after = character(map, victim);
        EXPECT_EQ(after.stats[0].current, k.hp);
        EXPECT_EQ(after.state, k.state);
        EXPECT_EQ(after.hurtTimer, k.hurtTimer);
        EXPECT_EQ(after.damageNumberTimer, k.figureTimer);
        EXPECT_EQ(after.damageNumberValue, k.figure);
        EXPECT_EQ(scriptTriples(), k.scripts);
    }
}

TEST_F(DamageTest, ZeroAmountShowsAFigureOnlyWhenNoneIsUp) {
    // The counterpart of the table's zero cases, where the timer started at 0 and went to 1500:
    // here a figure of 12 with 700 ms left must survive a zero amount untouched.
    Character& c = character(map, victim);
    c.damageNumberTimer = 700;
    c.damageNumberValue = 12;
    damageCharacter(world, map, victim, 0, NoAttacker);
    EXPECT_EQ(character(map, victim).damageNumberTimer, 700);
    EXPECT_EQ(character(map, victim).damageNumberValue, 12);
}

// The victim belongs to no party here. With a maximum of 0 an ordinary amount ends before any
// effect, so not even the hurt script runs, while Unlimited passes that check and kills.
TEST_F(DamageTest, WithoutMaximumOnlyUnlimitedKills) {
    stat(victim, 0) = StatValue{0, 0};
    damageCharacter(world, map, victim, 10, NoAttacker);
    EXPECT_EQ(character(map, victim).state, 0);
    EXPECT_EQ(character(map, victim).damageNumberTimer, 0);
    EXPECT_TRUE(recorder.scripts.empty());
    damageCharacter(world, map, victim, Unlimited, NoAttacker);
    EXPECT_EQ(character(map, victim).state, CharacterDying);
}

TEST_F(DamageTest, AttackerChoosesTheCharacterEventAndEveryScriptGetsTheContext) {
    const std::int32_t member = addFighter(120.0f, 100.0f);
    const std::int32_t stranger = addFighter(140.0f, 100.0f);
    addParty(map, {member});
    // Event 9 is for an attacker who belongs to a party, event 10 for one who does not, which
    // includes the victim hurting itself.
    for (auto [attacker, event] : {std::pair{member, 9}, std::pair{stranger, 10}, std::pair{victim, 10}}) {
        recorder.scripts.clear();
        // Three hits of 1 leave the victim at 97, so no death script mixes with the two expected
        // ones. The weapon of the attack reaches the scripts as relateItem.
        damageCharacter(world, map, victim, 1, {.character = attacker, .vehicle = 2, .turret = 3, .weapon = 4});
        ASSERT_EQ(scriptTriples(),
                  (Triples{{ScriptOwnerKind::system, 5, victim}, {ScriptOwnerKind::character, victim, event}}));
        for (const ScriptRun& run : recorder.scripts) {
            EXPECT_EQ(run.map, map);
            EXPECT_EQ(run.relateCharacter, attacker);
            EXPECT_EQ(run.relateVehicle, 2);
            EXPECT_EQ(run.relateTurret, 3);
            EXPECT_EQ(run.relateItem, 4);
        }
    }
}

TEST_F(DamageTest, HurtScriptOutcomeIsReadAfterItRan) {
    // The blow of 500 has already brought 100 down to 0 when system script 5 runs. The script
    // writes 40, and the choice between dying and being hurt must use that 40 rather than a value
    // kept from before the script.
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.ownerIndex == 5) stat(victim, 0).current = 40;
    };
    damageCharacter(world, map, victim, 500, NoAttacker);
    EXPECT_EQ(stat(victim, 0).current, 40);
    EXPECT_EQ(character(map, victim).state, 0);
    EXPECT_EQ(character(map, victim).hurtTimer, HurtTimeMs);
}

TEST_F(DamageTest, ReentrantKillInsideTheHurtScriptDiesOnce) {
    // The nested call raises system script 5 again, so without this flag the handler would call
    // itself without end.
    bool inner = false;
    recorder.onScript = [&](const ScriptRun& run) {
        if (run.ownerKind == ScriptOwnerKind::system && run.ownerIndex == 5 && !inner) {
            inner = true;
            damageCharacter(world, map, victim, Unlimited, NoAttacker);
        }
    };
    damageCharacter(world, map, victim, 10, NoAttacker);
    std::int32_t deaths = 0;
    // System script 8 runs once per death. The nested call completes the death, and the outer one
    // must then find the victim already dying and leave it so. The figure is the outer call's 10,
    // since Unlimited shows none.
    for (const auto& t : scriptTriples()) deaths += (t == ScriptTriple{ScriptOwnerKind::system, 8, victim});
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(character(map, victim).state, CharacterDying);
    EXPECT_EQ(character(map, victim).damageNumberValue, 10);
}

TEST_F(DamageTest, ResponsibleCharacterAlertsHostilesAroundTheVictim) {
    state.teams = {Team{u"A", {Friendly, Hostile}}, Team{u"B", {Hostile, Friendly}}};
    const std::int32_t guard = addFighter(150.0f, 100.0f);  // 50 px from the victim
    const std::int32_t driver = addFighter(400.0f, 400.0f);
    character(map, guard).team = 0;
    character(map, guard).aiEnabled = 1;
    character(map, driver).team = 1;
    const std::int32_t car = addVehicle(map, addVehicleType(32, 32), 300.0f, 300.0f);
    const std::int32_t emptyCar = addVehicle(map, 0, 300.0f, 350.0f);
    // When the attack names a vehicle but no character, its driver is held responsible. The guard
    // is 50 px from the victim but far from the driver at (400, 400), so it is nearness to the
    // victim that alerts it.
    vehicle(car).driver = driver;

    damageCharacter(world, map, victim, 1, {.vehicle = emptyCar});  // nobody to blame, the turret not asked
    EXPECT_EQ(character(map, guard).attackTarget, -1);
    damageCharacter(world, map, victim, -1, {.vehicle = car});  // heals alert too
    EXPECT_EQ(character(map, guard).attackTarget, driver);
}

// A heal or a blow past what an amount holds stops at its bound: hit points a save keeps, never the overflow fault.
TEST_F(DamageTest, HealsAndBlowsPastTheLargestAmountAreHeldThere) {
    // 2147483000 plus 1000 would be 2147484000, past the 32-bit maximum of 2147483647, so the sum
    // is held at that maximum. The last blow then takes exactly that much and leaves 0.
    stat(victim, 0).current = 2147483000;
    damageCharacter(world, map, victim, -1000, NoAttacker);
    EXPECT_EQ(stat(victim, 0).current, 2147483647);
    damageCharacter(world, map, victim, -2147483647, NoAttacker);
    EXPECT_EQ(stat(victim, 0).current, 2147483647);
    damageCharacter(world, map, victim, 2147483647, NoAttacker);
    EXPECT_EQ(stat(victim, 0).current, 0);
}

TEST_F(DamageTest, RammingTakesTwentyTimesTheSpeedHalvesToEven) {
    const std::int32_t type = addVehicleType(32, 32);
    // The direction of travel does not matter: -0.125 times 20 is 2.5 in size and rounds to 2,
    // while 0.375 times 20 is 7.5 and rounds to 8. A standing vehicle deals 0, which still raises
    // the system hurt script.
    for (auto [speed, amount] : {std::pair{-0.125f, 2}, std::pair{0.375f, 8}, std::pair{0.0f, 0}}) {
        stat(victim, 0).current = 100;
        const std::int32_t v = addVehicle(map, type, 300.0f, 300.0f);
        vehicle(v).velocity = speed;
        recorder.scripts.clear();
        vehicleHitsCharacter(world, map, victim, v);
        EXPECT_EQ(stat(victim, 0).current, 100 - amount) << speed;
        EXPECT_EQ(recorder.scripts.size(), 1u) << "a driverless vehicle raises no character event";
    }
}

}  // namespace
}  // namespace yeb::test
