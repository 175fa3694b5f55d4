// The party, item and status screens on the tiny game: the item list built from every kind of item, what OK
// does on each, items given to members by their state, whole-party items, the last unit, and the status of a
// chosen member.
#include "base/text.h"
#include "game/item_type_file.h"
#include "game/map_objects.h"
#include "interface/menu_screens/menu_steps.h"
#include "menu_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

// Walks the menu as a player does, by choosing entries, letting the cursor come to rest and
// pressing buttons, and checks the screen number, the shown windows, the inventory and the item
// scripts that ran. Screen 8 is the main menu, 10 the item list, 9 the party and 12 the status; 0
// means the menu is closed. The item list's selected entry is also the inventory position, and the
// party screen reads it to know which item is in use. Using an item therefore has to keep
// inventory, list and selection in step. This helper turns window ids into the numbers that
// shownWindows gives.
std::vector<std::int32_t> numbers(std::initializer_list<Id> ids) {
    std::vector<std::int32_t> out;
    for (const Id id : ids) out.push_back(windowNumber(id));
    return out;
}

using ItemsFixture = MenuFixture;

TEST_F(ItemsFixture, TheListShowsEveryEntryAndDimsWhatTheMenuCannotUse) {
    chooseInMenu(0);
    ASSERT_EQ(state.currentScreen, 10);
    const InterfaceWindow& list = window(Id::itemList);
    // The highest index, so ten entries. Entries that cannot be used keep their row, dimmed,
    // because a list position must equal the inventory position.
    ASSERT_EQ(list.itemsUpper, 9);
    struct Case {
        std::int32_t entry;
        std::u16string_view name, count;
        bool disabled;
        const Texture* icon;
        float u0, v0;
    };
    // An icon covers half of its texture in both directions, so four share one texture. The
    // Potion's runs from 0.5 to 1 across and from 0 to 0.5 down.
    const Case cases[] = {
        {0, u"Sword", u"1", true, textureToken(300).get(), 0.0f, 0.0f},
        {1, u"Potion", u"2", false, textureToken(300).get(), 0.5f, 0.0f},
        {2, u"Revive", u"1", false, textureToken(300).get(), 0.0f, 0.5f},
        {4, u"Bomb", u"2", false, textureToken(301).get(), 0.0f, 0.0f},
        {5, u"Helmet", u"1", true, textureToken(301).get(), 0.5f, 0.0f},
        {7, u"Rock", u"4", true, textureToken(301).get(), 0.5f, 0.5f},  // not a usable item
        {8, u"Key", u"1", true, textureToken(302).get(), 0.0f, 0.0f},   // not usable from the menu
        {9, u"", u"", true, nullptr, 0.0f, 0.0f},                       // names no item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const ListItem& item = list.items[static_cast<std::size_t>(c.entry)];
        EXPECT_EQ(item.glyphs, c.name.empty() ? GlyphCodes{} : laid(c.name));
        EXPECT_EQ(item.secondGlyphs, c.count.empty() ? GlyphCodes{} : laid(c.count));
        EXPECT_EQ(item.disabled != 0, c.disabled);
        EXPECT_EQ(item.icon.get(), c.icon);
        // An entry that names no item has no texture, so its coordinates mean nothing and are not
        // compared.
        if (c.icon == nullptr) continue;
        EXPECT_EQ(item.iconU0, c.u0);
        EXPECT_EQ(item.iconV0, c.v0);
        EXPECT_EQ(item.iconU1, c.u0 + 0.5f);
        EXPECT_EQ(item.iconV1, c.v0 + 0.5f);
    }
}

