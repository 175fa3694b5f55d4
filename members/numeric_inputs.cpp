#include "members/numeric_inputs.h"

#include "base/error.h"

namespace yeb {

void checkQuantity(Quantity kind, const Variant& value) {
    if (value.isArray() || !value.isNumeric()) return;
    if (!withinQuantity(kind, value.toDouble())) raise(err::Overflow);
}

}  // namespace yeb
