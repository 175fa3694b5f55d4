// The last steps of the local player's control: the Remote Mine latch, weapon cycling and leader cycling.
#include <cstdint>
#include <string>
#include <vector>

#include "control_testing.h"
#include "world/update/walking.h"
#include "world/update/weapon_leader_cycling.h"

namespace yeb::test {
namespace {

using CyclingTest = ControlFixture;

// Two button states by two latch states cover each starting point: the result depends on the
// button alone, whatever the latch held before.
TEST_F(CyclingTest, TheRemoteMineLatchFollowsItsButton) {
    struct Case {
        bool button;
        std::int16_t latch;
        std::int16_t after;
    };
    const std::vector<Case> cases{{true, 0, -1}, {true, -1, -1}, {false, -1, 0}, {false, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.button << ' ' << k.latch);
        local().remoteMineButton = k.button ? -1 : 0;
        local().remoteMineLatch = k.latch;
        run();
        EXPECT_EQ(local().remoteMineLatch, k.after);
    }
}

struct WeaponCyclingTest : ControlFixture {
    std::int32_t pistol = -1;
    std::int32_t rifle = -1;
    std::int32_t shotgun = -1;
    std::int32_t potion = -1;
    std::int32_t medkit = -1;

    // The three weapons differ only in name, which is what gets spoken. The potion lacks the
    // cycling flag and so is the item to be passed over, while the medkit is usable too but
    // carries it.
    void SetUp() override {
        pistol = addNamedWeapon(u"Pistol");
        rifle = addNamedWeapon(u"Rifle");
        shotgun = addNamedWeapon(u"Shotgun");
        potion = addItem(usableItem({}, 0));
        ItemType kit = usableItem({}, 0);
        kit.name = u"Medkit";
        kit.itemFlags = 1;  // cycles like a weapon
        medkit = addItem(kit);
    }
    std::int32_t addNamedWeapon(const std::u16string& name) {
        ItemType w = weaponItem(SingleShotWeapon);
        w.name = name;
        return addItem(w);
    }
    // Replaces the whole inventory with one entry per type. The order given matters: next searches
    // from the front, previous from the back.
    void stock(const std::vector<std::int32_t>& types) {
        local().inventory.clear();
        for (const std::int32_t t : types) {
            InventoryEntry e;
            e.itemType = t;
            e.count = 1;
            local().inventory.push_back(e);
        }
    }
};

// Next, traced with the pistol held and {potion, rifle, shotgun} stowed: the potion goes to the
// back, the rifle is taken, and the pistol joins the back, giving {shotgun, potion, pistol}.
// Previous takes the shotgun from the back at once and puts the pistol in front. A stowed entry of
// the type held ends as one entry, not two.
TEST_F(WeaponCyclingTest, TheNextCandidateIsEquippedAndThosePassedOverMoveToTheOtherEnd) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> inventory;
        bool next;
        bool prev;
        bool voice;
        std::int32_t equipped;
        std::vector<std::int32_t> after;
        std::u16string spoken;
    };
    const std::vector<Case> cases{
        {"next", {potion, rifle, shotgun}, true, false, true, rifle, {shotgun, potion, pistol}, u"Rifle"},
        {"previous", {potion, rifle, shotgun}, false, true, true, shotgun, {pistol, potion, rifle}, u"Shotgun"},
        {"both: next searches, the replaced one goes first",
         {potion, rifle, shotgun},
         true,
         true,
         true,
         rifle,
         {pistol, shotgun, potion},
         u"Rifle"},
        {"the type held is passed over", {pistol, rifle}, true, false, true, rifle, {pistol}, u"Rifle"},
        {"a usable item marked to cycle", {potion, medkit}, true, false, true, medkit, {potion, pistol}, u"Medkit"},
        {"nothing to cycle to: the order stays", {potion, pistol}, true, false, true, pistol, {potion, pistol}, u""},
        {"voice off: silent", {rifle}, true, false, false, rifle, {pistol}, u""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The case before has changed the held item, and each expected order assumes the pistol is
        // the one put away.
        me().equipment[0].itemType = pistol;
        me().equipment[0].count = 1;
        stock(k.inventory);
        recorder.spoken.clear();
        recorder.voice = k.voice;
        local().itemNextButton = k.next ? -1 : 0;
        local().itemPrevButton = k.prev ? -1 : 0;
        local().itemSwitchLatch = 0;
        run();
        EXPECT_EQ(me().equipment[0].itemType, k.equipped);
        EXPECT_EQ(inventoryTypes(), k.after);
        // The whole list is compared, so a second announcement would fail as surely as a wrong
        // one; an empty name in the table means nothing is spoken.
        EXPECT_EQ(recorder.spoken,
                  k.spoken.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{k.spoken});
        // The press counts as used even when there was nothing to cycle to.
        EXPECT_EQ(local().itemSwitchLatch, -1);
    }
}

TEST_F(WeaponCyclingTest, AHeldKeySwitchesOnce) {
    me().equipment[0].itemType = pistol;
    stock({rifle, shotgun});
    local().itemNextButton = -1;
    run();
    // The latch is left alone between the runs. A second switch would equip the shotgun and leave
    // {pistol, rifle}.
    run();
    EXPECT_EQ(me().equipment[0].itemType, rifle);
    EXPECT_EQ(inventoryTypes(), (std::vector<std::int32_t>{shotgun, pistol}));
}

TEST_F(WeaponCyclingTest, ACharacterThatStartsDyingInItsStepCyclesNothing) {
    const std::int32_t other = addFighter(320.0f, 290.0f);
    giveScript(character(map, other).scripts[TouchedByPartyEvent]);
    // The touch script changes the state in the middle of the run, after the step began with a
    // living character; setting it beforehand would not test that order.
    recorder.onScript = [this](const ScriptRun&) { me().state = 2; };
    me().equipment[0].itemType = pistol;
    stock({rifle});
    local().directionBits = UpKey;  // into the other character
    local().itemNextButton = -1;
    local().remoteMineButton = -1;
    run();
    EXPECT_EQ(me().equipment[0].itemType, pistol);
    // Still 0, so cycling was not reached at all, rather than reached without finding a weapon.
    EXPECT_EQ(local().itemSwitchLatch, 0);
    EXPECT_EQ(local().remoteMineLatch, -1) << "the latch is kept before the life test";
}

struct LeaderCyclingTest : ControlFixture {
    std::int32_t second = -1;
    std::int32_t third = -1;