TEST_F(ItemsFixture, TheDescriptionFollowsTheSelection) {
    chooseInMenu(0);
    EXPECT_EQ(window(Id::itemText).glyphs, laid(u"Sharp."));  // the first frame shows the default entry's
    EXPECT_NE(window(Id::itemText).textComplete, 0);          // shown whole from the first frame
    // The blank ones come right after "Sharp.", so a description left over from the earlier
    // selection would be noticed. Entry 2 is an item without a description, entry 9 names no item;
    // both show a single space.
    for (const auto& [entry, text] : {std::pair{2, u" "}, std::pair{9, u" "}, std::pair{4, u"Loud."}}) {
        SCOPED_TRACE(entry);
        restOn(Id::itemList, entry);
        window(Id::itemList).seen = 0;  // as a move reports the change
        frame(Idle);
        EXPECT_EQ(window(Id::itemText).glyphs, laid(text));
    }
}

// An event holds the item type, the script event and the character it was used on, with -1 for
// nobody. The count is read from the same inventory position after OK.
struct OkCase {
    std::int32_t item;  // -2: the unresolved entry
    std::int32_t screen;
    std::vector<std::int32_t> shown;
    std::int32_t countAfter;
    std::vector<std::array<std::int32_t, 3>> events;
};

TEST_F(ItemsFixture, OkOnEachKindOfItem) {
    const std::vector<std::int32_t> stays = numbers({Id::itemList, Id::itemText});
    const OkCase cases[] = {
        {Sword, 10, stays, 1, {}},
        {Rock, 10, stays, 4, {}},
        {Key, 10, stays, 1, {}},
        {-2, 10, stays, 5, {}},
        {Potion, 9, numbers({Id::partyList, Id::itemInUse}), 2, {}},
        {Feast, 9, numbers({Id::partyList, Id::itemInUse}), 3, {}},
        {Bomb, 0, {}, 1, {{Bomb, UsedScript, -1}}},  // used at once by nobody: the menu closes
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.item);
        // A case may leave the party screen open or a script recorded, so both are cleared here.
        // The inventory is not restored, which works because no item appears in two cases.
        state.currentScreen = 0;
        for (InterfaceWindow& w : windows.windows) w.shown = 0;
        doorScripts.clear();
        useFromItems(entryOf(c.item));
        EXPECT_EQ(state.currentScreen, c.screen);
        EXPECT_EQ(shownWindows(), c.shown);
        EXPECT_EQ(player().inventory[static_cast<std::size_t>(entryOf(c.item))].count, c.countAfter);
        EXPECT_EQ(itemEvents(), c.events);
    }
    EXPECT_EQ(window(Id::partyList).noCursor, -1);  // the feast goes to everyone: no member is chosen
}

TEST_F(ItemsFixture, ItemModeShowsTheItemAndItsQuantity) {
    useFromItems(entryOf(Potion));
    EXPECT_EQ(window(Id::itemInUse).glyphs, laid(u"Potion\u00B6Quantity: 2"));
    // A potion is given to one member, so the party list shows its cursor; the feast, which goes
    // to everyone, hides it with -1.
    EXPECT_EQ(window(Id::partyList).noCursor, 0);
}

// The item list lets no such entry be chosen, but the party screen opened on one shows no item rather than the one
// it showed before.
TEST_F(ItemsFixture, ItemModeOnAnEntryNamingNoItemShowsNoItem) {
    useFromItems(entryOf(Potion));
    ASSERT_EQ(window(Id::itemInUse).glyphs, laid(u"Potion\u00B6Quantity: 2"));
    // The selection is written directly because OK on a dimmed entry opens nothing.
    // openItemUseScreen takes its item from this selection, so the Potion's text must give way to
    // a blank while the window stays shown.
    window(Id::itemList).selectedItem = entryOf(-2);
    openItemUseScreen(context, player());
    EXPECT_EQ(window(Id::itemInUse).glyphs, laid(u" "));
    EXPECT_NE(window(Id::itemInUse).shown, 0);
}

// A target item given on the party screen, member states set first.
struct GiveCase {
    const char* name;
    std::int32_t item;
    std::int32_t partyEntry;
    // Members whose first stat is put to 0, which is what counts as dead.
    std::vector<std::size_t> dead;
    std::int32_t countAfter;
    std::vector<std::int32_t> usedOn;  // characters, in order
    std::int32_t screen;
};

