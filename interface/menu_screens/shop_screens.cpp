/*
 * Runs a shop as three kinds of screen: the menu, the buy or sell list, and the quantity for the
 * chosen entry. Each run function handles one frame: it updates its window, then looks at the Menu
 * button, then at the action button, and moves on by setting the current screen. The chosen unit
 * price and the largest quantity are stored in the windows when the quantity screen opens, and
 * makeDeal() settles the deal from them. Afterwards the list is rebuilt, because money and counts
 * have changed. A latch set to -1 marks a press as taken, so one press does not act twice.
 */
#include "interface/menu_screens/shop_screens.h"

#include <algorithm>
#include <cmath>

#include "base/stored_flag.h"
#include "base/text.h"
#include "data/held_sums.h"
#include "data/numeric.h"
#include "game/map_objects.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/menu_screens/shop_money.h"
#include "interface/screens.h"
#include "interface/window_text.h"
#include "interface/window_update.h"
#include "world/inventories.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

// Compared with the value of the chosen menu entry, not with its position in the menu.
enum MenuChoice : std::int32_t { Buy = 0, Sell = 1, Leave = 2 };

// Shown in the item's line when a deal would pay the purse more than it holds: the deal is not made.
constexpr std::u16string_view PurseFull = u"Your purse can hold no more.";

// Null when nothing valid is selected. Both bounds are checked because itemsUpper is stored apart
// from the items themselves; an empty list has an upper bound of -1.
const ListItem* selectedEntry(const InterfaceWindow& list) {
    const std::int32_t s = list.selectedItem;
    if (s < 0 || s > list.itemsUpper || static_cast<std::size_t>(s) >= list.items.size()) return nullptr;
    return &list.items[static_cast<std::size_t>(s)];
}

// The count of the first inventory entry of the type, 0 when there is none.
std::int64_t carried(const Player& player, std::int32_t itemType) {
    for (const InventoryEntry& entry : player.inventory) {
        if (entry.itemType == itemType) return entry.count;
    }
    return 0;
}

// The most units one purchase may move: what the money buys, within what one inventory entry may hold.
std::int32_t buyLimit(const Player& player, std::int32_t itemType, Currency unit) {
    // A price of zero or below sets no limit by money, which also keeps the division below from
    // dividing by zero.
    std::int64_t units = Unlimited;
    if (unit.scaled > 0) {
        const double quotient = std::floor(static_cast<double>(player.money.scaled) / static_cast<double>(unit.scaled));
        // The comparison is made before the conversion, since a quotient too large for the integer
        // type must not be cast. With 100 in the purse and a price of 30, the quotient 3.33 is
        // floored to 3.
        units = quotient < static_cast<double>(Unlimited) ? static_cast<std::int64_t>(quotient) : Unlimited;
    }
    // What is already carried takes up room in the entry: with Unlimited - 2 units carried, at
    // most 2 more can be bought, whatever the money allows.
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min(units, Unlimited - carried(player, itemType))));
}

// What one unit of a deal pays into the purse: its price for a sale, the price's negation for a purchase (a
// price below zero pays the buyer).
Currency paidPerUnit(bool buying, Currency unit) {
    // Buying at 30 yields -30, and buying at -5 yields 5, so the later sums can add the payment in
    // both directions.
    return buying ? moneyDifference(Currency{}, unit) : unit;
}

// The units of a deal whose payment the purse can still take: it holds no more than the largest sum of money.
std::int64_t purseRoom(const Player& player, Currency paid) {
    // A payment of zero or less cannot overfill the purse. Leaving here also keeps the divisor
    // below above zero.
    if (paid.scaled <= 0) return Unlimited;
    // Whole units only: if the purse can take 100 more and a unit pays 30, the division gives 3.
    return std::min<std::int64_t>(Unlimited,
                                  moneyDifference(Currency{LargestScaledMoney}, player.money).scaled / paid.scaled);
}