    // Adds the two fighters behind the hero, making them members 1 and 2, the numbers the cases
    // use.
    void SetUp() override {
        second = addFighter(384.0f, 320.0f);
        third = addFighter(448.0f, 320.0f);
        for (const std::int32_t c : {second, third}) {
            character(map, c).canMove = 1;
            PartyMember m;
            m.character = c;
            local().party.push_back(m);
            character(map, c).playerIndex = player;
            // Read after the push, so size minus one is the index of the member just added; party
            // and character must name each other.
            character(map, c).member = static_cast<std::int32_t>(local().party.size()) - 1;
        }
    }
};

// The search steps through the party in the pressed direction, wraps at either end and skips
// members without hit points or out of the world. From 0 going back with member 2 dead, it passes
// 2 and stops at 1. If nobody else fits, it comes round to where it began.
TEST_F(LeaderCyclingTest, ControlGoesToTheNextMemberFitToLead) {
    struct Case {
        const char* what;
        std::int32_t from;
        bool next;
        std::vector<std::int32_t> unfit;  // party members without hit points
        bool retired;                     // member 1 out of the world
        std::int32_t to;
    };
    const std::vector<Case> cases{
        {"next", 0, true, {}, false, 1},
        {"next wraps", 2, true, {}, false, 0},
        {"previous wraps", 0, false, {}, false, 2},
        {"a dead member is passed over", 1, true, {2}, false, 0},
        {"previous past a dead member", 0, false, {2}, false, 1},
        {"an absent member is passed over", 0, true, {}, true, 2},
        {"nobody else fit: the leader again", 0, true, {2}, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Revives everyone first, since the unfit and retired marks of one case would otherwise
        // carry over into the next.
        for (const PartyMember& m : local().party) {
            Character& c = character(map, m.character);
            c.stats[0].current = 100;
            c.nonExistent = 0;
        }
        for (const std::int32_t m : k.unfit)
            character(map, local().party[static_cast<std::size_t>(m)].character).stats[0].current = 0;
        if (k.retired) character(map, second).nonExistent = 1;
        local().controlledMember = k.from;
        local().partyNextButton = k.next ? -1 : 0;
        local().partyPrevButton = k.next ? 0 : -1;
        local().partySwitchLatch = 0;
        recorder.cameraUpdates = 0;
        run();
        EXPECT_EQ(local().controlledMember, k.to);
        EXPECT_EQ(local().partySwitchLatch, -1);
        // One camera update is expected even when control comes back to the same leader.
        EXPECT_EQ(recorder.cameraUpdates, 1);
    }
}

TEST_F(LeaderCyclingTest, APartyOfOneOrAUsedPressChangesNothing) {
    local().partyNextButton = -1;
    // The party still has three members here, so the used latch alone must stop the switch; below,
    // the latch is clear and the size alone must.
    local().partySwitchLatch = -1;
    run();
    EXPECT_EQ(local().controlledMember, 0);
    local().party.resize(1);
    local().partySwitchLatch = 0;
    run();
    EXPECT_EQ(local().controlledMember, 0);
    EXPECT_EQ(local().partySwitchLatch, 0) << "a party of one sets no latch";
}

}  // namespace
}  // namespace yeb::test
