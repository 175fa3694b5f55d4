#pragma once
// The game's screens behind the main menu: the party list (screen 9), the items (10), a member's status (12), its
// equipment slots (14) and the choice for a slot (15), the save and load slots with their outcomes and the quit
// question, the shop and the inn; and the party status panel drawn over the party list.
#include "interface/interface_context.h"
#include "interface/menu_screens/party_panel.h"
#include "interface/menu_screens/save_load_calls.h"

namespace yeb {

class GameMenuScreens final : public MenuScreens {
  public:
    // The calls must outlive the screens.
    explicit GameMenuScreens(SaveLoadCalls& calls) : calls_(calls) {}

    void step(const InterfaceContext& context, std::int32_t screen, Player& player) override;
    void openItemsScreen(const InterfaceContext& context, Player& player) override;
    void drawPartyPanel(const InterfaceContext& context, WindowPainter& painter) override;

  private:
    SaveLoadCalls& calls_;
    PartyPanel panel_;
};

}  // namespace yeb
