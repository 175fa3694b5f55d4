// Players' and characters' inventories, and equipping items.
#include <gtest/gtest.h>

#include "base/error.h"
#include "combat_testing.h"
#include "world/equipment.h"
#include "world/inventories.h"

namespace yeb::test {
namespace {

using Counts = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (item, count) in inventory order

// Pins down how item counts change in a player's or a character's own inventory, and how equipping
// moves units between a slot and the wearer's party. Tests write an inventory as short (item,
// count) pairs, turn it into entries, run the call on the fixture's world and turn the entries
// back into pairs to compare. The equipment tests also compare the wearer's statistics and the
// recorded scripts, because one swap touches all three. Some of them write an item straight into
// the slot, which skips the modifiers and script of a real equip.
Counts countsOf(const std::vector<InventoryEntry>& inventory) {
    Counts out;
    for (const InventoryEntry& e : inventory) out.emplace_back(e.itemType, e.count);
    return out;
}

// Keeps order, duplicates and counts of 0 or below as given, so a test can start from unusual
// states such as two entries for one item. Fields other than type and count stay at their
// defaults.
std::vector<InventoryEntry> inventoryOf(const Counts& counts) {
    std::vector<InventoryEntry> out;
    for (auto [item, count] : counts) {
        InventoryEntry e;
        e.itemType = item;
        e.count = count;
        out.push_back(e);
    }
    return out;
}

struct InventoryTest : CombatFixture {
    std::int32_t player = -1;
    // The party has no characters, since changeInventoryCount finds the inventory by player index
    // alone.
    void SetUp() override { player = addParty(map, {}); }
};

TEST_F(InventoryTest, ChangeInventoryCountAddsChangesAndRemovesEntries) {
    struct Case {
        const char* what;
        Counts before;
        std::int32_t item;
        std::int32_t delta;
        bool insertFirst;
        // For an entry that goes, the expected value is delta plus the count it would have
        // reached: taking 5 of 3 leaves -2, and -5 + -2 = -7, while taking exactly 2 of 2 gives -2
        // + 0 = -2.
        std::int32_t result;
        Counts after;
    };
    // An absent item gets an entry just for a positive delta, at the end or, with insertFirst, at
    // the front. For a held item insertFirst changes nothing: {2, 1} plus 4 becomes {2, 5} in its
    // old second place.
    const std::vector<Case> cases{
        {"taking what is not there", {{1, 2}}, 5, -1, false, 0, {{1, 2}}},
        {"adding nothing new", {{1, 2}}, 5, 0, false, 0, {{1, 2}}},
        {"adding 0 to a held item", {{1, 2}}, 1, 0, false, 0, {{1, 2}}},
        {"a new item goes last", {{1, 2}, {2, 1}}, 5, 3, false, 3, {{1, 2}, {2, 1}, {5, 3}}},
        {"or first", {{1, 2}, {2, 1}}, 5, 3, true, 3, {{5, 3}, {1, 2}, {2, 1}}},
        {"a held item keeps its place", {{1, 2}, {2, 1}}, 2, 4, true, 4, {{1, 2}, {2, 5}}},
        {"taking all of it", {{1, 2}, {2, 1}, {3, 1}}, 1, -2, false, -2, {{2, 1}, {3, 1}}},
        {"taking more than there is", {{1, 3}, {2, 1}}, 1, -5, false, -7, {{2, 1}}},
        {"the only entry goes", {{1, 1}}, 1, -1, false, -1, {}},
        {"into an empty inventory", {}, 4, 1, true, 1, {{4, 1}}},
        {"the first of duplicate entries", {{1, 1}, {1, 6}}, 1, 2, false, 2, {{1, 3}, {1, 6}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Replacing the whole inventory keeps each row independent of the one before.
        state.players[player].inventory = inventoryOf(k.before);
        EXPECT_EQ(changeInventoryCount(world, player, k.item, k.delta, k.insertFirst), k.result);
        EXPECT_EQ(countsOf(state.players[player].inventory), k.after);
    }
}

// A count a change would take past what a count holds stops at its bound, and the change reports what was
// added; one taken to nothing or below goes.
TEST_F(InventoryTest, CountsPastTheLargestAreHeldThere) {
    struct Case {
        std::int32_t count;
        std::int32_t delta;
        std::int32_t result;
        Counts after;
    };
    // 2147483000 + 1000 would pass the largest count, so it stops at 2147483647 and 647 is
    // returned. In the last two rows the result itself is held at -2147483647: a count of 1 would
    // drop to -2147483646, and adding the delta to that no longer fits in 32 bits.
    const Case cases[] = {
        {2147483000, 1000, 647, {{1, 2147483647}}},
        {2147483647, 1, 0, {{1, 2147483647}}},
        {-2147483000, -1000, -2147483647, {}},
        {1, -2147483647, -2147483647, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.count) + " " + std::to_string(k.delta));
        state.players[player].inventory = inventoryOf({{1, k.count}});
        EXPECT_EQ(changeInventoryCount(world, player, 1, k.delta, false), k.result);
        EXPECT_EQ(countsOf(state.players[player].inventory), k.after);
    }
}

TEST_F(InventoryTest, GiveItemRoutesToThePartyOrTheCharactersOwnInventory) {
    const std::int32_t member = addFighter(50.0f, 50.0f);
    const std::int32_t loner = addFighter(90.0f, 50.0f);
    // SetUp already made one player, so this second one shows that the units follow the member's
    // own party rather than the first player.
    const std::int32_t other = addParty(map, {member});
    state.players[other].inventory = inventoryOf({{1, 1}});
    giveItem(world, map, member, 2, 3);
    giveItem(world, map, member, 1, -1);
    EXPECT_EQ(countsOf(state.players[other].inventory), (Counts{{2, 3}}));
    EXPECT_TRUE(character(map, member).inventory.empty());

    // The loner does not have this unit. A character's own inventory records the lack as -1, so
    // the next unit brings the count to 0 and the entry stays, where a player's entry would have
    // gone.
    giveItem(world, map, loner, 2, -1);
    giveItem(world, map, loner, 2, 1);
    giveItem(world, map, loner, 3, 2);
    EXPECT_EQ(countsOf(character(map, loner).inventory), (Counts{{2, 0}, {3, 2}})) << "entries are never removed";
    // countsOf drops everything but type and count, so the drop chance given to a new entry needs
    // its own check.
    EXPECT_EQ(character(map, loner).inventory[0].dropChance, 100);
}

struct EquipmentTest : CombatFixture {
    std::int32_t wearer = -1;
    std::int32_t player = -1;
    std::int32_t sword = -1;
    std::int32_t ring = -1;
    std::int32_t potion = -1;
    void SetUp() override {
        addStatistics();
        sword = addItem([] {
            ItemType s = namedItem(u"Sword");
            s.kind = WeaponItem;
            s.statModifiers = {10, 0, 5};
            return s;
        }());
        ring = addItem([] {
            ItemType r = namedItem(u"Ring");
            r.statModifiers = {0, 3, -2};
            return r;
        }());
        // Modifiers this large would show at once if equipping applied those of a usable item.
        potion = addItem(usableItem({50, 50, 50}, 1));
        // All three statistics start at 20 of 20. The expected values build on that: {30, 20, 25}
        // with the sword worn, {20, 23, 18} with the ring.
        wearer = addFighter(50.0f, 50.0f, 20);
        player = addParty(map, {wearer});
    }
    // Returns a copy, so a snapshot taken before a call keeps its values while the character
    // changes.
    std::vector<StatValue> stats() { return character(map, wearer).stats; }
};

TEST_F(EquipmentTest, SwappingMovesModifiersUnitsAndEventsInOrder) {
    state.players[player].inventory = inventoryOf({{sword, 1}, {ring, 2}});
    // The return value is the item that was in the slot, here -1 for an empty one.
    EXPECT_EQ(equipItem(world, map, wearer, 0, sword, false), -1);
    EXPECT_EQ(stats(), (std::vector<StatValue>{{30, 30}, {20, 20}, {25, 25}}));
    EXPECT_EQ(countsOf(state.players[player].inventory), (Counts{{ring, 2}})) << "the last unit's entry goes";

    // The last argument sends the returned sword to the front of the inventory. The third
    // statistic goes from 25 to 18: 5 comes off with the sword and the ring takes 2 more.
    EXPECT_EQ(equipItem(world, map, wearer, 0, ring, true), sword);
    EXPECT_EQ(stats(), (std::vector<StatValue>{{20, 20}, {23, 23}, {18, 18}}));
    EXPECT_EQ(countsOf(state.players[player].inventory), (Counts{{sword, 1}, {ring, 1}})) << "put back first";
    // Event 0 runs for an item put on and 2 for one taken off. The sword's 2 must come before the
    // ring's 0.
    EXPECT_EQ(scriptTriples(), (std::vector<ScriptTriple>{{ScriptOwnerKind::item, sword, 0},
                                                          {ScriptOwnerKind::item, sword, 2},
                                                          {ScriptOwnerKind::item, ring, 0}}));
    EXPECT_EQ(recorder.scripts.back().relateCharacter, wearer);
}

TEST_F(EquipmentTest, ReequippingTheSameItemEndsAsItWas) {
    state.players[player].inventory = inventoryOf({{sword, 1}});
    equipItem(world, map, wearer, 0, sword, false);
    const std::vector<StatValue> worn = stats();
    recorder.scripts.clear();
    // The inventory is empty here, so this works just because the worn sword counts as a unit the
    // player can equip.
    EXPECT_EQ(equipItem(world, map, wearer, 0, sword, false), sword) << "the returned unit is taken again";
    EXPECT_EQ(stats(), worn);
    EXPECT_TRUE(state.players[player].inventory.empty());
    EXPECT_EQ(scriptTriples(),
              (std::vector<ScriptTriple>{{ScriptOwnerKind::item, sword, 2}, {ScriptOwnerKind::item, sword, 0}}));
}

TEST_F(EquipmentTest, EmptyingAnEmptySlotDoesNothingAndUsableItemsChangeNoStatistic) {
    EXPECT_EQ(equipItem(world, map, wearer, 0, -1, false), -1);
    EXPECT_TRUE(recorder.scripts.empty());
    state.players[player].inventory = inventoryOf({{potion, 1}});
    equipItem(world, map, wearer, 0, potion, false);
    equipItem(world, map, wearer, 0, -1, false);
    EXPECT_EQ(stats(), (std::vector<StatValue>{{20, 20}, {20, 20}, {20, 20}}));
}

TEST_F(EquipmentTest, TakingOffCanLeaveStatisticsAtZeroOrBelow) {
    character(map, wearer).equipment[0].itemType = sword;
    // The sword is already in the slot, so these are the values while it is worn. Taking it off
    // subtracts 10 from both, with no lower bound: 15 becomes 5 and 4 becomes -6.
    character(map, wearer).stats[0] = StatValue{15, 4};
    equipItem(world, map, wearer, 0, -1, false);
    EXPECT_EQ(character(map, wearer).stats[0], (StatValue{5, -6}));
}

TEST_F(EquipmentTest, MissingItemRaisesBeforeAnythingChanges) {
    state.players[player].inventory = inventoryOf({{sword, 1}});
    equipItem(world, map, wearer, 0, sword, false);
    const std::vector<StatValue> worn = stats();
    recorder.scripts.clear();
    // Caught by hand rather than with EXPECT_THROW because the number and the text are checked
    // too.
    try {
        equipItem(world, map, wearer, 0, ring, false);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -1);
        EXPECT_EQ(e.description(), u"Player cannot equip the \"Ring\" because the player does not have it.");
    }
    // These hold only if the ring is looked for before the sword leaves the slot.
    EXPECT_EQ(character(map, wearer).equipment[0].itemType, sword);
    EXPECT_EQ(stats(), worn);
    EXPECT_TRUE(state.players[player].inventory.empty()) << "the worn sword was not duplicated";
    EXPECT_TRUE(recorder.scripts.empty());
}

TEST_F(EquipmentTest, ItemTakenAwayByTheUnequipEventLeavesTheSlotEmpty) {
    state.players[player].inventory = inventoryOf({{ring, 1}});
    character(map, wearer).equipment[0].itemType = sword;
    // The ring is there when the call starts and disappears during the sword's unequip script, so
    // having found it once is not enough to fill the slot.
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.event == UnequippedScript) changeInventoryCount(world, player, ring, -1, false);
    };
    EXPECT_THROW(equipItem(world, map, wearer, 0, ring, false), Error);
    // Nothing is rolled back at this point: the sword stays off, its unit is in the inventory, and
    // 20 - 10 and 20 - 5 give the 10 and 15 below.
    EXPECT_EQ(character(map, wearer).equipment[0].itemType, -1);
    EXPECT_EQ(countsOf(state.players[player].inventory), (Counts{{sword, 1}}));
    EXPECT_EQ(stats(), (std::vector<StatValue>{{10, 10}, {20, 20}, {15, 15}})) << "the sword's modifiers came off once";
}

