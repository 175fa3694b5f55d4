#include "interface/menu_screens/inn_screens.h"

#include "data/held_sums.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/screens.h"
#include "interface/window_update.h"
#include "world/death.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

// The money box shows the purse the night was paid from.
void stayAtInn(const InterfaceContext& context, Player& player, Currency price) {
    player.money = moneyDifference(player.money, price);
    showMoney(context, player);
    context.windows.innStayMade = -1;
    // Each member is looked up afresh: a fall runs scripts, which may change the party and the map's lists.
    GameState& state = context.state();
    for (std::size_t m = 0; m < player.party.size(); ++m) {
        const std::int32_t map = player.mapIndex;
        if (map < -1 || map > state.maps.upper()) return;
        auto& characters = state.maps[map].characters;
        const std::int32_t index = player.party[m].character;
        if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) continue;
        Character& character = characters[static_cast<std::size_t>(index)];
        // A character without statistics has no hit points to restore.
        if (character.nonExistent != 0 || character.stats.empty()) continue;
        character.stats.front().current = character.stats.front().maximum;
        // A night's rest stands the fallen up with their hit points (and fells one whose maximum is none).
        settleHitPoints(context.world, map, index);
    }
}

void closeInn(const InterfaceContext& context, Player& player, InterfaceWindow& focused) {
    focused.shown = 0;
    context.window(Id::moneyBox).shown = 0;
    context.state().currentScreen = 0;
    releaseControlledMember(context.state(), player);
}

}  // namespace

void runInnOffer(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    updateInterfaceWindow(context, windowNumber(Id::inn));
    InterfaceWindow& inn = context.window(Id::inn);
    if (menuPressed(player)) {
        closeInn(context, player, inn);
        player.menuLatch = -1;
        return;
    }
    if (!cursorSettled(inn) || !actionPressed(player)) return;
    inn.shown = 0;
    if (inn.selectedItem == 0 && !inn.items.empty()) {
        const Currency price{inn.items.front().value};
        const Id message = player.money < price ? Id::innPoor : Id::innStayed;
        if (message == Id::innStayed) stayAtInn(context, player, price);
        context.state().currentScreen = windowNumber(message);
        showWindow(context.window(message));
    } else {
        closeInn(context, player, inn);
    }
    player.actionLatch = -1;
}

void runInnMessage(const InterfaceContext& context) {
    Player& player = *localPlayer(context.state());
    const std::int32_t screen = context.state().currentScreen;
    updateInterfaceWindow(context, screen);
    if (!actionPressed(player)) return;
    closeInn(context, player, context.window(screen));
    player.actionLatch = -1;
    player.menuLatch = -1;
}

}  // namespace yeb
