#pragma once
// Money sums of the shop and the inn. Amounts keep four decimals; a product with a factor is formed in double
// precision and rounded to the nearest ten-thousandth, halves to even. A sum beyond 64 bits is error 6.
#include <cstdint>

#include "base/variant.h"

namespace yeb {

// An item type's price with a shop's factor applied.
Currency priceTimes(Currency price, float factor);
// n units at one price, exact.
Currency unitsCost(std::int32_t units, Currency unit);
Currency moneyPlus(Currency money, Currency amount);

}  // namespace yeb
