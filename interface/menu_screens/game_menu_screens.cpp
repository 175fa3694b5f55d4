/*
 * Hands one frame of the current menu screen to the function that runs it, chosen by reading the
 * screen number as a window id. The run functions keep their progress in the context's windows,
 * the game state and the player, so nothing about a screen is stored here. The object holds just
 * the save and load calls, which the slot name and load slots steps need, and the party panel.
 */
#include "interface/menu_screens/game_menu_screens.h"

#include "interface/menu_screens/inn_screens.h"
#include "interface/menu_screens/menu_steps.h"
#include "interface/menu_screens/save_load_screens.h"
#include "interface/menu_screens/shop_screens.h"

namespace yeb {

void GameMenuScreens::step(const InterfaceContext& context, std::int32_t screen, Player& player) {
    using Id = InterfaceWindowId;
    switch (static_cast<Id>(screen)) {
        case Id::partyList:
            return runPartyScreen(context, player);
        case Id::itemList:
            return runItemsScreen(context, player);
        case Id::status:
            return runStatusScreen(context, player);
        case Id::equipSlots:
            return runEquipmentSlots(context, player);
        case Id::equipChoice:
            return runEquipmentChoice(context, player);
        case Id::shopMenu:
        case Id::shopMenuAgain:
            return runShopMenu(context);
        case Id::buyList:
        case Id::sellList:
            return runShopList(context);
        case Id::buyQuantity:
        case Id::sellQuantity:
            return runShopQuantity(context);
        case Id::inn:
            return runInnOffer(context);
        // The step is not told which of the two messages is up: runInnMessage reads currentScreen
        // to find its window, so the state must still hold this number.
        case Id::innStayed:
        case Id::innPoor:
            return runInnMessage(context);
        case Id::saveSlots:
            return runSaveSlots(context);
        case Id::slotName:
            return runSlotName(context, calls_);
        case Id::saved:
        case Id::saveFailed:
            return runSaveOutcome(context);
        case Id::loadSlots:
            return runLoadSlots(context, calls_);
        case Id::loaded:
        case Id::loadFailed:
            return runLoadOutcome(context);
        case Id::quitConfirm:
            return runQuitConfirm(context);
        default:
            return;  // a screen the game has none for
    }
}

// Fills the rows and latches Action, but shows no window and leaves currentScreen as it is.
void GameMenuScreens::openItemsScreen(const InterfaceContext& context, Player& player) {
    fillItemList(context, player);
}

void GameMenuScreens::drawPartyPanel(const InterfaceContext& context, WindowPainter& painter) {
    panel_.draw(context, painter);
}

}  // namespace yeb
