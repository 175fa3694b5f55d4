/*
 * Checks the per-frame physics of one character: falling and landing, the cooldown that times a
 * melee swing, the hurt and damage-figure timers, and the events of zones entered and left. Each
 * test sets fields of the character directly, calls one world function with an elapsed time in
 * milliseconds, and compares the fields afterwards. Events are not carried out but collected in
 * the recorder, where a test reads their owner, number and related character. Floors, obstacles
 * and zones come from the shared map state, and some tests change it in the middle.
 */
#include "world/update/character_physics.h"

#include <cstdint>
#include <vector>

#include "world/spatial_index.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

// One character with ten hit points standing on the flat floor of an open 10 x 10 map.
struct CharacterPhysicsTest : WorldFixture {
    std::int32_t me = -1;

    void SetUp() override {
        addMap(9, 9);
        me = addCharacter(0, 144.0f, 144.0f);
        withHitPoints(me, 10);
    }
    Character& c() { return character(0, me); }
    // Replaces the whole stats list with a single entry, whose second number is the current value
    // that landing damage lowers.
    void withHitPoints(std::int32_t index, std::int32_t hp) { character(0, index).stats = {{10, hp}}; }
    void fall(std::int32_t elapsedMs) { fallAndLandCharacter(world, 0, me, elapsedMs); }
    std::int32_t meleeWeapon(std::int32_t interval) {
        ItemType sword;
        sword.kind = 0;
        sword.weaponKind = 0;
        sword.interval = interval;
        // Adds a new type on every call and equips it in slot 0, so a loop over cases gets the
        // interval it asks for and earlier types keep their indices.
        data.itemTypes.push_back(sword);
        const auto type = static_cast<std::int32_t>(data.itemTypes.size()) - 1;
        c().equipment = {InventoryEntry{}};
        c().equipment[0].itemType = type;
        return type;
    }
};

struct LandingCase {
    const char* name;
    double speed;
    std::int32_t stateBefore;
    std::int32_t hpBefore;
    std::int32_t hpAfter;
    std::int32_t stateAfter;
};

TEST_F(CharacterPhysicsTest, LandingHurtsFastFallsAndSettlesTheLifeState) {
    // Damage starts at 3 just past a speed of 0.5 and is 4 at 0.6. Hit points stop at 0: 3 - 4
    // gives 0, not -1. The life state is settled after the damage, which is why the last fall ends
    // as dead, and a soft fall skips the damage even at -2.0.
    const LandingCase cases[] = {
        {"exactly the harmless speed", -0.5, CharacterNormal, 10, 10, CharacterNormal},
        {"just faster hurts three", -0.5000001, CharacterNormal, 10, 7, CharacterNormal},
        {"-0.6 hurts four", -0.6, CharacterNormal, 10, 6, CharacterNormal},
        {"a soft fall takes no damage and ends", -2.0, CharacterSoftFall, 10, 10, CharacterNormal},
        {"dying with hit points left recovers", -0.1, CharacterDying, 4, 4, CharacterNormal},
        {"dying without hit points is dead", -0.1, CharacterDying, 0, 0, CharacterDead},
        {"a fall that kills leaves the character dead", -0.6, CharacterNormal, 3, 0, CharacterDead},
    };
    for (const LandingCase& k : cases) {
        SCOPED_TRACE(k.name);
        c().state = k.stateBefore;
        withHitPoints(me, k.hpBefore);
        c().floorHeight = 10.0f;
        c().z = 9.0f;  // below the floor: a frame of 0 ms lands at exactly this speed
        c().verticalSpeed = k.speed;
        fall(0);
        EXPECT_EQ(c().z, 10.0f);
        EXPECT_EQ(c().verticalSpeed, 0.0);
        EXPECT_EQ(c().stats[0].current, k.hpAfter);
        EXPECT_EQ(c().state, k.stateAfter);
    }
}