// Renews only the greying, and so has to run when the list opens and again after a purchase, when
// both the money and the carried count may differ.
void refreshBuyList(const InterfaceContext& context, const Player& player) {
    InterfaceWindow& list = context.window(Id::buyList);
    for (ListItem& entry : list.items) {
        const ItemType* type = knownItemType(context.data(), entry.value);
        bool offered = type != nullptr;
        if (offered) {
            const Currency unit = priceTimes(type->price, player.buyPriceFactor);
            // Being able to pay is not enough: buyLimit() also falls to 0 when the inventory entry
            // for this item is full.
            offered = unit <= player.money && buyLimit(player, entry.value, unit) >= 1;
        }
        entry.disabled = storedFlag(!offered);
    }
}

// One entry per inventory entry, so an entry's index is its inventory index; an unresolved one shows nothing
// and cannot be chosen. What the shop would pay nothing for (a key, a quest's token) is shown greyed: a sale
// would only throw it away, and the shop has none to sell back.
void fillSellList(const InterfaceContext& context, const Player& player) {
    InterfaceWindow& list = context.window(Id::sellList);
    // Every entry starts afresh, so no text or icon of an earlier fill stays on an entry that now
    // stands for another item.
    list.items.assign(player.inventory.size(), ListItem{});
    list.itemsUpper = static_cast<std::int32_t>(player.inventory.size()) - 1;
    for (std::size_t i = 0; i < player.inventory.size(); ++i) {
        const InventoryEntry& carriedEntry = player.inventory[i];
        ListItem& entry = list.items[i];
        entry.value = carriedEntry.itemType;
        const ItemType* type = knownItemType(context.data(), carriedEntry.itemType);
        // The test is made on the rounded product, so a tiny price can count as nothing: 0.0001 at
        // factor 0.4 rounds to 0 and greys the entry.
        entry.disabled = storedFlag(type == nullptr || priceTimes(type->price, player.sellPriceFactor).scaled <= 0);
        if (type == nullptr) continue;
        showLine(context.data(), context.view, entry, type->name);
        entry.secondGlyphs = layoutLine(context.data(), fromUtf8(std::to_string(carriedEntry.count)));
        setItemIcon(context.data(), entry, carriedEntry.itemType);
    }
}

// The selected entry's description; blank for an entry that names no item, or an item that has none.
void describeSelection(const InterfaceContext& context, const InterfaceWindow& list) {
    const ListItem* entry = selectedEntry(list);
    const ItemType* type = entry != nullptr ? knownItemType(context.data(), entry->value) : nullptr;
    showLine(context.data(), context.view, context.window(Id::shopItemText),
             type != nullptr ? type->description : std::u16string());
}

// Expects the list to be filled already, since it may describe the selected entry. The bought
// panel tells a return from a purchase apart from a fresh opening; a return from a sale takes the
// first branch and starts again at the default entry.
void showShopList(const InterfaceContext& context, Player& player, InterfaceWindow& list) {
    list.shown = -1;
    InterfaceWindow& itemText = context.window(Id::shopItemText);
    itemText.shown = -1;
    if (context.window(Id::boughtPanel).shown == 0) {
        list.seen = 0;
        list.selectedItem = list.defaultItem;
        // Set together with the selection, so the cursor starts on the entry rather than
        // travelling to it.
        list.cursorRow = static_cast<float>(list.defaultItem);
        list.scrollRow = 0.0f;
        // Blank until the list's first update describes the entry it starts at.
        showLine(context.data(), context.view, itemText, u" ");
    } else {
        // A purchase keeps the selection, and what it describes with it.
        describeSelection(context, list);
    }
    player.actionLatch = -1;
}

// Ends the shop and goes back to the game, screen 0. Only the button that closed it is latched:
// Menu when byCancel is true, else the action button.
void closeShop(const InterfaceContext& context, Player& player, InterfaceWindow& menu, bool byCancel) {
    menu.shown = 0;
    context.window(Id::moneyBox).shown = 0;
    context.state().currentScreen = 0;
    (byCancel ? player.menuLatch : player.actionLatch) = -1;
    releaseControlledMember(context.state(), player);
}

