#pragma once
// Number <-> text the way dynamic values convert: the locale-independent decimal forms of the runtime.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/variant.h"

namespace yeb {

// The number a text reads as, as a whole: surrounding blanks (spaces, tabs, line breaks), an optional sign,
// digits with an optional decimal point, an optional exponent (E or D, optional sign). Empty optional for
// anything else, and for a number too large for a 64-bit float.
std::optional<double> parseNumber(std::u16string_view text);
// The number a text starts with, read as parseNumber reads a whole one: the leading blanks and the longest
// prefix of that form (an exponent mark with no digit after it is left out). length counts the blanks and the
// number, 0 when the text starts with none; value is empty for a number too large for a 64-bit float.
struct LeadingNumber {
    std::size_t length = 0;
    std::optional<double> value;
};
LeadingNumber readLeadingNumber(std::u16string_view text);

// Standard decimal forms: at most 15 significant digits for 64-bit floats and 7 for 32-bit floats, without
// trailing zeros, in exponent form ("1E+15", "1E-05") outside 1E-05 .. 1E+15 (1E+07 for 32-bit floats).
std::u16string doubleToText(double value);
std::u16string singleToText(float value);
// Up to four decimal places, without trailing zeros.
std::u16string currencyToText(Currency value);
// Month/day/year and a 12-hour time ("12/31/1999 11:59:00 PM"); the time alone when the day is 30 December
// 1899, the date alone at midnight.
std::u16string dateToText(double days);

}  // namespace yeb
