/*
 * Checks texts for checkQuantity: one that reads as no number passes untouched.
 */
#include "members/numeric_inputs.h"

#include "base/error.h"

namespace yeb {

void checkQuantityText(Quantity kind, const Variant& value) {
    if (value.isNumeric() && !withinQuantity(kind, value.toDouble())) raise(err::Overflow);
}

}  // namespace yeb