void openQuantity(const InterfaceContext& context, Player& player, bool buying, const ListItem& entry, Currency unit) {
    InterfaceWindows& windows = context.windows;
    const Id id = buying ? Id::buyQuantity : Id::sellQuantity;
    // Kept for the whole quantity screen, so the total shown and the money paid come from the same
    // unit price.
    windows.unitPrice = unit;
    context.state().currentScreen = windowNumber(id);
    InterfaceWindow& quantity = context.window(id);
    showWindow(quantity);
    showLine(context.data(), context.view, quantity, quantity.text + formatMoney(unit.scaled));
    // Matches the line above, which shows the price of a single unit.
    quantity.inputText = u"1";
    quantity.inputGlyphs = layoutLine(context.data(), quantity.inputText);
    std::int64_t most = 0;
    if (buying) {
        most = buyLimit(player, entry.value, unit);
    } else {
        // Works because fillSellList() keeps the sell list in inventory order, so the selected row
        // is also the inventory index.
        most = player.inventory.at(static_cast<std::size_t>(context.window(Id::sellList).selectedItem)).count;
    }
    // The purse can lower the limit further: with 8 units carried that pay 30 each and room for
    // 100 more money, the most is min(8, 3) = 3.
    quantity.maxValue = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::min(most, purseRoom(player, paidPerUnit(buying, unit)))));
}

