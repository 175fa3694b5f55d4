/*
 * Connects the party, item, status and equipment screens to the menu's hooks. Each step is wrapped
 * so that it runs only while there is a local player, and the party panel lives inside the hook
 * that draws it.
 */
#include "interface/menu_screens/party_screens.h"

#include <memory>

#include "interface/menu_screens/menu_steps.h"
#include "interface/menu_screens/party_panel.h"
#include "interface/window_update.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;
using Step = void (*)(const InterfaceContext&, Player&);

// A step for the local player; a game without one has no menu to run.
std::function<void()> forLocalPlayer(const InterfaceContext& context, Step step) {
    // The player is looked up at every call rather than kept, since loading a game replaces the
    // players.
    return [&context, step] {
        if (Player* player = localPlayer(context.state())) step(context, *player);
    };
}

}  // namespace

void addPartyScreens(MenuScreenHooks& hooks, const InterfaceContext& context) {
    const auto at = [&hooks](Id id) -> std::function<void()>& {
        return hooks.screenSteps[static_cast<std::size_t>(windowNumber(id))];
    };
    at(Id::partyList) = forLocalPlayer(context, runPartyScreen);
    at(Id::itemList) = forLocalPlayer(context, runItemsScreen);
    at(Id::status) = forLocalPlayer(context, runStatusScreen);
    at(Id::equipSlots) = forLocalPlayer(context, runEquipmentSlots);
    at(Id::equipChoice) = forLocalPlayer(context, runEquipmentChoice);
    hooks.openItemsScreen = forLocalPlayer(context, fillItemList);
    // Copying a std::function copies its target, so the shared pointer lets all copies use one
    // panel and its buffer.
    hooks.drawPartyPanel = [&context, panel = std::make_shared<PartyPanel>()](WindowPainter& painter) {
        panel->draw(context, painter);
    };
}

}  // namespace yeb
