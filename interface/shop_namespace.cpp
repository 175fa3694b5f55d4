/*
 * Opens the shop for a script's Show or Show2 and tells the script through Transaction whether a
 * deal was made. The arguments are first read into a ShopOffer; only when no other screen is open
 * are its factors given to the player and its texts and goods to the shop's windows. Otherwise the
 * offer is dropped, and the line reads its arguments anew when it runs again. Each opening sets
 * shopDealMade back to 0.
 */
#include <vector>

#include "base/error.h"
#include "data/numeric.h"
#include "interface/interface_namespaces.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/menu_screens/shop_money.h"
#include "interface/screen_wait.h"
#include "interface/window_text.h"
#include "interface/window_update.h"
#include "members/object_names.h"
#include "script/value_words.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

// The texts of arguments 0 to 10 by what they fill.
enum ShopText : std::size_t {
    // The order is the scripts' argument order, since readOffer puts argument i into texts[i];
    // moving a name changes what existing calls fill.
    Greeting,
    MenuAgain,
    BuyLabel,
    SellLabel,
    LeaveLabel,
    BuyPanelText,
    BuyQuestion,
    BoughtText,
    SellPanelText,
    SellQuestion,
    SoldText,
    TextCount
};

struct ShopOffer {
    std::u16string texts[TextCount];
    // Show keeps these two defaults; Show2 replaces both.
    float buyFactor = 1.0f;
    float sellFactor = 0.5f;
    bool noSelling = false;
    std::vector<ListItem> goods;
};

// Reads and converts every argument, so that a bad call raises before anything of the shop changes.
ShopOffer readOffer(const InterfaceContext& context, const ObjectNames& names, const MemberCall& call,
                    bool withFactors) {
    const GameData& data = context.data();
    ShopOffer offer;
    for (std::size_t i = 0; i < TextCount; ++i) offer.texts[i] = call.argument(i).text();
    // Show has its no-selling flag at 11 and goods from 12 on; Show2 has the factors at 11 and 12,
    // the flag at 13 and goods from 14 on.
    const std::size_t flag = withFactors ? 13 : 11;
    if (withFactors) {
        offer.buyFactor = call.argument(11).number(Quantity::Amount).toSingle();
        offer.sellFactor = call.argument(12).number(Quantity::Amount).toSingle();
    }
    offer.noSelling = call.argument(flag).flag();
    for (std::size_t i = flag + 1; i < call.argumentCount(); ++i) {
        const std::int32_t item = names.resolveItem(call.argument(i).text(), false).value.toLong();
        const ItemType* type = knownItemType(data, item);
        // An item without a known type is left out and the rest still go on sale, so goods can end
        // up empty although the call named items.
        if (type == nullptr) continue;
        ListItem& entry = offer.goods.emplace_back();
        // The item number is kept in the entry because skipped items make list positions differ
        // from argument positions.
        entry.value = item;
        showLine(data, context.view, entry, type->name);
        entry.secondGlyphs = layoutLine(data, formatMoney(priceTimes(type->price, offer.buyFactor).scaled));
        setItemIcon(data, entry, item);
    }
    return offer;
}

// Buy (when anything is on sale), Sell (unless selling is off), Leave, written over the menu's entries.
void fillMenu(const InterfaceContext& context, InterfaceWindow& menu, const ShopOffer& offer, bool hasGoods) {
    const GameData& data = context.data();
    // The list only grows here; itemsUpper below says how many entries count, so leftovers past it
    // are not drawn.
    if (menu.items.size() < 3) menu.items.resize(3);
    std::size_t n = 0;
    const auto entry = [&](ShopText text, std::int32_t value) {
        showLine(data, context.view, menu.items[n], offer.texts[text]);
        // The value names the choice whatever row it lands on: with goods but no selling, Buy is
        // row 0 with value 0, Leave is row 1 with value 2, and itemsUpper is 1.
        menu.items[n].value = value;
        menu.items[n].disabled = 0;
        ++n;
    };
    if (hasGoods) entry(BuyLabel, 0);
    if (!offer.noSelling) entry(SellLabel, 1);
    entry(LeaveLabel, 2);
    menu.itemsUpper = static_cast<std::int32_t>(n) - 1;
    menu.selectedItem = menu.defaultItem;
    // The cursor moves with the selection, as an entry gets the selected colours only while the
    // cursor rests on it.
    menu.cursorRow = static_cast<float>(menu.defaultItem);
}

