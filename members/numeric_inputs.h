#pragma once
// The numeric inputs of members, each declared with its kind of quantity beside the member's table: the value
// an assignment gives, or one of the call's arguments. The member library checks every declared input of a
// call against its kind before the member runs, so that a number no frame could work with is refused (the
// overflow fault) before anything is stored, on every member alike, and the tables can be walked to try each.
#include <cstdint>
#include <string_view>

#include "base/error.h"
#include "base/variant.h"
#include "data/quantities.h"

namespace yeb {

// The input that is the value an assignment gives (an assignment's arguments are the member's own).
inline constexpr std::int8_t AssignedValue = -1;

struct NumericInput {
    std::u16string_view word;  // an object member's first word, or the word after a namespace's
    std::int8_t input;         // AssignedValue, or the index of the argument (separators removed)
    Quantity kind;
};

// Refuses a value that reads as a number outside the kind's range (the overflow fault); a time is held by
// its member instead, and only NaN is refused. A value that reads as no number (a word such as "north", or
// a text a member resolves) is the member's to read, and passes. Inline for a number: every assignment a
// script makes to a declared member asks.
void checkQuantityText(Quantity kind, const Variant& value);
inline void checkQuantity(Quantity kind, const Variant& value) {
    if (value.isString()) {
        checkQuantityText(kind, value);
    } else if (isNumberType(value.type()) && !withinQuantity(kind, value.toDouble())) {
        raise(err::Overflow);
    }
}

}  // namespace yeb
