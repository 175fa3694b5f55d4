#pragma once
// The kinds of the numeric inputs of members. A member reads every number a script gives it through
// GivenValue::number with the number's kind (members/member_call.h), which refuses, before anything is stored,
// a number no frame could work with (the overflow fault). Each table also declares its members' numeric inputs
// here, word, input and kind, for whoever walks the members (the tests, the fuzzer) and for an interpolation,
// which takes an assignment over before the member reads it.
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
