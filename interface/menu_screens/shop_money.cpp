/*
 * Applies a factor to a price: 2.5 at factor 0.5 gives 1.25.
 */
#include "interface/menu_screens/shop_money.h"

#include "data/held_sums.h"

namespace yeb {

Currency priceTimes(Currency price, float factor) {
    return moneyFromUnits(static_cast<double>(price.scaled) / Currency::Scale * static_cast<double>(factor));
}

}  // namespace yeb
