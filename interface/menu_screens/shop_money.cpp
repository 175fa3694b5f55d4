#include "interface/menu_screens/shop_money.h"

#include "base/error.h"

namespace yeb {

Currency priceTimes(Currency price, float factor) {
    const double amount = static_cast<double>(price.scaled) / Currency::Scale * static_cast<double>(factor);
    return Variant::fromDouble(amount).toCurrency();
}

Currency unitsCost(std::int32_t units, Currency unit) {
    Currency total;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(units), unit.scaled, &total.scaled)) raise(err::Overflow);
    return total;
}

Currency moneyPlus(Currency money, Currency amount) {
    Currency total;
    if (__builtin_add_overflow(money.scaled, amount.scaled, &total.scaled)) raise(err::Overflow);
    return total;
}

}  // namespace yeb
