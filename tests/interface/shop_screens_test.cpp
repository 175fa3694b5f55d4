// The shop opener and the shop screens, frame by frame: the menu it builds, bad opener calls that change
// nothing, exact money through purchases and sales, free goods against a full inventory, an unresolved entry
// in the sell list, and the deal flag that Shop.Transaction reads.
#include "base/error.h"
#include "base/text.h"
#include "data/numeric.h"
#include "game/map_objects.h"
#include "interface/window_text.h"
#include "menu_screens_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

// Opens a shop through the script members and works it with button presses, then reads the open
// screen, the windows, the money and the goods carried. The order matters: the opener fills the
// windows, a menu entry leads to a list, an item to its quantity window, and only there can a deal
// be confirmed. These steps share the fixture's state, so a deal alters what the next list offers.
// Currency holds ten-thousandths: 125000 is 12.50.
struct ShopFixture : MenuScreensFixture {
    // Shop.Show (or Show2 with factors) offering the goods.
    void openShop(std::vector<std::u16string> goods, bool noSelling = false, std::optional<double> buy = {},
                  std::optional<double> sell = {}) {
        // The order is fixed: eleven texts, the two factors for Show2 alone, the selling word,
        // then any number of goods.
        std::vector<Variant> args;
        for (const char16_t* t : {u"Hello", u"Anything else?", u"Buy", u"Sell", u"Leave", u"Pick one", u"How many?",
                                  u"Thanks!", u"Show me", u"How many?", u"Sold!"}) {
            args.push_back(text(t));
        }
        // A buy factor selects Show2 and the sell factor is then read unchecked, so a caller gives
        // both or neither.
        if (buy) {
            args.push_back(number(*buy));
            args.push_back(number(*sell));
        }
        // The word answers whether selling is barred, so "yes" takes Sell off the menu.
        args.push_back(text(noSelling ? u"yes" : u"no"));
        for (std::u16string& g : goods) args.push_back(text(std::move(g)));
        call(buy ? u"Shop.Show2" : u"Shop.Show", std::move(args));
    }
    // Reads entries up to itemsUpper, the last valid index, so a menu with -1 there gives an empty
    // result.
    std::vector<std::int32_t> menuValues(Id id) {
        std::vector<std::int32_t> values;
        const InterfaceWindow& menu = window(id);
        for (std::int32_t i = 0; i <= menu.itemsUpper; ++i)
            values.push_back(menu.items[static_cast<std::size_t>(i)].value);
        return values;
    }
    // From the menu into the buy (entry 0) or sell list.
    void enterList(std::int32_t menuEntry) { choose(Id::shopMenu, menuEntry); }
    // Spins the quantity window to n and confirms.
    void deal(std::int32_t n) {
        // The open screen's number doubles as its window's id, so this serves buying and selling
        // alike, but needs a quantity window to be open.
        InterfaceWindow& q = window(static_cast<Id>(state.currentScreen));
        q.inputText = fromUtf8(std::to_string(n));
        press(Action);
    }
    bool transaction() { return get(u"Shop.Transaction").toBoolean(); }
};

TEST_F(ShopFixture, OpenerBuildsTheMenuFromTheGoodsAndTheSellingFlag) {
    struct Case {
        std::vector<std::u16string> goods;
        bool noSelling;
        std::vector<std::int32_t> menu;
        std::vector<std::int32_t> buyList;
    };
    // Menu values are 0 for Buy, 1 for Sell and 2 for Leave. Buy drops out when no good is known,
    // Sell when selling is barred, and Leave stays. Names match despite case and a trailing space.
    const std::vector<Case> cases{
        {{u"Herb", u"Sword"}, false, {0, 1, 2}, {Herb, Sword}},
        {{u"herb ", u"Nothing", u"Herb"}, false, {0, 1, 2}, {Herb, Herb}},  // unknown skipped, twice listed twice
        {{u"Nothing"}, false, {1, 2}, {}},
        {{}, true, {2}, {}},
        {{u"Gem"}, true, {0, 2}, {Gem}},
    };
    for (const Case& c : cases) {
        // Packs both expected sizes into one number: three menu entries and two goods trace as 32.
        SCOPED_TRACE(c.menu.size() * 10 + c.buyList.size());
        openShop(c.goods, c.noSelling);
        EXPECT_EQ(state.currentScreen, windowNumber(Id::shopMenu));
        EXPECT_EQ(menuValues(Id::shopMenu), c.menu);
        // The menu reached by cancelling out of a list is a second window and must offer the same
        // entries.
        EXPECT_EQ(menuValues(Id::shopMenuAgain), c.menu);
        std::vector<std::int32_t> listed;
        for (const ListItem& e : window(Id::buyList).items) listed.push_back(e.value);
        EXPECT_EQ(listed, c.buyList);
        EXPECT_EQ(window(Id::buyList).itemsUpper, static_cast<std::int32_t>(c.buyList.size()) - 1);
        press(Menu);  // left, for the next shop to open
    }
    // The openers above gave no factors, which leaves buying at full price and selling at half.
    EXPECT_EQ(player().buyPriceFactor, 1.0f);
    EXPECT_EQ(player().sellPriceFactor, 0.5f);
}