TEST_F(CharacterPhysicsTest, GravityPullsNormallyOneEighthInASoftFallAndNotAFloatingBody) {
    c().z = 100.0f;
    fall(10);
    // Gravity changes the speed first, and the new speed then moves the body: -4 * 10 * 0.0003136
    // is -0.012544, and ten milliseconds of it bring z from 100 to 99.87456.
    EXPECT_DOUBLE_EQ(c().verticalSpeed, -4.0 * 10 * 0.0003136);
    EXPECT_FLOAT_EQ(c().z, static_cast<float>(100.0 + 10 * (-4.0 * 10 * 0.0003136)));

    c().z = 100.0f;
    c().verticalSpeed = 0.0;
    c().state = CharacterSoftFall;
    fall(10);
    EXPECT_DOUBLE_EQ(c().verticalSpeed, -0.5 * 10 * 0.0003136);

    // The flag sits on the body piece in the shared data, not on the character, and stays set for
    // the rest of this test.
    data.characterPieces[0][static_cast<std::size_t>(c().pieces[0])].bodyFlags = 2;
    c().z = 100.0f;
    c().verticalSpeed = 0.0;
    c().state = CharacterNormal;
    fall(10);
    EXPECT_EQ(c().z, 100.0f);
    EXPECT_EQ(c().verticalSpeed, 0.0);
    c().state = CharacterDying;  // a dying floater falls like anyone
    fall(10);
    EXPECT_LT(c().z, 100.0f);
}

// The scenery is 64 high and the character starts inside it at 10. The speed is checked as well as
// the height, because gravity must not build up while the body is stuck.
TEST_F(CharacterPhysicsTest, ABoxThatMeetsSomethingAtItsHeightNeitherFallsNorLands) {
    addScenery(0, makeRect(128, 128, 160, 160), 64);
    notePlaced(world, 0, IndexedKind::Scenery, 0);
    c().z = 10.0f;
    c().verticalSpeed = -1.0;
    fall(16);
    EXPECT_EQ(c().z, 10.0f);
    EXPECT_EQ(c().verticalSpeed, -1.0);
}

// The new speed is -0.1 - 4 * 16 * 0.0003136, about -0.120, so 16 ms would take z from 32.5 to
// about 30.6. That is below the top at 32, and the character is put back on it with its speed
// cleared.
TEST_F(CharacterPhysicsTest, ComingDownOntoASolidTopEndsOnIt) {
    state.maps[0].collisionGrid.at(4, 4) = 2;  // 32 pixels high under the character
    c().z = 32.5f;                             // free above the top, then below it within the frame
    c().verticalSpeed = -0.1;
    fall(16);
    EXPECT_EQ(c().z, 32.0f);
    EXPECT_EQ(c().verticalSpeed, 0.0);
}

TEST_F(CharacterPhysicsTest, FallingOntoACharacterRaisesItsEventForEveryLiftThatMeetsIt) {
    const std::int32_t below = addCharacter(0, 144.0f, 150.0f);
    // The event depends on the one who falls: without a player index it counts as an outsider,
    // with one as a member of the party. The character underneath owns the script in both cases.
    for (const auto& [playerIndex, event] : {std::pair{-1, TouchedByOtherEvent}, std::pair{0, TouchedByPartyEvent}}) {
        SCOPED_TRACE(event);
        recorder.scripts.clear();
        c().playerIndex = playerIndex;
        c().z = 64.5f;  // comes down within the 64 pixels of the one below, lifted to 64 (still on it), then 80
        c().verticalSpeed = -0.1;
        fall(16);
        EXPECT_EQ(c().z, 80.0f);
        // One event at about 62.6, where the fall ends, and one at 64, where it still touches. At
        // 80 it is clear and nothing more is raised.
        ASSERT_EQ(recorder.scripts.size(), 2u);
        for (const ScriptRun& run : recorder.scripts) {
            EXPECT_EQ(run.ownerKind, ScriptOwnerKind::character);
            EXPECT_EQ(run.ownerIndex, below);
            EXPECT_EQ(run.event, event);
            EXPECT_EQ(run.relateCharacter, me);
        }
    }
}

