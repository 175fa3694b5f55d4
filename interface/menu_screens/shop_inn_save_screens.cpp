/*
 * Fills the table that leads from a screen's number to the step run for it. Screens that work
 * alike share a step: buying and selling, for example, use the same ones, which tell the two apart
 * by the current screen.
 */
#include "interface/menu_screens/shop_inn_save_screens.h"

#include "interface/menu_screens/inn_screens.h"
#include "interface/menu_screens/save_load_screens.h"
#include "interface/menu_screens/shop_screens.h"

namespace yeb {

void addShopInnSaveScreens(MenuScreenHooks& hooks, const InterfaceContext& context, SaveLoadCalls& calls) {
    using Id = InterfaceWindowId;
    const auto bind = [&hooks](std::initializer_list<Id> ids, const std::function<void()>& step) {
        // The checked access throws for a number beyond the table instead of writing past its end.
        for (const Id id : ids) hooks.screenSteps.at(static_cast<std::size_t>(windowNumber(id))) = step;
    };
    // The steps hold copies of these pointers, so they need nothing of this function once it has
    // returned.
    const InterfaceContext* c = &context;
    SaveLoadCalls* saved = &calls;
    bind({Id::shopMenu, Id::shopMenuAgain}, [c] { runShopMenu(*c); });
    bind({Id::buyList, Id::sellList}, [c] { runShopList(*c); });
    bind({Id::buyQuantity, Id::sellQuantity}, [c] { runShopQuantity(*c); });
    bind({Id::inn}, [c] { runInnOffer(*c); });
    bind({Id::innStayed, Id::innPoor}, [c] { runInnMessage(*c); });
    bind({Id::saveSlots}, [c] { runSaveSlots(*c); });
    bind({Id::slotName}, [c, saved] { runSlotName(*c, *saved); });
    bind({Id::saved, Id::saveFailed}, [c] { runSaveOutcome(*c); });
    bind({Id::loadSlots}, [c, saved] { runLoadSlots(*c, *saved); });
    bind({Id::loaded, Id::loadFailed}, [c] { runLoadOutcome(*c); });
    bind({Id::quitConfirm}, [c] { runQuitConfirm(*c); });
}

}  // namespace yeb
