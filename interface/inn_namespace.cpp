/*
 * Gives scripts the Inn namespace. Inn.Show reads six arguments, then opens the inn window and
 * fills its texts, price and money box; Inn.Transaction reads back whether a stay was made. The
 * two are linked only by innStayMade in the context's windows, which Show resets.
 */
#include "base/error.h"
#include "data/numeric.h"
#include "interface/interface_namespaces.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/screen_wait.h"
#include "interface/window_text.h"
#include "interface/window_update.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

// Every argument is read and converted before anything changes, so a bad call leaves no half-open inn.
void show(const InterfaceContext& context, MemberCall& call) {
    const GameData& data = context.data();
    Player* player = localPlayer(context.state());
    if (player == nullptr) raise(err::Subscript);
    std::u16string texts[6];
    // Argument 1 is the price, so texts[1] is read but not shown.
    for (std::size_t i = 0; i < 6; ++i) texts[i] = call.argument(i).text();
    // The price is held in ten-thousandths in a 32-bit entry value.
    const std::int32_t price =
        Variant::fromDouble(call.argument(1).number(Quantity::Money).toDouble() * 10000.0).toLong();

    openScriptScreen(context, call, Id::inn, [&] {
        InterfaceWindow& inn = context.window(Id::inn);
        openAtDefault(inn);
        showLine(data, context.view, inn, texts[0]);
        if (inn.items.size() < 2) inn.items.resize(2);
        inn.itemsUpper = 1;
        // A price of 12.5 is stored as 125000; the largest that fits is 214748.3647.
        inn.items[0].value = price;
        showLine(data, context.view, inn.items[0], texts[2]);
        showLine(data, context.view, inn.items[1], texts[3]);
        showLine(data, context.view, context.window(Id::innStayed), texts[4]);
        showLine(data, context.view, context.window(Id::innPoor), texts[5]);
        context.window(Id::moneyBox).shown = -1;
        showMoney(context, *player);
        context.window(Id::innStayed).revealClock = 0;
        // Forgets an earlier stay, so Transaction gives false until the flag is set again.
        context.windows.innStayMade = 0;
    });
}

constexpr NumericInput InnInputs[] = {
    {u"Show", 1, Quantity::Money},
};

}  // namespace

void registerInnNamespace(ScriptEngine& engine, const InterfaceContext& context) {
    engine.members().declareInputs(u"Inn", InnInputs);
    // The handler keeps a reference to the context, which must live as long as the handler can be
    // called.
    engine.members().addNamespace(u"Inn", [&context](MemberCall& call) {
        const std::u16string_view word = call.part(1);
        if (word == u"Show") {
            show(context, call);
        } else if (word == u"Transaction" && !call.assign) {
            call.pending = Variant::fromBoolean(context.windows.innStayMade != 0);
        }
    });
}

}  // namespace yeb