TEST_F(CharacterPhysicsTest, TheLiftOutOfWhatHasNoTopGivesUpAndKeepsTheHeightItBeganAt) {
    // A script of the character below drops a blocking zone onto the faller: no height frees it.
    addCharacter(0, 144.0f, 150.0f);
    // Runs in the middle of the lift and changes the map under it. The lift raises two events, so
    // the early return keeps a second zone from being added.
    recorder.onScript = [this](const ScriptRun&) {
        if (!state.maps[0].zones.empty()) return;
        addZone(0, makeRect(0, 0, 320, 320), true);
        notePlaced(world, 0, IndexedKind::Zone, 0);
    };
    c().z = 64.5f;
    c().verticalSpeed = -0.1;
    fall(16);
    // The height after the fall, about 62.6, and not one reached while lifting. The comparison is
    // exact, so the sum is done in double and narrowed to float at the end.
    EXPECT_EQ(c().z, static_cast<float>(64.5f + 16 * (-0.1 - 4.0 * (16 * 0.0003136))));
    EXPECT_EQ(c().verticalSpeed, 0.0);
    EXPECT_EQ(recorder.scripts.size(), 2u);  // the lifts that still met the character below
}

struct SwingCase {
    const char* name;
    std::int32_t interval;
    std::int32_t cooldown;
    std::int32_t elapsedMs;
    bool strikes;
};

TEST_F(CharacterPhysicsTest, AMeleeSwingStrikesWhenTheCooldownFallsToHalfItsInterval) {
    // A swing is due in the one frame that takes the cooldown from above half the interval to half
    // or below. With 400 the line is 200: 250 to 200 strikes, 210 to 190 strikes, and 190 to 170
    // does not, since it was crossed before. An interval of 0 puts the line at 0.
    const SwingCase cases[] = {
        {"above half", 400, 260, 50, false},
        {"falls to exactly half", 400, 250, 50, true},
        {"falls past half", 400, 210, 20, true},
        {"already past half", 400, 190, 20, false},
        {"no interval: when the cooldown runs out", 0, 30, 30, true},
        {"no interval: still cooling", 0, 31, 30, false},
    };
    for (const SwingCase& k : cases) {
        SCOPED_TRACE(k.name);
        meleeWeapon(k.interval);
        c().weaponCooldown = k.cooldown;
        c().direction = 4;
        const MeleeSwing swing = coolCharacterWeapon(world, 0, me, k.elapsedMs);
        EXPECT_EQ(c().weaponCooldown, k.cooldown - k.elapsedMs);
        EXPECT_EQ(swing.due, k.strikes);
        if (swing.due) {
            // The character's box is (132, 136, 156, 160). Facing east, the swing adds 48 pixels
            // ahead, 4 behind and 32 to each side.
            EXPECT_EQ(swing.rect, makeRect(132 - 4, 136 - 32, 156 + 48, 160 + 32));
        }
    }
}

TEST_F(CharacterPhysicsTest, TheSwingReachesAheadOfTheFacing) {
    meleeWeapon(100);
    // West, north and south-west. The diagonal 7 gets the rectangle of a swing to the south, 48
    // pixels down and 32 to each side, so a diagonal has no shape of its own.
    const std::pair<std::int32_t, Rect> cases[] = {
        {0, makeRect(132 - 48, 136 - 32, 156 + 4, 160 + 32)},
        {2, makeRect(132 - 32, 136 - 48, 156 + 32, 160 + 4)},
        {7, makeRect(132 - 32, 136 - 4, 156 + 32, 160 + 48)},
    };
    for (const auto& [direction, rect] : cases) {
        c().direction = direction;
        // 60 - 20 = 40 crosses 50, half the interval of 100, so a swing is due each time and its
        // rectangle is filled in.
        c().weaponCooldown = 60;
        EXPECT_EQ(coolCharacterWeapon(world, 0, me, 20).rect, rect);
    }
}