// Reads the typed digits from left to right, so "12" becomes 1 and then 12. Empty text, any other
// character or a number above Unlimited gives 0, which makeDeal() treats as no deal.
std::int32_t quantityOf(const InterfaceWindow& window) {
    std::int32_t n = 0;
    for (const char16_t c : window.inputText) {
        // The limit is tested before multiplying, so n * 10 plus the digit can never pass
        // Unlimited or overflow.
        if (c < u'0' || c > u'9' || n > (Unlimited - (c - u'0')) / 10) return 0;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A number typed past the spinner's bounds is held to them.
void makeDeal(const InterfaceContext& context, Player& player, bool buying, const InterfaceWindow& quantity) {
    InterfaceWindows& windows = context.windows;
    const InterfaceWindow& list = context.window(buying ? Id::buyList : Id::sellList);
    const ListItem* entry = selectedEntry(list);
    const std::int32_t n = std::min(quantityOf(quantity), quantity.maxValue);
    // Nothing has been changed up to here, so leaving makes no deal and keeps purse and inventory
    // as they were.
    if (entry == nullptr || n < 1) return;
    const std::int32_t itemType = entry->value;
    // Buying 3 at 30 adds 3 times -30 to the purse, so 100 becomes 10; selling 3 at 30 adds 90.
    const Currency money = moneySum(player.money, moneyTimes(n, paidPerUnit(buying, windows.unitPrice)));
    changeInventoryCount(context.world, context.state().localPlayer, itemType, buying ? n : -n, false);
    player.money = money;
    windows.shopDealMade = -1;
    context.window(buying ? Id::buyPanel : Id::sellPanel).shown = 0;
    // Showing the bought panel is also what makes showShopList() keep the selection after a
    // purchase.
    showWindow(context.window(buying ? Id::boughtPanel : Id::soldPanel));
}

}  // namespace

// Serves both the first menu and the one shown on coming back from a list, so it takes its window
// from the current screen. It needs a local player.
void runShopMenu(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    const std::int32_t screen = context.state().currentScreen;
    updateInterfaceWindow(context, screen);
    InterfaceWindow& menu = context.window(screen);
    // Tested before the action button, so Menu wins when both are pressed in one frame, even while
    // the cursor is still moving.
    if (menuPressed(player)) {
        closeShop(context, player, menu, true);
        return;
    }
    if (!cursorSettled(menu) || !actionPressed(player)) return;
    const ListItem* entry = selectedEntry(menu);
    if (entry == nullptr) {
        player.actionLatch = -1;  // an empty menu only takes the press
        return;
    }
    menu.shown = 0;
    switch (entry->value) {
        case Buy:
            context.state().currentScreen = windowNumber(Id::buyList);
            showWindow(context.window(Id::buyPanel));
            // The entries are brought up to date before showShopList(), which may read the
            // selected one.
            refreshBuyList(context, player);
            showShopList(context, player, context.window(Id::buyList));
            break;
        case Sell:
            context.state().currentScreen = windowNumber(Id::sellList);
            showWindow(context.window(Id::sellPanel));
            fillSellList(context, player);
            showShopList(context, player, context.window(Id::sellList));
            break;
        // Leave ends up here, as does any value other than Buy and Sell.
        default:
            closeShop(context, player, menu, false);
            break;
    }
}

void runShopList(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    const std::int32_t screen = context.state().currentScreen;
    const bool buying = screen == windowNumber(Id::buyList);
    InterfaceWindow& list = context.window(screen);
    // A new description also replaces the notice that the purse is full.
    if (updateInterfaceWindow(context, screen)) describeSelection(context, list);
    if (menuPressed(player)) {
        list.shown = 0;
        context.state().currentScreen = windowNumber(Id::shopMenuAgain);
        openAtDefault(context.window(Id::shopMenuAgain));
        // The bought panel has to be hidden here: if it stayed shown, the next list to open would
        // keep its old selection instead of starting at the default entry.
        for (const Id id : {Id::buyPanel, Id::sellPanel, Id::boughtPanel, Id::soldPanel, Id::shopItemText}) {
            context.window(id).shown = 0;
        }
        player.menuLatch = -1;
        return;
    }
    if (!cursorSettled(list) || !actionPressed(player)) return;
    const ListItem* entry = selectedEntry(list);
    const ItemType* type = entry != nullptr ? knownItemType(context.data(), entry->value) : nullptr;
    if (type != nullptr && entry->disabled == 0) {
        // The same price and factor that decided the greying, so the quantity screen opens with
        // the price the list was judged by.
        const Currency unit = priceTimes(type->price, buying ? player.buyPriceFactor : player.sellPriceFactor);
        // A purchase at a price above zero never stops here, as it pays nothing in. A sale paying
        // 30 does when the purse can take only 20 more, since that leaves room for 0 units.
        if (purseRoom(player, paidPerUnit(buying, unit)) < 1) {
            showLine(context.data(), context.view, context.window(Id::shopItemText), std::u16string(PurseFull));
        } else {
            openQuantity(context, player, buying, *entry, unit);
        }
    }
    // The press is taken even when the entry is greyed or missing, so holding the button does not
    // try again every frame.
    player.actionLatch = -1;
}

// Handles the quantity for both directions. Menu returns to the list without a deal and leaves
// that list as it was; the action button settles the deal, then goes back to a rebuilt list.
void runShopQuantity(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    const std::int32_t screen = context.state().currentScreen;
    const bool buying = screen == windowNumber(Id::buyQuantity);
    InterfaceWindow& quantity = context.window(screen);
    if (updateInterfaceWindow(context, screen)) {
        const Currency total = moneyTimes(quantityOf(quantity), context.windows.unitPrice);
        showLine(context.data(), context.view, quantity, quantity.text + formatMoney(total.scaled));
    }
    if (menuPressed(player)) {
        quantity.shown = 0;
        context.state().currentScreen = windowNumber(buying ? Id::buyList : Id::sellList);
        player.menuLatch = -1;
        return;
    }
    if (!actionPressed(player)) return;
    quantity.shown = 0;
    // Must come before the money box and the list are renewed below, as both are drawn from the
    // purse and inventory it changes.
    makeDeal(context, player, buying, quantity);
    context.state().currentScreen = windowNumber(buying ? Id::buyList : Id::sellList);
    showMoney(context, player);
    player.actionLatch = -1;
    if (buying) {
        refreshBuyList(context, player);
        showShopList(context, player, context.window(Id::buyList));
    } else {
        // Filled anew rather than only greyed, because the counts have changed and each row must
        // again match its inventory index.
        fillSellList(context, player);
        showShopList(context, player, context.window(Id::sellList));
    }
}

}  // namespace yeb
