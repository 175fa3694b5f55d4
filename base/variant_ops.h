#pragma once
// The operators of dynamic values, with the result types of the OLE Automation rules:
// - "+" and "-": the wider of Byte < Integer < Long < Single < Double < Currency, with Date above all
//   (Date - Date is Double); Single with Long gives Double; Boolean and Empty count as Integer; an integer
//   result that overflows widens (Byte to Integer, Integer to Long, Long to Double) instead of failing.
//   String + String joins the two texts; a numeric text with a number is read as a Double.
// - "*": as "+" but with Currency below Double, and Date counting as Double.
// - "/" and "^": Double. "\" and Mod: both operands rounded to whole numbers first; Byte when both are Byte,
//   Integer when both fit the Integer family (Byte, Integer, Boolean, Empty), else Long.
// - And, Or, Xor, Eqv, Imp, Not: logical on two Booleans, bitwise on whole numbers with the type rule of "\".
// - Comparisons give a Boolean.
// Null in an operand gives Null, except where the logical rules decide without it. Faults: 13 for a
// non-numeric operand or an array, 11 for a division by zero, 6 for an overflow that cannot widen, 5 for a
// power without a real result, 14 for a joined text longer than MaxTextLength.
#include <cstddef>

#include "base/variant.h"

namespace yeb {

// The longest text a join may make, in UTF-16 units (32 MB). A script that doubles a text in a loop meets it
// after some twenty passes, long before the machine runs out of memory; no game text comes near it.
inline constexpr std::size_t MaxTextLength = std::size_t{16} << 20;

Variant add(const Variant& left, const Variant& right);
Variant subtract(const Variant& left, const Variant& right);
Variant multiply(const Variant& left, const Variant& right);
Variant divide(const Variant& left, const Variant& right);
Variant intDivide(const Variant& left, const Variant& right);
Variant modulo(const Variant& left, const Variant& right);
Variant power(const Variant& left, const Variant& right);
Variant negate(const Variant& value);
// Both as text, left then right; Null counts as an empty text unless both are Null.
Variant concat(const Variant& left, const Variant& right);

Variant logicalAnd(const Variant& left, const Variant& right);
Variant logicalOr(const Variant& left, const Variant& right);
Variant logicalXor(const Variant& left, const Variant& right);
Variant logicalEqv(const Variant& left, const Variant& right);
Variant logicalImp(const Variant& left, const Variant& right);
Variant logicalNot(const Variant& value);

// Order of two values: numbers (with Empty as 0 and Booleans as their value) by value, texts by character
// codes, Empty as "" beside a text, a number below a text; Null when either is Null; arrays raise 13.
enum class Comparison { Less, Equal, Greater, Null };
Comparison compare(const Variant& left, const Variant& right);

// Boolean results (Null when either operand is Null).
Variant equalTo(const Variant& left, const Variant& right);
Variant notEqualTo(const Variant& left, const Variant& right);
Variant lessThan(const Variant& left, const Variant& right);
Variant lessOrEqual(const Variant& left, const Variant& right);
Variant greaterThan(const Variant& left, const Variant& right);
Variant greaterOrEqual(const Variant& left, const Variant& right);

// Dynamic-value equality as the runtime's lookups use it: compare() gives Equal.
bool sameValue(const Variant& left, const Variant& right);

}  // namespace yeb
