// Using items, picking map items up, and the words that report it.
#include <gtest/gtest.h>

#include "combat_testing.h"
#include "world/item_use.h"
#include "world/pickup.h"

namespace yeb::test {
namespace {

// Checks what using an item does to statistics, sounds and scripts, which article an item name
// takes, and where the contents and the report of a picked-up map item go. The use and pick-up
// tests set up items and fighters through the fixture, make the call, then read the game state and
// the sounds, messages and windows the fixture collected. For pick-ups the look field steers the
// report: -1 gives a message, 0 or more opens a window. Clocks and counters are read right after
// the call, before any time passes.
struct ItemUseTest : CombatFixture {
    std::int32_t user = -1;
    void SetUp() override {
        addStatistics();
        user = addFighter(50.0f, 50.0f);
    }
};

TEST_F(ItemUseTest, UseFlagsChooseWhatRisesAndTheFirstTwoStatisticsStayWithinTheirMaximum) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> modifiers;
        // Bit 1 raises the current value and bit 2 the maximum, so 3 raises both and 0 neither.
        std::int32_t flags;
        // Each pair is the maximum, then the current value.
        std::vector<StatValue> before;
        std::vector<StatValue> after;
    };
    // In the first row 80 + 50 = 130 is cut to 100 for the first statistic, while the third, which
    // has no such limit, keeps 130. With flags 3 the maximum rises as well, so 90 + 20 = 110 fits
    // under 120. The cut also happens with flags 0, and there is no lower bound: 5 - 20 stays -15.
    const std::vector<Case> cases{
        {"current only, held at the maximum",
         {50, 0, 50},
         1,
         {{100, 80}, {10, 10}, {100, 80}},
         {{100, 100}, {10, 10}, {100, 130}}},
        {"both", {20, 0, 0}, 3, {{100, 90}, {10, 10}, {5, 5}}, {{120, 110}, {10, 10}, {5, 5}}},
        {"maximum only", {20, 0, 0}, 2, {{100, 90}, {10, 10}, {5, 5}}, {{120, 90}, {10, 10}, {5, 5}}},
        {"nothing, but the first two come down to their maximum",
         {20, 20, 20},
         0,
         {{100, 130}, {10, 12}, {5, 9}},
         {{100, 100}, {10, 10}, {5, 9}}},
        {"a negative modifier stays negative",
         {-20, 0, 0},
         1,
         {{100, 5}, {10, 10}, {5, 5}},
         {{100, -15}, {10, 10}, {5, 5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Emptied so that each row has just its own item in the table.
        data.itemTypes.clear();
        const std::int32_t item = addItem(usableItem(k.modifiers, k.flags));
        character(map, user).stats = k.before;
        useItem(world, item, map, user, -1, -1, -1);
        EXPECT_EQ(character(map, user).stats, k.after);
    }
}

TEST_F(ItemUseTest, ScriptRunsFirstThenTheSoundAndOnlyUsableItemsOnACharacterChangeStatistics) {
    // The weapon gets modifiers and flags that would raise every statistic, so an unchanged value
    // shows that its kind is what keeps them from applying.
    ItemType gun = weaponItem(1);
    gun.soundIndex = 4;
    gun.statModifiers = {50, 50, 50};
    gun.useFlags = 3;
    const std::int32_t weapon = addItem(gun);
    ItemType drink = usableItem({5, 0, 0}, 1);
    drink.soundIndex = 2;
    const std::int32_t potion = addItem(drink);
    stat(user, 0).current = 50;
    std::vector<std::int32_t> soundsAtScript;
    std::vector<std::int32_t> hpAtScript;
    // Notes how many sounds have played and the current first statistic at the moment each script
    // runs, which is how the order inside useItem becomes visible.
    recorder.onScript = [&](const ScriptRun&) {
        soundsAtScript.push_back(static_cast<std::int32_t>(sounds.size()));
        hpAtScript.push_back(stat(user, 0).current);
    };
    useItem(world, weapon, map, user, 1, 2, 3);
    // Without a character the script and the sound still run, but there is no one whose statistics
    // could change.
    useItem(world, potion, map, -1, -1, -1, -1);
    useItem(world, potion, map, user, -1, -1, -1);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{4, 2, 2}));
    // Each script sees only the sounds of earlier uses: 0, then 1, then 2. If the sound came
    // first, these would be 1, 2, 3.
    EXPECT_EQ(soundsAtScript, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(hpAtScript, (std::vector<std::int32_t>{50, 50, 50}));
    // Only the last use counts, 50 + 5. The scripts all saw 50, so the rise comes after the
    // script.
    EXPECT_EQ(stat(user, 0).current, 55);
    const ScriptRun& first = recorder.scripts[0];
    EXPECT_EQ(first.ownerKind, ScriptOwnerKind::item);
    // The 1, 2 and 3 passed to useItem arrive as the related vehicle, turret and item, in that
    // order. The second value is the event of a use.
    EXPECT_EQ((std::array<std::int32_t, 6>{first.ownerIndex, first.event, first.relateCharacter, first.relateVehicle,
                                           first.relateTurret, first.relateItem}),
              (std::array<std::int32_t, 6>{weapon, 1, user, 1, 2, 3}));
}

TEST(ArticleTest, NamesTakeTheArticleTheirFirstLettersAsk) {
    // Abbreviations go by how their first letter is said, so HP, MP and FBI take "an " and USB
    // takes "a ". Other words go by a plain first vowel in either case, which gives Unicorn "an ".
    // An empty name, a digit or an accented letter takes "a ". The space belongs to the article.
    const std::vector<std::pair<std::u16string, std::u16string>> cases{
        {u"HP Potion", u"an "}, {u"MP Ring", u"an "},  {u"X", u"an "},       {u"Unicorn", u"an "},
        {u"Sword", u"a "},      {u"Hammer", u"a "},    {u"", u"a "},         {u"7 Keys", u"a "},
        {u"8", u"a "},          {u"apple", u"an "},    {u"Apple", u"an "},   {u"USB Key", u"a "},
        {u"elixir", u"an "},    {u"FBI File", u"an "}, {u"Émeraude", u"a "}, {u"émeraude", u"a "},
    };
    for (const auto& [name, article] : cases)
        EXPECT_EQ(articleFor(name), article) << std::string(name.begin(), name.end());
}

struct PickUpTest : CombatFixture {
    std::int32_t taker = -1;
    std::int32_t player = -1;
    std::int32_t apple = -1;
    std::int32_t arrow = -1;
    void SetUp() override {
        addStatistics();
        apple = addItem(namedItem(u"Apple"));
        arrow = addItem(namedItem(u"Arrow"));
        taker = addFighter(50.0f, 50.0f);
        player = addParty(map, {taker});
        // Money picked up by a character outside any party goes to the local player, so the tests
        // need one that is known.
        state.localPlayer = player;
    }
    // Puts a map item on the map and returns its index, which still names the same item after
    // later calls append more. An item type of -1 leaves that slot empty.
    std::int32_t lay(std::int32_t first, std::int32_t firstCount, std::int32_t second, std::int32_t secondCount,
                     std::int64_t money, std::int32_t experience, std::int32_t look) {
        MapItem item;
        item.items[0].itemType = first;
        item.items[0].count = firstCount;
        item.items[1].itemType = second;
        item.items[1].count = secondCount;
        // Amounts are in ten-thousandths: 125000 is shown as $12.50.
        item.money = Currency{money};
        item.experience = experience;
        item.look = look;
        item.respawnMs = 5000;
        state.maps[map].mapItems.push_back(item);
        return static_cast<std::int32_t>(state.maps[map].mapItems.size()) - 1;
    }
    std::u16string shownText(InterfaceWindowId id) {
        std::u16string text;
        // Glyph codes are character codes less 32, so code 0 is a space and adding 32 gives the
        // text back.
        for (std::uint8_t g : windows[id].glyphs) text += static_cast<char16_t>(g + 32);
        return text;
    }
};

TEST_F(PickUpTest, ContainerReportsEverythingInTheFoundItemWindow) {
    // Fills every part of the report at once. A single first item gets its article, while the
    // second is given by number and keeps its name without a plural, hence "20 Arrow".
    const std::int32_t chest = lay(apple, 1, arrow, 20, 125000, 100, 0);
    pickUpMapItem(world, map, taker, chest);
    EXPECT_EQ(shownText(InterfaceWindowId::foundItem), u"You found an Apple with 20 Arrow and $12.50 and 100 EXP.");
    const InterfaceWindow& w = windows[InterfaceWindowId::foundItem];
    EXPECT_EQ(w.shown, -1);
    EXPECT_EQ(w.cols, lastCellX - 2);
    EXPECT_EQ(w.revealClock, 0);
    EXPECT_EQ(wrapWidths, (std::vector<std::int32_t>{0}));
    const MapItem& item = state.maps[map].mapItems[chest];
    // Opening the container starts its look clock, and since something was taken, the 5000 ms set
    // by lay become the countdown.
    EXPECT_EQ(item.lookClock, 1);
    EXPECT_EQ(item.respawnCounter, 5000);
    EXPECT_EQ(state.players[player].money.scaled, 125000);
    EXPECT_EQ(state.players[player].party[0].experience, 100);
    // A container reports through its window alone, not through a message as well.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PickUpTest, PlainItemTextsForEachCountAndSlot) {
    struct Case {
        std::int32_t firstCount;
        std::int32_t second;
        std::int32_t secondCount;
        std::u16string message;
    };
    // A first count of 1 uses the article, more use the number and a plural. A slot with a count
    // of 0 is left out, so the third row names just the arrows and the fifth just the apple.
    const std::vector<Case> cases{
        {1, -1, 0, u" *** You picked up an Apple. *** "},
        {3, -1, 0, u" *** You picked up 3 Apples. *** "},
        {0, arrow, 5, u" *** You picked up 5 Arrow. *** "},
        {2, arrow, 1, u" *** You picked up 2 Apples with 1 Arrow. *** "},
        {1, arrow, 0, u" *** You picked up an Apple. *** "},
        {0, -1, 0, u" *** You picked up . *** "},
    };
    for (const Case& k : cases) {
        // The comparison expects exactly one message, so those of earlier rows must go.
        messages.clear();
        pickUpMapItem(world, map, taker, lay(apple, k.firstCount, k.second, k.secondCount, 0, 0, -1));
        EXPECT_EQ(messages, std::vector<std::u16string>{k.message});
    }
}

TEST_F(PickUpTest, ItemsGoToTheTakersPartyOrItsOwnInventory) {
    pickUpMapItem(world, map, taker, lay(apple, 0, arrow, 5, 0, 0, -1));
    ASSERT_EQ(state.players[player].inventory.size(), 1u) << "a count of 0 adds no entry";
    EXPECT_EQ(state.players[player].inventory[0].itemType, arrow);
    const std::int32_t loner = addFighter(90.0f, 50.0f);
    // The loner is in no party, so the apples go to the character's own inventory instead of the
    // local player's.
    pickUpMapItem(world, map, loner, lay(apple, 2, -1, 0, 0, 0, -1));
    ASSERT_EQ(character(map, loner).inventory.size(), 1u);
    EXPECT_EQ(character(map, loner).inventory[0].count, 2);
}

TEST_F(PickUpTest, MoneyAndExperienceGoToTheTakersOwnPlayer) {
    const std::int32_t second = addFighter(90.0f, 50.0f);
    const std::int32_t away = addFighter(120.0f, 50.0f);
    const std::int32_t other = addParty(map, {second, away});
    // Still a party member, but the flag keeps this character from getting a share of the
    // experience.
    character(map, away).nonExistent = 1;
    pickUpMapItem(world, map, second, lay(-1, 0, -1, 0, 30000, 7, -1));
    EXPECT_EQ(state.players[other].money.scaled, 30000);
    EXPECT_EQ(state.players[other].party[0].experience, 7);
    EXPECT_EQ(state.players[other].party[1].experience, 0) << "out of play on this map";
    // This player is the local one, so a zero here shows that the money followed the taker's
    // party.
    EXPECT_EQ(state.players[player].money.scaled, 0);
    EXPECT_TRUE(messages.empty()) << "a plain item without items says nothing";

    const std::int32_t loner = addFighter(150.0f, 50.0f);
    pickUpMapItem(world, map, loner, lay(-1, 0, -1, 0, 10000, 0, -1));
    EXPECT_EQ(state.players[player].money.scaled, 10000) << "a taker outside any party pays the local player";
}

TEST_F(PickUpTest, MoneyOrExperienceAloneStartsTheRespawnCountdown) {
    // Both pairs are written with LL because a braced list needs elements of one type. Each row
    // leaves the other reward at 0, to show that either one is enough to start the countdown.
    for (auto [money, experience] : {std::pair{10000LL, 0}, std::pair{0LL, 5}}) {
        const std::int32_t purse = lay(-1, 0, -1, 0, money, experience, -1);
        pickUpMapItem(world, map, taker, purse);
        EXPECT_EQ(state.maps[map].mapItems[purse].respawnCounter, 5000);
    }
    const std::int32_t forever = lay(-1, 0, -1, 0, 10000, 0, 0);
    // A respawn time of 0 means that the item does not come back: the counter becomes Unlimited
    // instead of 0, the value it has when no countdown was started.
    state.maps[map].mapItems[forever].respawnMs = 0;
    pickUpMapItem(world, map, taker, forever);
    EXPECT_EQ(state.maps[map].mapItems[forever].respawnCounter, Unlimited);
    EXPECT_EQ(shownText(InterfaceWindowId::foundItem), u"You found $1.00.");
}

TEST_F(PickUpTest, EmptyContainerShowsNothingElseAndStartsNoCountdown) {
    // These glyphs stand for the window's ready text. Unlike the found-item window, this one is
    // shown with the text it already has, so they must come through unchanged.
    windows[InterfaceWindowId::nothingElse].glyphs = {1, 2, 3};
    const std::int32_t chest = lay(-1, 0, -1, 0, 0, 0, 2);
    pickUpMapItem(world, map, taker, chest);
    const InterfaceWindow& w = windows[InterfaceWindowId::nothingElse];
    EXPECT_EQ(w.shown, -1);
    EXPECT_EQ(w.cols, lastCellX - 2);
    EXPECT_EQ(w.glyphs, (GlyphCodes{1, 2, 3}));
    EXPECT_EQ(windows[InterfaceWindowId::foundItem].shown, 0);
    // The container still counts as opened, but nothing was taken, so the respawn counter stays at
    // 0 although lay set a respawn time.
    EXPECT_EQ(state.maps[map].mapItems[chest].lookClock, 1);
    EXPECT_EQ(state.maps[map].mapItems[chest].respawnCounter, 0);
}

}  // namespace
}  // namespace yeb::test
