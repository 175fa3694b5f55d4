/*
 * Runs short scripts against a cave holding two characters and checks the item, equipment and
 * statistic members of Char. Ann is tied to player 0's party, so her items go through that
 * player's inventory, while Rat stands outside any party and keeps its own. Tests arrange the
 * state directly, run a statement, then compare the described value, the fault text or the fields.
 * Items, statistics and equipment areas are addressed by position, so the order in which the
 * constructor fills the tables matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "object_fixture.h"
#include "world/damage.h"
#include "world/death.h"

namespace yeb::test {
namespace {

constexpr std::int32_t Potion = 0, Pistol = 1, Bullet = 2, Grenade = 3, Sword = 4;
constexpr std::int32_t HurtHook = 5;  // the system script the damage rule raises for a hurt character

struct CharacterInventoryTest : ObjectFixture {
    CharacterInventoryTest() {
        for (const char16_t* name : {u"HP", u"MP", u"Strength"}) data.statDefinitions.emplace_back().name = name;
        for (const char16_t* name : {u"Weapon", u"Head"}) data.equipmentAreas.emplace_back().name = name;
        struct Plan {
            const char16_t* name;
            std::int32_t kind;
            std::int32_t weaponKind;
            std::int32_t ammunition;
        };
        // The pistol names its ammunition by item index, and Bullet is valid although it is
        // appended after the pistol; -1 names no separate ammunition.
        for (const Plan& plan : {Plan{u"Potion", 2, 0, -1}, Plan{u"Pistol", 0, 1, Bullet}, Plan{u"Bullet", 2, 0, -1},
                                 Plan{u"Grenade", 0, 3, -1}, Plan{u"Sword", 0, 0, -1}}) {
            ItemType& item = data.itemTypes.emplace_back();
            item.name = plan.name;
            item.kind = plan.kind;
            item.weaponKind = plan.weaponKind;
            item.ammunition = plan.ammunition;
            item.statModifiers.assign(3, 0);
        }
        for (const char16_t* name : {u"Ann", u"Rat"}) {
            Character& c = cave().characters.emplace_back();
            c.name = name;
            c.x = 48;
            c.y = 48;
            // Each pair is the maximum, then the current value: Ann starts with 40 of 100 hit
            // points, so a later 500 is held to 100.
            c.stats = {{100, 40}, {50, 50}, {10, 10}};
            c.equipment.resize(2);
        }
        // The link to the party is kept on both sides: Ann names player 0 and member 0, and that
        // member names character 0 on map 1. The two must agree.
        ann().playerIndex = 0;
        ann().member = 0;
        Player& player = state.players[0];
        player.mapIndex = 1;
        player.party.resize(1);
        player.party[0].character = 0;
        player.controlledMember = 0;
    }
    Character& ann() { return cave().characters[0]; }
    Character& rat() { return cave().characters[1]; }
    std::vector<InventoryEntry>& shared() { return state.players[0].inventory; }
    // Searches the recorded script runs, which nothing here clears, so one hook run keeps this
    // true for the rest of the test.
    bool hurtHookRan() const {
        return std::any_of(worldScripts.begin(), worldScripts.end(), [](const ScriptRun& run) {
            return run.ownerKind == ScriptOwnerKind::system && run.ownerIndex == HurtHook;
        });
    }
};

TEST_F(CharacterInventoryTest, CountsAndAmmunition) {
    // The last number is the count. Ann's 3 shared potions and the 1 she wears make 4, while Rat's
    // worn potion is not counted and the answer stays 3.
    shared() = {{Potion, {}, 0, 3}, {Bullet, {}, 0, 7}, {Grenade, {}, 0, 2}};
    ann().equipment[0].itemType = Potion;
    rat().inventory = {{Potion, {}, 100, 3}};
    rat().equipment[0].itemType = Potion;
    expectCases(*this, {
                           {"", "Char(\"Ann\").ItemCount(\"Potion\")", "Long 4"},
                           {"", "Char(\"Rat\").ItemCount(\"potion\")", "Long 3"},
                           {"", "Char(\"Rat\").ItemCount(\"Sword\")", "Long 0"},
                           {"SET Char(\"Ann\").ItemCount(\"Potion\") = 1", "",
                            "fault -1: You cannot change the item count directly this way. Use Add/Remove Item."},
                           {"", "Char(\"Ann\").ItemCount(\"Cake\")", "fault -1: Item \"Cake\" does not exist."},
                           {"", "Char(\"Ann\").Ammo(\"Sword\")", "String "},
                           {"", "Char(\"Ann\").Ammo(\"Potion\")", "Long 4"},
                           {"", "Char(\"Rat\").Ammo(\"Cake\")", "Long 0"},
                       });
    ann().equipment[0].itemType = Pistol;
    EXPECT_EQ(value("Char(\"Ann\").Ammo(\"Pistol\")"), "Long 7");  // the pistol held is no round
    // A grenade is its own ammunition, so the one in hand counts too: 2 shared and 1 equipped make
    // 3.
    ann().equipment[0].itemType = Grenade;
    EXPECT_EQ(value("Char(\"Rat\").Ammo(\"Grenade\")"), "Long 0");  // outside any party
    EXPECT_EQ(value("Char(\"Ann\").Ammo(\"Grenade\")"), "Long 3");
}

TEST_F(CharacterInventoryTest, GivingAndEquipping) {
    ASSERT_EQ(run("Char(\"Ann\").AddItem(\"Potion\", 2)\r\nChar(\"Rat\").AddItem(\"Potion\", 1)"), "ok");
    ASSERT_EQ(shared().size(), 1u);
    EXPECT_EQ(shared()[0].count, 2);
    ASSERT_EQ(rat().inventory.size(), 1u);
    EXPECT_EQ(rat().inventory[0].count, 1);
    EXPECT_EQ(run("Char(\"Ann\").AddItem(\"Potion\")"), "fault 9: Subscript out of range");

    // Without a third argument the item must already be owned; "yes" in the next call waives that,
    // and Ann equips a sword she was never given.
    EXPECT_EQ(run("Char(\"Ann\").Equip(\"Head\", \"Sword\")"),
              "fault -1: Player cannot equip the \"Sword\" because the player does not have it.");
    ASSERT_EQ(run("Char(\"Ann\").Equip(\"Head\", \"Sword\", \"yes\")"), "ok");
    EXPECT_EQ(ann().equipment[1].itemType, Sword);
    EXPECT_EQ(value("Char(\"Ann\").Equipment(\"head\")"), "String Sword");
    EXPECT_EQ(value("Char(\"Ann\").Equipment(\"Weapon\")"), "String ");
    EXPECT_EQ(run("SET Char(\"Ann\").Equipment(\"Head\") = \"Sword\""),
              "fault -1: You cannot directly access equipment this way. Use Equip/Unequip.");
    ASSERT_EQ(run("Char(\"Ann\").Unequip(\"Weapon\", \"yes\")"), "ok");  // an empty area: nothing given or taken
    ASSERT_EQ(run("Char(\"Ann\").Unequip(\"Head\", \"yes\")"), "ok");
    EXPECT_EQ(ann().equipment[1].itemType, -1);
    EXPECT_EQ(value("Char(\"Ann\").ItemCount(\"Sword\")"), "Long 0");  // returned, then taken away
    EXPECT_EQ(value("Char(\"Ann\").ItemCount(\"Potion\")"), "Long 2");
    // Ann owns no sword at this point either, so this fault shows that the area's name is checked
    // before ownership.
    EXPECT_EQ(run("Char(\"Ann\").Equip(\"Feet\", \"Sword\")"), "fault -1: Area of equipment \"Feet\" does not exist.");
}

TEST_F(CharacterInventoryTest, StatisticsAndTheHook) {
    // The hook shows what it sees of the hit points' maximum.
    data.globalScripts[2] = compiled("SET Seen = Char(\"Ann\").Stat(\"HP\")");
    state.variables.push_back({u"Seen", Variant()});
    // The rows build on one another: the last MaxHP of 90 was set by the row before it. The hook's
    // single expression yields the current value or the maximum, depending on which of them is
    // being set.
    expectCases(*this, {
                           {"SET Char(\"Ann\").CurrentStat(\"HP\") = 500", "Char(\"Ann\").HP", "Long 100"},
                           {"", "Char(\"Ann\").Stat(\"HP\")", "Long 100"},
                           {"SET Char(\"Ann\").HP = 30", "Seen", "Long 30"},     // during: current
                           {"SET Char(\"Ann\").MaxHP = 80", "Seen", "Long 80"},  // during: maximum
                           {"SET Char(\"Ann\").Stat(\"HP\") = 90", "Seen", "Long 90"},
                           {"", "Char(\"Ann\").MaxHP", "Long 90"},
                           {"", "Char(\"Ann\").Stat(\"Luck\")", "fault -1: Statistic \"Luck\" does not exist."},
                           {"", "Char(\"Ann\").Stat", "fault 9: Subscript out of range"},
                       });
    EXPECT_EQ(ann().state, 0);                           // the mark is put back
    EXPECT_EQ(ann().damageNumberTimer, DamageFigureMs);  // the HP change of -50 showed

    // Cleared so that a timer left by the rows above cannot pass for the effect of the next
    // assignment. Strength falls from 10 to 7, and the figure is old minus new, 3.
    ann().damageNumberTimer = 0;
    ann().hurtTimer = 0;
    ASSERT_EQ(run("SET Char(\"Ann\").CurrentStat(\"Strength\") = 7"), "ok");
    EXPECT_EQ(ann().stats[2].current, 7);
    EXPECT_EQ(ann().damageNumberValue, 3);
    EXPECT_EQ(ann().hurtTimer, HurtTimeMs);
    ann().hurtTimer = 0;
    ASSERT_EQ(run("SET Char(\"Ann\").HP = Char(\"Ann\").HP"), "ok");
    EXPECT_EQ(ann().hurtTimer, 0);  // no change, no flash
}

// Hit points go from 40 to 150 with the raised maximum, then to 30 with the lowered one. Strength
// ends at 10 over a maximum of 4, so current may exceed maximum there.
TEST_F(CharacterInventoryTest, StatLoweringHoldsCurrentToTheNewMaximum) {
    ASSERT_EQ(run("SET Char(\"Ann\").Stat(\"HP\") = 150"), "ok");
    EXPECT_EQ(ann().stats[0].current, 150);  // a rise refills
    ASSERT_EQ(run("SET Char(\"Ann\").Stat(\"HP\") = 30"), "ok");
    EXPECT_EQ(ann().stats[0].maximum, 30);
    EXPECT_EQ(ann().stats[0].current, 30);
    ASSERT_EQ(run("SET Char(\"Ann\").Stat(\"Strength\") = 4"), "ok");
    EXPECT_EQ(ann().stats[2].current, 10);  // other statistics keep their value
}

TEST_F(CharacterInventoryTest, HitPointsAtZeroKill) {
    ASSERT_EQ(run("SET Char(\"Ann\").HP = 0"), "ok");
    EXPECT_EQ(ann().state, CharacterDying);
}

// With "yes" the character dies without the hook or a damage figure; with "no" the hook runs. Ann
// must come first, because Rat's death leaves the hook in the run log.
TEST_F(CharacterInventoryTest, KillTrueWithoutTheHurtHook) {
    ASSERT_EQ(run("Char(\"Ann\").Kill(\"yes\")"), "ok");
    EXPECT_EQ(ann().stats[0].current, 0);
    EXPECT_EQ(ann().state, CharacterDying);
    EXPECT_FALSE(hurtHookRan());
    EXPECT_EQ(ann().damageNumberTimer, 0);

    ASSERT_EQ(run("Char(\"Rat\").Kill(\"no\")"), "ok");
    EXPECT_EQ(rat().stats[0].current, 0);
    EXPECT_EQ(rat().state, CharacterDying);
    EXPECT_TRUE(hurtHookRan());
    EXPECT_EQ(run("Char(\"Rat\").Kill()"), "fault 9: Subscript out of range");
}

}  // namespace
}  // namespace yeb::test