void show(const InterfaceContext& context, const ObjectNames& names, MemberCall& call, bool withFactors) {
    Player* player = localPlayer(context.state());
    if (player == nullptr) raise(err::Subscript);
    ShopOffer offer = readOffer(context, names, call, withFactors);
    const GameData& data = context.data();

    // The step captures by reference, which holds because openScriptScreen runs it before
    // returning or not at all.
    openScriptScreen(context, call, Id::shopMenu, [&] {
        player->buyPriceFactor = offer.buyFactor;
        player->sellPriceFactor = offer.sellFactor;
        showLine(data, context.view, context.window(Id::buyPanel), offer.texts[BuyPanelText]);
        context.window(Id::buyQuantity).text = offer.texts[BuyQuestion] + u"\u00B6";
        showLine(data, context.view, context.window(Id::boughtPanel), offer.texts[BoughtText]);
        showLine(data, context.view, context.window(Id::sellPanel), offer.texts[SellPanelText]);
        context.window(Id::sellQuantity).text = offer.texts[SellQuestion] + u"\u00B6";
        showLine(data, context.view, context.window(Id::soldPanel), offer.texts[SoldText]);
        // Taken before the goods are moved into the buy list, because both menus still need the
        // answer afterwards.
        const bool hasGoods = !offer.goods.empty();
        InterfaceWindow& buyList = context.window(Id::buyList);
        // Also read before the move; with no goods it is -1, which draws neither entries nor a
        // cursor.
        buyList.itemsUpper = static_cast<std::int32_t>(offer.goods.size()) - 1;
        buyList.items = std::move(offer.goods);

        InterfaceWindow& menu = context.window(Id::shopMenu);
        menu.shown = -1;
        menu.revealClock = 0;
        showLine(data, context.view, menu, offer.texts[Greeting]);
        fillMenu(context, menu, offer, hasGoods);
        // This second menu gets the same entries under its own text but is not shown here.
        InterfaceWindow& again = context.window(Id::shopMenuAgain);
        showLine(data, context.view, again, offer.texts[MenuAgain]);
        fillMenu(context, again, offer, hasGoods);

        context.window(Id::moneyBox).shown = -1;
        showMoney(context, *player);
        context.window(Id::boughtPanel).revealClock = 0;
        context.window(Id::soldPanel).revealClock = 0;
        context.windows.shopDealMade = 0;
    });
}

constexpr NumericInput ShopInputs[] = {
    {u"Show2", 11, Quantity::Amount},
    {u"Show2", 12, Quantity::Amount},
};

}  // namespace

void registerShopNamespace(ScriptEngine& engine, const InterfaceContext& context) {
    const ScriptContext& script = engine.context();
    const ObjectNames names{script.data, script.state, script.runtime, script.maps};
    engine.members().declareInputs(u"Shop", ShopInputs);
    // The context is held by reference and must outlive the registered member; names is copied
    // into it.
    engine.members().addNamespace(u"Shop", [&context, names](MemberCall& call) {
        const std::u16string_view word = call.part(1);
        if (word == u"Show" || word == u"Show2") {
            show(context, names, call, word == u"Show2");
        } else if (word == u"Transaction" && !call.assign) {
            call.pending = Variant::fromBoolean(context.windows.shopDealMade != 0);
        }
    });
}

}  // namespace yeb
