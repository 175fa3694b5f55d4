#pragma once
// Whole-number parts and absolute values of script values that keep the value's own numeric type, as the
// random words and the Math namespace give them back.
#include "base/variant.h"

namespace yeb {

// The largest whole number not above value. A text is read as a 64-bit float; a value that is no number
// (Null, an error value, an array, a text that is no number) is the type-mismatch fault.
Variant intPart(const Variant& value);
// The value without its sign, in the same way.
Variant absValue(const Variant& value);

// Int((high - low + 1) x r + low) in the script language's arithmetic: a whole number from low to high for
// whole-number bounds and r in [0, 1).
Variant randomBetween(const Variant& low, const Variant& high, float r);

}  // namespace yeb