TEST_F(CharacterPhysicsTest, TimersRunDownAndTheDamageFigureBounces) {
    // A timer at 0 still runs once more and stops when it is below 0, so -10 is where this one
    // rests.
    c().hurtTimer = 0;
    c().damageNumberTimer = 20;
    c().damageNumberSpeed = -0.1f;
    c().damageNumberHeight = 0.5f;
    advanceCharacterTimers(c(), 10);
    EXPECT_EQ(c().hurtTimer, -10);
    EXPECT_EQ(c().damageNumberTimer, 10);
    EXPECT_EQ(c().damageNumberHeight, 0.0f);
    // The speed first grows to -0.106272, which would carry the figure from 0.5 to about -0.56. It
    // is held at 0 instead, and the speed is turned round and halved, to about 0.053.
    EXPECT_FLOAT_EQ(c().damageNumberSpeed, (-0.1f - 10 * 0.0006272f) * -0.5f);

    advanceCharacterTimers(c(), 10);
    advanceCharacterTimers(c(), 10);  // the figure's timer is now below 0: it stands still
    const float height = c().damageNumberHeight;
    advanceCharacterTimers(c(), 10);
    EXPECT_EQ(c().hurtTimer, -10);
    EXPECT_EQ(c().damageNumberTimer, -10);
    EXPECT_EQ(c().damageNumberHeight, height);
}

TEST_F(CharacterPhysicsTest, ZonesSeeTheirOwnPairOfEventsInIndexOrder) {
    const std::int32_t low = addZone(0, makeRect(100, 100, 200, 200), false);
    const std::int32_t partyOnly = addZone(0, makeRect(100, 100, 200, 200), false);
    const std::int32_t high = addZone(0, makeRect(140, 140, 200, 200), false);
    auto& zones = state.maps[0].zones;
    // A zone takes part through the events it has lines for. One blank line is enough, and the
    // zone between these two has lines for the party's event alone, so this character passes it
    // by.
    for (const std::int32_t z : {low, high})
        zones[static_cast<std::size_t>(z)].scripts[OtherEntersZoneEvent].lines.resize(1);
    zones[static_cast<std::size_t>(partyOnly)].scripts[PartyEntersZoneEvent].lines.resize(1);
    zones[static_cast<std::size_t>(low)].scripts[OtherLeavesZoneEvent].lines.resize(1);

    c().characterFlags |= 1;
    trackCharacterZones(world, 0, me);
    EXPECT_EQ(c().characterFlags & 1, 0);
    // All three zones contain the character, but one index is kept, and the last zone entered
    // wins.
    EXPECT_EQ(c().zoneInside, high);
    ASSERT_EQ(recorder.scripts.size(), 2u);
    EXPECT_EQ(recorder.scripts[0].ownerIndex, low);
    EXPECT_EQ(recorder.scripts[1].ownerIndex, high);
    for (const ScriptRun& run : recorder.scripts) {
        EXPECT_EQ(run.ownerKind, ScriptOwnerKind::zone);
        EXPECT_EQ(run.event, OtherEntersZoneEvent);
        EXPECT_EQ(run.relateCharacter, me);
    }

    // A zone switched off (noRect) lets its recorded character leave; a zone not recorded says nothing.
    recorder.scripts.clear();
    zones[static_cast<std::size_t>(high)].scripts[OtherLeavesZoneEvent].lines.resize(1);
    zones[static_cast<std::size_t>(high)].noRect = 1;
    // The character is now outside this zone as well, and it has a leave script, yet it stays
    // silent because zoneInside names the other one. Just one leave event is expected.
    zones[static_cast<std::size_t>(low)].rect = makeRect(0, 0, 32, 32);
    trackCharacterZones(world, 0, me);
    ASSERT_EQ(recorder.scripts.size(), 1u);
    EXPECT_EQ(recorder.scripts[0].ownerIndex, high);
    EXPECT_EQ(recorder.scripts[0].event, OtherLeavesZoneEvent);
    EXPECT_EQ(c().zoneInside, -1);
}

}  // namespace
}  // namespace yeb::test