TEST_F(ShopFixture, PricesShownCarryTheFactorRoundedToMoney) {
    openShop({u"Herb", u"Sword"}, false, 2.0, 0.25);
    // Herb costs 10, so a factor of 2 shows 20; the sword's 0.625 becomes 1.25, which is 12500
    // ten-thousandths.
    EXPECT_EQ(window(Id::buyList).items[0].secondGlyphs, layoutLine(data, u"$20.00"));
    EXPECT_EQ(window(Id::buyList).items[1].secondGlyphs, layoutLine(data, formatMoney(12500)));
    // The text ends at the mark; the unit price is added behind it once an item is chosen.
    EXPECT_EQ(window(Id::buyQuantity).text, u"How many?\u00B6");
    EXPECT_EQ(player().buyPriceFactor, 2.0f);
    EXPECT_EQ(player().sellPriceFactor, 0.25f);
    EXPECT_EQ(window(Id::moneyBox).glyphs, layoutLine(data, u"$12.50"));
}

TEST_F(ShopFixture, ABadOpenerCallChangesNothing) {
    openShop({u"Herb"});
    press(Menu);  // closed again
    // A value that no opener call here passes and that isn't the default, so a factor written
    // before the error would show.
    player().buyPriceFactor = 3.0f;
    const InterfaceWindows before = windows;
    struct Case {
        const char* what;
        std::vector<Variant> args;
        bool two;
        int error;
    };
    // The texts both openers expect first; each case adds only the tail that goes wrong.
    std::vector<Variant> eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back(text(u"x"));
    auto with = [&](std::vector<Variant> tail) {
        std::vector<Variant> all = eleven;
        for (Variant& v : tail) all.push_back(std::move(v));
        return all;
    };
    const std::vector<Case> cases{
        {"no selling word missing", with({}), false, err::Subscript},
        {"bad selling word", with({text(u"maybe"), text(u"Gem")}), false, err::Custom},
        {"factor not a number", with({text(u"cheap"), number(1), text(u"no")}), true, err::TypeMismatch},
        {"sell factor missing its flag", with({number(1), number(0.5)}), true, err::Subscript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            call(c.two ? u"Shop.Show2" : u"Shop.Show", c.args);
            // Reached only when the call returns normally, which fails the case.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(state.currentScreen, 0);
        EXPECT_EQ(player().buyPriceFactor, 3.0f);
        EXPECT_EQ(window(Id::buyList).items.size(), before[Id::buyList].items.size());
        EXPECT_EQ(window(Id::shopMenu).shown, 0);
        EXPECT_EQ(window(Id::moneyBox).shown, 0);
    }
    EXPECT_THROW(call(u"Shop"), Error);
}

TEST_F(ShopFixture, PurchasesPayExactlyAndKeepTheCursorOnTheItem) {
    // 25 pays for two herbs at 10, and the 5 left pays for exactly eight swords at 0.625, ending
    // at zero.
    player().money = Currency{250000};  // 25
    openShop({u"Sword", u"Herb"});
    EXPECT_FALSE(transaction());
    enterList(0);
    EXPECT_EQ(state.currentScreen, windowNumber(Id::buyList));
    EXPECT_EQ(shownWindows(), (std::vector<std::int32_t>{27, 29, 32, 40}));
    choose(Id::buyList, 1);  // Herb at 10
    ASSERT_EQ(state.currentScreen, windowNumber(Id::buyQuantity));
    EXPECT_EQ(window(Id::buyQuantity).maxValue, 2);
    EXPECT_EQ(window(Id::buyQuantity).glyphs, layoutLine(data, u"How many?\u00B6$10.00"));
    deal(2);
    EXPECT_EQ(player().money, Currency{50000});
    EXPECT_EQ(carried(Herb), 4);
    EXPECT_EQ(state.currentScreen, windowNumber(Id::buyList));
    EXPECT_EQ(window(Id::moneyBox).glyphs, layoutLine(data, u"$5.00"));
    // The message after a purchase stands in a panel of its own, which replaces the one shown
    // while choosing.
    EXPECT_EQ(window(Id::buyPanel).shown, 0);
    EXPECT_NE(window(Id::boughtPanel).shown, 0);
    EXPECT_EQ(window(Id::buyList).selectedItem, 1);
    EXPECT_EQ(window(Id::buyList).items[1].disabled, -1);  // 10 > 5
    EXPECT_EQ(window(Id::buyList).items[0].disabled, 0);   // the sword at 0.625
    EXPECT_TRUE(transaction());

    choose(Id::buyList, 1);  // disabled: the press is taken, nothing opens
    EXPECT_EQ(state.currentScreen, windowNumber(Id::buyList));
    choose(Id::buyList, 0);
    // The limit follows the money left after the herbs: 5 / 0.625 = 8.
    EXPECT_EQ(window(Id::buyQuantity).maxValue, 8);
    EXPECT_EQ(window(Id::buyQuantity).glyphs, layoutLine(data, u"How many?\u00B6" + formatMoney(6250)));
    deal(8);
    EXPECT_EQ(player().money, Currency{0});
    EXPECT_EQ(carried(Sword), 8);
}

TEST_F(ShopFixture, SalesUseTheUnitPriceRoundedFirstAndRebuildTheList) {
    openShop({}, false, 1.0, 0.33333);
    choose(Id::shopMenu, 0);  // Sell is the first entry without goods
    ASSERT_EQ(state.currentScreen, windowNumber(Id::sellList));
    // A reference, not a copy, so the checks after each deal see the rebuilt list.
    const InterfaceWindow& list = window(Id::sellList);
    ASSERT_EQ(list.itemsUpper, 2);
    // The second column of the sell list holds the count carried, where the buy list has the
    // price.
    EXPECT_EQ(list.items[0].secondGlyphs, layoutLine(data, u"2"));
    choose(Id::sellList, 2);  // Pebble, price 1
    ASSERT_EQ(state.currentScreen, windowNumber(Id::sellQuantity));
    EXPECT_EQ(window(Id::sellQuantity).maxValue, 5);
    deal(3);
    // One pebble brings 1 x 0.33333, rounded to 0.3333, and three bring 0.9999. Rounding the total
    // instead would give 1.0000.
    EXPECT_EQ(player().money, Currency{125000 + 9999});
    EXPECT_EQ(carried(Pebble), 2);
    // Unlike after a purchase, the cursor returns to the list's default entry, since a sale can
    // remove the entry it stood on.
    EXPECT_EQ(list.selectedItem, list.defaultItem);
    choose(Id::sellList, 0);  // every herb
    deal(2);
    EXPECT_EQ(carried(Herb), 0);
    // The herbs' entry is gone; the unresolved one and the remaining pebbles leave 1 as the last
    // index.
    EXPECT_EQ(list.itemsUpper, 1);
    EXPECT_TRUE(transaction());
}

TEST_F(ShopFixture, FreeGoodsStopWhereTheCountCarriedWouldOverflow) {
    struct Case {
        std::int32_t carried;
        std::int16_t disabled;
        std::int32_t maxValue;
    };
    // With no price to limit it, the maximum is the room left below Unlimited: carrying Unlimited
    // - 5 allows 5 more, and carrying Unlimited disables the entry.
    for (const Case& c : {Case{0, 0, Unlimited}, Case{Unlimited - 5, 0, 5}, Case{Unlimited, -1, 0}}) {
        SCOPED_TRACE(c.carried);
        player().inventory = {{Gem, {}, 0, c.carried}};
        player().money = Currency{0};
        openShop({u"Gem"});
        enterList(0);
        EXPECT_EQ(window(Id::buyList).items[0].disabled, c.disabled);
        choose(Id::buyList, 0);
        if (c.disabled != 0) {
            EXPECT_EQ(state.currentScreen, windowNumber(Id::buyList));
        } else {
            EXPECT_EQ(window(Id::buyQuantity).maxValue, c.maxValue);
            deal(c.maxValue);
            EXPECT_EQ(carried(Gem), c.carried + c.maxValue);
            EXPECT_EQ(player().money, Currency{0});
        }
        // Both branches end in the buy list, so two cancels, to the menu and out, close the shop
        // for the next case.
        press(Menu);
        press(Menu);
        EXPECT_EQ(state.currentScreen, 0);
    }
}

TEST_F(ShopFixture, AnUnresolvedEntryShowsNothingAndCannotBeSold) {
    openShop({});
    choose(Id::shopMenu, 0);
    const ListItem& unresolved = window(Id::sellList).items[1];
    EXPECT_EQ(unresolved.value, -2);
    EXPECT_TRUE(unresolved.glyphs.empty());
    EXPECT_EQ(unresolved.icon, nullptr);
    EXPECT_EQ(unresolved.disabled, -1);
    frame(Buttons{false, false, DownKey});  // onto it: its description is a blank
    EXPECT_EQ(window(Id::sellList).selectedItem, 1);
    EXPECT_EQ(window(Id::shopItemText).glyphs, layoutLine(data, u" "));
    // Puts the gliding cursor at rest on the entry, so that the refusal comes from the entry being
    // disabled and not from the cursor still moving.
    window(Id::sellList).cursorRow = 1.0f;
    frame(Action);
    EXPECT_EQ(state.currentScreen, windowNumber(Id::sellList));
    // The press counts as taken although nothing opened.
    EXPECT_EQ(player().actionLatch, -1);
    EXPECT_EQ(player().inventory.size(), 3u);
}

TEST_F(ShopFixture, TheDealFlagAnswersWhateverTheMessagesReveal) {
    openShop({u"Gem"});
    enterList(0);
    choose(Id::buyList, 0);
    deal(1);
    // The flag must not be worked out from the message's clock, so it has to survive this reset
    // and the closing of the shop.
    window(Id::boughtPanel).revealClock = 0;  // a one-glyph message whose clock went back to 0
    press(Menu);
    press(Menu);
    EXPECT_EQ(state.currentScreen, 0);
    EXPECT_TRUE(transaction());
    openShop({u"Gem"});
    // Opening a shop clears the flag left by the deal in the one before.
    EXPECT_FALSE(transaction());
}

TEST_F(ShopFixture, CancelStepsBackAndLeavingFreesTheLeader) {
    openShop({u"Herb"});
    enterList(0);
    choose(Id::buyList, 0);
    press(Menu);  // the quantity: nothing bought
    EXPECT_EQ(state.currentScreen, windowNumber(Id::buyList));
    EXPECT_EQ(player().money, Currency{125000});
    EXPECT_EQ(carried(Herb), 2);
    frame(Buttons{true, true, 0});  // both at once: Cancel wins
    EXPECT_EQ(state.currentScreen, windowNumber(Id::shopMenuAgain));
    EXPECT_EQ(shownWindows(), (std::vector<std::int32_t>{26, 40}));
    frame(Idle);
    // Set by hand, so the 1 expected below can only come from leaving the shop.
    member(0).canMove = 0;
    choose(Id::shopMenuAgain, 2);  // Leave
    EXPECT_EQ(state.currentScreen, 0);
    EXPECT_EQ(shownWindows(), std::vector<std::int32_t>{});
    EXPECT_EQ(member(0).canMove, 1);
}

}  // namespace
}  // namespace yeb::test
