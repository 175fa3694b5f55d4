#pragma once
// A shop's prices. Amounts keep four decimals; a product with a factor is formed in double precision, rounded
// to the nearest ten-thousandth (halves to even) and held within the largest sum of money.
#include "base/variant.h"

namespace yeb {

// An item type's price with a shop's factor applied.
Currency priceTimes(Currency price, float factor);

}  // namespace yeb
