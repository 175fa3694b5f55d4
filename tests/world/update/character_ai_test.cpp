#include "world/update/character_ai.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "world/spatial_index.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

constexpr std::int32_t Follow = 65539;
constexpr std::int32_t FaceAndFollow = 65538;
constexpr std::int32_t GoHome = 262147;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (event, related character)

// An AI character of the blue team at (400, 400) facing east on an open 40 x 40 map; red is hostile to blue.
struct CharacterAiTest : WorldFixture {
    std::int32_t me = -1;

    void SetUp() override {
        addMap(39, 39);
        state.teams = {Team{u"blue", {Friendly, Hostile}}, Team{u"red", {Hostile, Friendly}}};
        data.characterPieces[ArmsPiece].push_back(CharacterPiece{});  // a muzzle to fire from
        fresh();
    }
    // Starts the map over with only the AI character.
    void fresh() {
        state.maps[0].characters.clear();
        state.maps[0].sceneries.clear();
        state.maps[0].alarm = 0;
        state.players.clear();
        reindexMap(world, 0);
        recorder.scripts.clear();
        me = addCharacter(0, 400.0f, 400.0f);
        c().team = 0;
        c().aiEnabled = 1;
        c().canMove = 1;
        c().direction = FacingEast;
        c().pieces[ArmsPiece] = 0;
        c().fireIntervalFactor = 1.0f;
    }
    Character& c() { return character(0, me); }
    std::int32_t addOf(std::int32_t team, float x, float y) {
        const std::int32_t i = addCharacter(0, x, y);
        character(0, i).team = team;
        return i;
    }
    std::int32_t enemy(float x, float y) { return addOf(1, x, y); }
    std::int32_t ally(float x, float y) { return addOf(0, x, y); }
    void wall(std::int32_t left, std::int32_t right) {
        addScenery(0, makeRect(left, 370, right, 430), 64);
        notePlaced(world, 0, IndexedKind::Scenery, upperBound(state.maps[0].sceneries));
    }
    void arm(std::int32_t weaponKind, std::int32_t range) {
        ItemType weapon;
        weapon.kind = WeaponItem;
        weapon.weaponKind = weaponKind;
        weapon.range = range;
        weapon.interval = 500;
        data.itemTypes.push_back(weapon);
        c().equipment = {InventoryEntry{}};
        c().equipment[0].itemType = upperBound(data.itemTypes);
    }
    void run() { runCharacterAi(world, 0, me); }
    Events events() const {
        Events out;
        for (const ScriptRun& run : recorder.scripts) {
            if (run.ownerKind == ScriptOwnerKind::character && run.ownerIndex == me)
                out.emplace_back(run.event, run.relateCharacter);
        }
        return out;
    }
};

struct ScanCase {
    const char* name;
    std::int32_t stateBefore;
    std::function<void(CharacterAiTest&)> place;  // the others take indices 1, 2, ...
    std::int32_t stateAfter;
    std::int32_t target;
    Events events;
};

TEST_F(CharacterAiTest, TheSearchTakesTheNearestVisibleHostileInItsCone) {
    const float rad = 0.9f;  // outside the idle cone, inside the homeward one
    const ScanCase cases[] = {
        {"a hostile ahead", 0, [](auto& t) { t.enemy(700, 400); }, 1, 1, {{1, 1}}},
        {"one behind is not seen", 0, [](auto& t) { t.enemy(100, 400); }, 0, -1, {}},
        {"640 pixels is out of sight", 0, [](auto& t) { t.enemy(1040, 400); }, 0, -1, {}},
        {"639 pixels is in sight", 0, [](auto& t) { t.enemy(1039, 400); }, 1, 1, {{1, 1}}},
        {"a friend is no target", 0, [](auto& t) { t.ally(700, 400); }, 0, -1, {}},
        {"the dying are no target", 0, [](auto& t) { t.character(0, t.enemy(700, 400)).state = 2; }, 0, -1, {}},
        {"the non-existent are no target",
         0,
         [](auto& t) { t.character(0, t.enemy(700, 400)).nonExistent = 1; },
         0,
         -1,
         {}},
        {"a wall hides", 0, [](auto& t) { t.enemy(700, 400), t.wall(540, 560); }, 0, -1, {}},
        {"allies never block the idle view", 0, [](auto& t) { t.ally(550, 400), t.enemy(700, 400); }, 1, 2, {{1, 2}}},
        {"allies block the homeward view", 4, [](auto& t) { t.ally(550, 400), t.enemy(700, 400); }, 4, -1, {}},
        {"equally near: the lower index keeps it",
         0,
         [](auto& t) { t.enemy(700, 300), t.enemy(700, 500); },
         1,
         1,
         {{1, 1}}},
        {"a nearer one later in the list is taken too",
         0,
         [](auto& t) { t.enemy(900, 400), t.enemy(600, 300); },
         1,
         2,
         {{1, 1}, {2, 1}, {1, 2}}},
        {"the idle cone is narrow",
         0,
         [rad](auto& t) { t.enemy(400 + 300 * std::cos(rad), 400 + 300 * std::sin(rad)); },
         0,
         -1,
         {}},
        {"the homeward cone is wider",
         4,
         [rad](auto& t) { t.enemy(400 + 300 * std::cos(rad), 400 + 300 * std::sin(rad)); },
         1,
         1,
         {{1, 1}}},
    };
    for (const ScanCase& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        c().aiState = k.stateBefore;
        c().aiBehaviour = k.stateBefore == 4 ? GoHome : 0;
        c().homeCellX = 30;  // far from home: arriving plays no part
        k.place(*this);
        run();
        EXPECT_EQ(c().aiState, k.stateAfter);
        EXPECT_EQ(c().attackTarget, k.target);
        EXPECT_EQ(c().aiBehaviour, k.target >= 0 ? Follow : (k.stateBefore == 4 ? GoHome : 0));
        EXPECT_EQ(events(), k.events);
    }
}

