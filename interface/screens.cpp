/*
 * Hands each frame's buttons to one step, chosen by currentScreen. With no screen open, a waiting
 * stat-change text goes first, then the shown window with the highest number, then the main menu.
 * The steps in this code share the player's latches: a press counts only while its latch is 0, and
 * the step that uses it sets the latch to -1.
 */
#include "interface/screens.h"

#include "base/error.h"
#include "base/text.h"
#include "interface/code_keypad.h"
#include "interface/main_menu.h"
#include "interface/window_update.h"
#include "world/experience.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

bool isShown(const InterfaceContext& context, Id id) {
    return context.window(id).shown != 0;
}

// Popups close on Action whether or not they are on top; the message box is left to its script.
void popupStep(const InterfaceContext& context, Player& player) {
    // One press closes a single popup, the first one shown in the order below, which need not be
    // the window noScreenStep found on top.
    if (player.actionLatch == 0 && player.actionButton != 0) {
        bool acted = true;
        if (isShown(context, Id::foundItem)) {
            context.window(Id::foundItem).shown = 0;
        } else if (isShown(context, Id::nothingElse)) {
            context.window(Id::nothingElse).shown = 0;
        } else if (isShown(context, Id::codeKeypad)) {
            pressKeypadKey(context, player);
        } else if (isShown(context, Id::accessGranted)) {
            context.window(Id::accessGranted).shown = 0;
        } else if (isShown(context, Id::accessDenied)) {
            context.window(Id::accessDenied).shown = 0;
        } else if (isShown(context, Id::locked)) {
            context.window(Id::locked).shown = 0;
        } else {
            acted = false;  // the press stays for a script waiting on Action
        }
        if (acted) player.actionLatch = -1;
        // A fresh Action press ends the step even when no popup used it, so Menu is not looked at
        // in that frame.
        return;
    }
    if (player.menuLatch == 0 && player.menuButton != 0 && isShown(context, Id::codeKeypad)) {
        context.window(Id::codeKeypad).shown = 0;  // the typed code stays
        player.menuLatch = -1;
    }
}

void noScreenStep(const InterfaceContext& context, Player& player) {
    // A level-up's message that came while another screen was open shows now that none is.
    if (!context.windows.statChangeText.lines.empty()) {
        showStatChange(context.world);
        return;
    }
    // drawInterfaceWindows draws from 0 upwards, so counting down meets the topmost window first.
    for (std::int32_t n = InterfaceWindowCount - 1; n >= 0; --n) {
        if (context.window(n).shown == 0) continue;
        updateInterfaceWindow(context, n);
        popupStep(context, player);
        return;
    }
    openMainMenu(context, player);
}

void statChangeStep(const InterfaceContext& context, Player& player) {
    updateInterfaceWindow(context, windowNumber(Id::statChange));
    if (player.actionLatch != 0 || player.actionButton == 0) return;
    context.window(Id::statChange).shown = 0;
    context.state().currentScreen = 0;
    // The text has to go together with the screen: noScreenStep calls showStatChange again for as
    // long as lines remain.
    context.windows.statChangeText.clear();
    player.actionLatch = -1;
}

}  // namespace

void showWindow(InterfaceWindow& window) {
    window.shown = -1;
    window.revealClock = 0;
}

void updateInterfaceScreens(const InterfaceContext& context) {
    Player* player = localPlayer(context.state());
    if (player == nullptr) return;
    const std::int32_t screen = context.state().currentScreen;
    if (screen == 0) {
        noScreenStep(context, *player);
    } else if (screen == windowNumber(Id::statChange)) {
        statChangeStep(context, *player);
    } else if (screen == windowNumber(Id::mainMenu)) {
        runMainMenu(context, *player);
    } else {
        context.screens.step(context, screen, *player);
    }
}

}  // namespace yeb