TEST_F(EquipmentTest, ItemsComeFromAndGoBackToTheWearersOwnPlayer) {
    const std::int32_t first = addParty(map, {});  // another player, holding the same items
    // With another player as the local one, a call that used the local inventory would take a ring
    // from the wrong five.
    state.localPlayer = first;
    state.players[first].inventory = inventoryOf({{ring, 5}});
    state.players[player].inventory = inventoryOf({{ring, 1}});
    character(map, wearer).equipment[0].itemType = sword;
    equipItem(world, map, wearer, 0, ring, false);
    EXPECT_EQ(countsOf(state.players[player].inventory), (Counts{{sword, 1}}));
    EXPECT_EQ(countsOf(state.players[first].inventory), (Counts{{ring, 5}}));
}

TEST_F(EquipmentTest, PartylessWearerNeitherReturnsNorTakes) {
    const std::int32_t loner = addFighter(90.0f, 50.0f, 20);
    character(map, loner).equipment[0].itemType = sword;
    // No one holds a ring here, yet there is no error: without a party the slot is simply changed,
    // and the sword goes to no inventory.
    EXPECT_EQ(equipItem(world, map, loner, 0, ring, false), sword);
    EXPECT_EQ(character(map, loner).equipment[0].itemType, ring);
    EXPECT_TRUE(state.players[player].inventory.empty());
    EXPECT_TRUE(character(map, loner).inventory.empty());
}

}  // namespace
}  // namespace yeb::test