TEST_F(CharacterAiTest, AFarAlarmTurnsEveryoneOnTheControlledCharacter) {
    for (const std::int32_t stateBefore : {0, 1, 4}) {
        SCOPED_TRACE(stateBefore);
        fresh();
        const std::int32_t old = enemy(450, 400);
        const std::int32_t player = enemy(1200, 1200);
        wall(500, 520);
        addParty(0, {player});
        state.maps[0].alarm = 1;
        c().aiState = stateBefore;
        c().aiBehaviour = 7;
        c().attackTarget = stateBefore == 1 ? old : -1;
        c().homeCellX = 30;
        run();
        EXPECT_EQ(c().attackTarget, player);
        // The chase only changes its target; the others start chasing.
        EXPECT_EQ(c().aiState, 1);
        EXPECT_EQ(c().aiBehaviour, stateBefore == 1 ? 7 : Follow);
        EXPECT_EQ(events(), (stateBefore == 1 ? Events{{2, old}, {1, player}} : Events{{1, player}}));
    }
}

struct WeaponCase {
    const char* name;
    std::int32_t weaponKind;  // -1: unarmed
    std::int32_t range;
    std::int32_t stateBefore;
    std::int32_t behaviourBefore;
    float distance;
    bool wallBetween;
    std::int32_t stateAfter;
    std::int32_t behaviourAfter;
    bool fires;
};

TEST_F(CharacterAiTest, ChaseApproachAndAttackFollowTheWeaponsReach) {
    const WeaponCase cases[] = {
        {"the unarmed chase for ever", -1, 0, 1, Follow, 30, false, 1, Follow, false},
        {"melee out of reach chases on", MeleeWeapon, 20, 1, Follow, 64, false, 1, Follow, false},
        {"melee in reach closes in, striking", MeleeWeapon, 20, 1, Follow, 63, false, 2, Follow, true},
        {"melee whose half range covers attacks in place", MeleeWeapon, 200, 1, Follow, 63, false, 3, FaceAndFollow,
         false},
        {"melee in place strikes below 48", MeleeWeapon, 0, 3, FaceAndFollow, 47, false, 3, FaceAndFollow, true},
        {"melee in place moves on at 48", MeleeWeapon, 0, 3, FaceAndFollow, 48, false, 2, Follow, false},
        {"a blocked line of fire chases on", SingleShotWeapon, 200, 1, Follow, 150, true, 1, Follow, false},
        {"ranged fires while closing in", SingleShotWeapon, 200, 1, Follow, 150, false, 2, Follow, true},
        {"ranged leaves the approach at its range", SingleShotWeapon, 200, 2, Follow, 200, false, 1, Follow, false},
        {"ranged stands at half its range", SingleShotWeapon, 200, 2, Follow, 100, false, 3, FaceAndFollow, false},
        {"ranged in place fires within half", AutomaticWeapon, 200, 3, FaceAndFollow, 99, false, 3, FaceAndFollow,
         true},
        {"ranged in place moves on at half", AutomaticWeapon, 200, 3, FaceAndFollow, 100, false, 2, Follow, false},
        {"blocked in place chases", AutomaticWeapon, 200, 3, FaceAndFollow, 60, true, 1, Follow, false},
        {"a used-up weapon attacks in place from the chase", UsedUpWeapon, 200, 1, Follow, 150, false, 3, FaceAndFollow,
         false},
        {"a used-up weapon fires in place", UsedUpWeapon, 200, 3, FaceAndFollow, 150, false, 3, FaceAndFollow, true},
        {"a used-up weapon moves on at its range", UsedUpWeapon, 200, 3, FaceAndFollow, 200, false, 2, Follow, false},
    };
    for (const WeaponCase& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        if (k.weaponKind >= 0) arm(k.weaponKind, k.range);
        const std::int32_t target = enemy(400 + k.distance, 400);
        if (k.wallBetween) wall(425, 430);
        c().aiState = k.stateBefore;
        c().aiBehaviour = k.behaviourBefore;
        c().attackTarget = target;
        run();
        EXPECT_EQ(c().aiState, k.stateAfter);
        EXPECT_EQ(c().aiBehaviour, k.behaviourAfter);
        EXPECT_EQ(c().attackTarget, target);
        EXPECT_EQ(c().weaponCooldown > 0, k.fires);
        EXPECT_EQ(events(), Events{});
    }
}