class GiveItem : public MenuFixture, public ::testing::WithParamInterface<GiveCase> {};

TEST_P(GiveItem, ToTheChosenMemberOrTheWholeParty) {
    const GiveCase& c = GetParam();
    for (const std::size_t m : c.dead) member(m).stats[0].current = 0;
    // When nobody is to be dead, the first member is lowered to 3 so that there is something to
    // heal. Otherwise the member keeps what the loop above left, or a dead one would be brought
    // back.
    member(0).stats[0].current = c.dead.empty() ? 3 : member(0).stats[0].current;
    useFromItems(entryOf(c.item));
    ASSERT_EQ(state.currentScreen, 9);
    restOn(Id::partyList, c.partyEntry);
    press(Action);
    EXPECT_EQ(countOf(c.item), c.countAfter);
    std::vector<std::int32_t> usedOn;
    // Gathers the characters in the order their scripts ran, while checking that no other item or
    // event is among them.
    for (const auto& [item, event, character] : itemEvents()) {
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(event, UsedScript);
        usedOn.push_back(character);
    }
    EXPECT_EQ(usedOn, c.usedOn);
    EXPECT_EQ(state.currentScreen, c.screen);
    // The party screen stays open while units remain, and also after a refusal, with the quantity
    // as it now stands. Using the last unit goes back to the item list.
    if (c.screen == 9) {
        EXPECT_EQ(window(Id::itemInUse).glyphs, laid(data.itemTypes[static_cast<std::size_t>(c.item)].name +
                                                     u"\u00B6Quantity: " + toText(c.countAfter)));
    } else {
        EXPECT_EQ(shownWindows(), numbers({Id::itemList, Id::itemText}));
        // The list must have been rebuilt without the used-up item: its highest index is the new
        // inventory size less one.
        EXPECT_EQ(window(Id::itemList).itemsUpper, static_cast<std::int32_t>(player().inventory.size()) - 1);
    }
}

