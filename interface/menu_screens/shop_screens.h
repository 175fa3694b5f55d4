#pragma once
// The shop behind the shop opener: the menu (Buy, Sell, Leave), the buy and sell lists, and the quantity to
// buy or sell. A purchase or a sale moves the party's money and inventory at once and marks a deal made.
#include "interface/interface_context.h"

namespace yeb {

// One frame of screens 25 and 26, of 27 and 28, of 30 and 31.
void runShopMenu(const InterfaceContext& context);
void runShopList(const InterfaceContext& context);
void runShopQuantity(const InterfaceContext& context);

}  // namespace yeb