struct LossCase {
    const char* name;
    std::int32_t stateBefore;
    std::function<void(CharacterAiTest&, std::int32_t target)> change;
    std::int32_t stateAfter;
    std::int32_t behaviourAfter;
};

TEST_F(CharacterAiTest, ATargetIsGivenUpForFollowingOrTheWayHome) {
    const LossCase cases[] = {
        {"a dead target", 2, [](auto& t, auto target) { t.character(0, target).state = 3; }, 4, GoHome},
        {"a target changed sides", 3, [](auto& t, auto target) { t.character(0, target).team = 0; }, 4, GoHome},
        {"the weapon is gone", 3, [](auto& t, auto) { t.c().equipment.clear(); }, 4, GoHome},
        {"a follower follows again", 1,
         [](auto& t, auto target) {
             t.character(0, target).nonExistent = 1;
             t.c().followTarget = 0;
         },
         0, Follow},
        {"the leash: too far from the target", 1,
         [](auto& t, auto target) {
             t.c().aiEnabled = 3;
             t.character(0, target).x = 400 + 961;
         },
         4, GoHome},
        {"the leash: too far from the home cell's corner", 1,
         [](auto& t, auto) {
             t.c().aiEnabled = 3;
             t.c().homeCellX = -20;
         },
         4, GoHome},
    };
    for (const LossCase& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        arm(SingleShotWeapon, 100);
        const std::int32_t target = enemy(700, 400);
        c().homeCellX = 12;
        c().homeCellY = 12;
        c().aiState = k.stateBefore;
        c().attackTarget = target;
        k.change(*this, target);
        run();
        EXPECT_EQ(c().aiState, k.stateAfter);
        EXPECT_EQ(c().aiBehaviour, k.behaviourAfter);
        EXPECT_EQ(c().attackTarget, -1);
        EXPECT_EQ(events(), (Events{{2, target}}));
    }
}

TEST_F(CharacterAiTest, ATargetInAVehicleIsSeenWhereTheVehicleIsAndCloserByHalfItsLength) {
    arm(SingleShotWeapon, 100);
    const std::int32_t driver = enemy(1200, 1200);  // its own position stays where it boarded
    const std::int32_t vehicle = addVehicle(0, addVehicleType(40, 60), 520, 400);
    state.maps[0].vehicles[static_cast<std::size_t>(vehicle)].driver = driver;
    character(0, driver).vehicleIndex = vehicle;
    run();
    EXPECT_EQ(c().attackTarget, driver);
    // 120 pixels less 30 is within the range: the chase turns into the approach at once and fires.
    c().aiState = 1;
    run();
    EXPECT_EQ(c().aiState, 2);
    EXPECT_GT(c().weaponCooldown, 0);
}

TEST_F(CharacterAiTest, ArrivingHomeRestoresTheFacingOnTheCellCentre) {
    c().x = 170.3f;
    c().y = 175.0f;
    c().homeCellX = 5;
    c().homeCellY = 5;
    c().homeDirection = 6;
    c().aiState = 4;
    c().aiBehaviour = GoHome;
    c().walkFrame = 3;
    run();
    EXPECT_EQ(c().aiState, 0);
    EXPECT_EQ(c().aiBehaviour, 0);
    EXPECT_EQ(c().direction, 6);
    EXPECT_EQ(c().walkFrame, 0);
    EXPECT_EQ(c().x, 176.0f);
    EXPECT_EQ(c().y, 176.0f);
    EXPECT_EQ(c().collisionBox, makeRect(164, 168, 188, 192));
}

TEST_F(CharacterAiTest, ATeamOutsideTheTeamsIsNobodysEnemy) {
    const std::int32_t stranger = addOf(7, 700, 400);
    run();
    EXPECT_EQ(c().attackTarget, -1);

    c().team = 9;  // the searcher's own team names no team
    character(0, stranger).team = 1;
    run();
    EXPECT_EQ(c().attackTarget, -1);

    c().aiState = 1;  // a chase after one is given up, not an error
    c().attackTarget = stranger;
    run();
    EXPECT_EQ(c().attackTarget, -1);
    EXPECT_EQ(c().aiState, 4);
}

}  // namespace
}  // namespace yeb::test