// A refused item costs nothing: the Potion stays at 2 and the Revive at 1. An item for the whole
// party is spent whatever happens, so the Feast goes from 3 to 2 even when both present members
// are dead and no script runs.
INSTANTIATE_TEST_SUITE_P(Members, GiveItem,
                         ::testing::Values(GiveCase{"PotionOnTheLiving", Potion, 0, {}, 1, {0}, 9},
                                           GiveCase{"PotionRefusedByTheDead", Potion, 1, {1}, 2, {}, 9},
                                           GiveCase{"ReviveOnTheDeadUsesTheLastUnit", Revive, 1, {1}, 0, {1}, 10},
                                           GiveCase{"ReviveRefusedByTheLiving", Revive, 0, {}, 1, {}, 9},
                                           GiveCase{"FeastSkipsTheDeadAndTheAbsent", Feast, 0, {0}, 2, {1}, 9},
                                           GiveCase{"FeastCostsAUnitWithNobodyToEat", Feast, 0, {0, 1}, 2, {}, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Potion gives 5: 3 becomes 8, and the second one would give 13 but stops at the maximum of 10.
// That was the last of two units, so the entry leaves the inventory and entryOf finds nothing.
TEST_F(ItemsFixture, APotionHealsUpToTheMaximumAndTheLastUnitReturnsToTheList) {
    member(0).stats[0].current = 3;
    useFromItems(entryOf(Potion));
    restOn(Id::partyList, 0);
    press(Action);
    EXPECT_EQ(member(0).stats[0].current, 8);
    press(Action);
    EXPECT_EQ(member(0).stats[0].current, 10);
    EXPECT_EQ(entryOf(Potion), -1);
    EXPECT_EQ(state.currentScreen, 10);
    EXPECT_EQ(window(Id::partyList).noCursor, -1);
}

TEST_F(ItemsFixture, AfterAnItemsScriptTheScreenStaysOnTheItemInUse) {
    // The potion's script puts an entry in front of the inventory: the potion moves down by one.
    worldServices.onScript = [this](const ScriptRun& run) {
        // Only an item's script inserts the entry, so that scripts of other owners do not shift
        // the inventory as well.
        if (run.ownerKind == ScriptOwnerKind::item)
            player().inventory.insert(player().inventory.begin(), InventoryEntry{});
    };
    useFromItems(entryOf(Potion));
    restOn(Id::partyList, 0);
    press(Action);
    // The Potion was at 1 and is now at 2. A selection left at 1 would name the Sword, and the
    // next press would act on the wrong item.
    EXPECT_EQ(window(Id::itemList).selectedItem, 2);
    EXPECT_EQ(window(Id::itemInUse).glyphs, laid(u"Potion\u00B6Quantity: 1"));
}

TEST_F(ItemsFixture, TheChosenEntryNamesItsMemberByValue) {
    // With member 1 absent the list holds members 0 and 2, so entry and member number no longer
    // agree. Taking the entry's position for the member would heal the absent one; the expected
    // result is member 2 going from 2 to 7.
    member(1).nonExistent = 1;
    member(2).nonExistent = 0;
    member(2).stats[0].current = 2;
    useFromItems(entryOf(Potion));
    restOn(Id::partyList, 1);  // the second entry lists member 2
    press(Action);
    EXPECT_EQ(member(2).stats[0].current, 7);
    EXPECT_EQ(itemEvents(), (std::vector<std::array<std::int32_t, 3>>{{Potion, UsedScript, 2}}));
}

TEST_F(ItemsFixture, CancelWalksBackAndWinsOverOk) {
    useFromItems(entryOf(Potion));
    restOn(Id::partyList, 0);
    press(Both);  // Cancel wins: back to the rebuilt list, nothing used
    EXPECT_EQ(state.currentScreen, 10);
    EXPECT_EQ(countOf(Potion), 2);
    EXPECT_EQ(shownWindows(), numbers({Id::itemList, Id::itemText}));
    press(Menu);
    EXPECT_EQ(state.currentScreen, 8);
    EXPECT_EQ(shownWindows(), numbers({Id::mainMenu, Id::partyList, Id::moneyBox}));
    EXPECT_EQ(window(Id::moneyBox).glyphs, laid(u"$12.50"));
    // The inventory still holds items, so the menu's first entry stays open to choice; once the
    // inventory is empty it is disabled.
    EXPECT_EQ(window(Id::mainMenu).items[0].disabled, 0);
}

TEST_F(ItemsFixture, AnEmptiedInventoryLeavesAnEmptyListAndDisablesItems) {
    player().inventory.resize(3);  // sword, potion, the one revive
    member(1).stats[0].current = 0;
    // Removes the Sword and the Potion, which leaves the single Revive at position 0. Using it on
    // the dead member 1 then empties the inventory.
    player().inventory.erase(player().inventory.begin(), player().inventory.begin() + 2);
    useFromItems(0);
    restOn(Id::partyList, 1);
    press(Action);
    ASSERT_EQ(state.currentScreen, 10);
    EXPECT_EQ(window(Id::itemList).itemsUpper, -1);
    EXPECT_EQ(window(Id::itemText).glyphs, laid(u" "));
    // With a highest index of -1 there is no entry to act on, so OK must leave the screen as it is
    // instead of reading the inventory.
    press(Action);
    EXPECT_EQ(state.currentScreen, 10);
    press(Menu);
    EXPECT_EQ(state.currentScreen, 8);
    EXPECT_NE(window(Id::mainMenu).items[0].disabled, 0);
}

TEST_F(ItemsFixture, OkWaitsForTheCursorToRest) {
    chooseInMenu(0);
    InterfaceWindow& list = window(Id::itemList);
    list.selectedItem = 4;  // the bomb, one row and no column away from the cursor
    list.cursorRow = 1.5f;
    // The cursor is still on its way after this short frame, so the press does nothing yet. It is
    // not used up either: held into the next, longer frame, it takes effect on arrival and spends
    // exactly one Bomb.
    frame(Buttons{true, false, 0, 16});
    EXPECT_EQ(state.currentScreen, 10);
    frame(Buttons{true, false, 0, 100});  // arrives with the press still held
    EXPECT_EQ(state.currentScreen, 0);
    EXPECT_EQ(countOf(Bomb), 1);
}

TEST_F(ItemsFixture, StatusShowsTheChosenMember) {
    PartyMember& bob = player().party[1];
    // The expected "Next Level: 230" equals 100 + 3 * 50 - 20, made of the base, the level times
    // the step, and the experience already gained.
    bob.level = 3;
    bob.experience = 20;
    bob.experienceBase = 100;
    bob.experienceStep = 50;
    // The maximum comes first and the current value second, while the line shows them the other
    // way round: {10, 7} reads "7 / 10".
    member(1).stats = {{10, 7}, {4, 4}, {0, 0}};
    member(1).equipment[0].itemType = Sword;
    member(1).equipment[2].itemType = -2;  // unresolved: shown as empty
    chooseInMenu(3);
    EXPECT_EQ(state.currentScreen, 9);
    restOn(Id::partyList, 1);
    press(Action);
    ASSERT_EQ(state.currentScreen, 12);
    EXPECT_EQ(shownWindows(), numbers({Id::status, Id::statLines, Id::equipSlots}));
    EXPECT_EQ(window(Id::status).glyphs,
              laid(u"Name: Bob\u00B6Level: 3\u00B6\u00B6Experience: 20\u00B6Next Level: 230"));
    const InterfaceWindow& stats = window(Id::statLines);
    EXPECT_EQ(stats.items[0].glyphs, laid(u"HP: 7 / 10"));
    EXPECT_EQ(stats.items[1].glyphs, laid(u"MP: 4 / 4"));
    EXPECT_EQ(stats.items[2].glyphs, laid(u" "));
    EXPECT_EQ(stats.items[0].icon.get(), textureToken(100).get());
    EXPECT_EQ(stats.items[2].icon, nullptr);
    EXPECT_NE(stats.noText, 0);
    const InterfaceWindow& slots = window(Id::equipSlots);
    EXPECT_EQ(slots.items[0].glyphs, laid(u"Hand: Sword\u00B6"));
    EXPECT_EQ(slots.items[1].glyphs, laid(u"Arm: "));
    EXPECT_EQ(slots.items[2].glyphs, laid(u"Head: "));
    EXPECT_NE(slots.noCursor, 0);

    press(Action);  // OK does nothing here
    EXPECT_EQ(state.currentScreen, 12);
    press(Menu);
    EXPECT_EQ(state.currentScreen, 9);
    EXPECT_EQ(shownWindows(), numbers({Id::mainMenu, Id::partyList, Id::moneyBox}));
    EXPECT_EQ(window(Id::partyList).noCursor, 0);
    // Coming back from the status, the party list still has Bob selected and its cursor showing,
    // so another member can be picked from there.
    EXPECT_EQ(window(Id::partyList).selectedItem, 1);
    press(Menu);
    EXPECT_EQ(state.currentScreen, 8);
    EXPECT_EQ(shownWindows(), numbers({Id::mainMenu, Id::partyList, Id::moneyBox}));
    // Screens 9 and 8 show the same three windows; the party list's cursor is what tells them
    // apart, and it is hidden again once the main menu has control.
    EXPECT_EQ(window(Id::partyList).noCursor, -1);
}

TEST_F(ItemsFixture, OkWithNobodyListedOnlyTakesThePress) {
    // With the three members absent the party list has no entry, yet the screen still opens.
    for (std::size_t m = 0; m < 3; ++m) member(m).nonExistent = 1;
    chooseInMenu(3);
    ASSERT_EQ(state.currentScreen, 9);
    frame(Action);
    EXPECT_EQ(state.currentScreen, 9);
    // The press is marked as taken although it did nothing, so holding the button does not make it
    // count again.
    EXPECT_EQ(player().actionLatch, -1);
}

}  // namespace
}  // namespace yeb::test
