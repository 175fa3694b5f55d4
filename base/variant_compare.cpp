// Comparison and logical operators of dynamic values.
#include <cstdint>

#include "base/error.h"
#include "base/variant_ops.h"

namespace yeb {

namespace {

// A Date counts because its value is held as a double, the days with the time of day as the
// fraction.
bool isFloating(VarType type) {
    return type == VarType::Single || type == VarType::Double || type == VarType::Date;
}

// Needs nothing but operator<, so the same code orders numbers, texts and Currency amounts.
template <class T>
Comparison order(const T& a, const T& b) {
    return a < b ? Comparison::Less : b < a ? Comparison::Greater : Comparison::Equal;
}

// Equal and Null come back unchanged, so swapping sides cannot lose a Null.
Comparison reversed(Comparison c) {
    return c == Comparison::Less ? Comparison::Greater : c == Comparison::Greater ? Comparison::Less : c;
}

// Null is handled before the test runs; a test such as "not Equal" would otherwise turn it into
// True.
Variant booleanOf(Comparison c, bool (*test)(Comparison)) {
    return c == Comparison::Null ? Variant::makeNull() : Variant::fromBoolean(test(c));
}

// The logical operators: Boolean on two Booleans, else bitwise on whole numbers as Byte, Integer or Long.
enum class Logic { And, Or, Xor, Eqv, Imp };

// Works on sign-extended 64-bit values and leaves the cut to the result type to ofWidth. With True
// as -1 the same formulas serve Booleans: True Eqv True is ~(-1 ^ -1) = ~0 = -1, which is True
// again.
std::int64_t applyBits(Logic op, std::int64_t a, std::int64_t b) {
    switch (op) {
        case Logic::And:
            return a & b;
        case Logic::Or:
            return a | b;
        case Logic::Xor:
            return a ^ b;
        case Logic::Eqv:
            return ~(a ^ b);
        case Logic::Imp:
            return ~a | b;
    }
    return 0;
}

// Boolean stands apart from Integer here, unlike in arithmetic, so that two Booleans can give a
// Boolean.
enum class Width { Byte, Integer, Long, Boolean };

// Fractions, amounts, dates and texts count as Long because toLong rounds them to one. Null falls
// to the default and raises, so callers deal with it first.
Width widthOf(const Variant& v) {
    switch (v.type()) {
        case VarType::Boolean:
            return Width::Boolean;
        case VarType::Byte:
            return Width::Byte;
        case VarType::Empty:
        case VarType::Integer:
            return Width::Integer;
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Date:
        case VarType::String:
            return Width::Long;
        default:
            raise(err::TypeMismatch);
    }
}

Width resultWidth(Width a, Width b) {
    if (a == b) return a;
    if (a == Width::Long || b == Width::Long) return Width::Long;
    // Byte with Boolean needs Integer as well: a Byte has no sign and could not hold the -1 of
    // True.
    return Width::Integer;  // mixes of Byte, Integer and Boolean
}

Variant ofWidth(std::int64_t bits, Width width) {
    switch (width) {
        case Width::Boolean:
            return Variant::fromBoolean(static_cast<std::int16_t>(bits) != 0);
        case Width::Byte:
            // Keeps the low eight bits: Not on the Byte 5 gives -6 in 64 bits, which comes out as
            // 250.
            return Variant::fromByte(static_cast<std::uint8_t>(bits));
        case Width::Integer:
            return Variant::fromInteger(static_cast<std::int16_t>(bits));
        case Width::Long:
            break;
    }
    return Variant::fromLong(static_cast<std::int32_t>(bits));
}

// A Byte arrives without sign extension, so its full pattern is 255; the signed widths show theirs
// as -1.
bool allBitsSet(std::int64_t bits, Width width) {
    return width == Width::Byte ? (bits & 0xFF) == 0xFF : bits == -1;
}

// Null beside a value: And with 0 gives 0, Or with all bits set gives all bits set, Imp gives True when its
// premise is False or its conclusion True; everything else stays unknown.
Variant withNull(Logic op, const Variant& left, const Variant& right) {
    const bool leftNull = left.isNull();
    const Variant& known = leftNull ? right : left;
    // Reached with Null on both sides: known is then Null too and is the answer. widthOf below
    // would raise on it.
    if (known.isNull()) return known;
    const Width width = widthOf(known);
    // The known side is converted even when the outcome will be Null, so Null And "abc" raises a
    // type mismatch.
    const std::int64_t bits = known.toLong();
    switch (op) {
        case Logic::And:
            if (bits == 0) return ofWidth(0, width);
            break;
        case Logic::Or:
            if (allBitsSet(bits, width)) return ofWidth(bits, width);
            break;
        case Logic::Imp:
            // The known side is the premise here and the conclusion in the next line; leftNull
            // tells them apart, as Imp is not symmetric. For a Byte premise of 0 the -1 is cut to
            // 255.
            if (!leftNull && bits == 0) return ofWidth(-1, width);
            if (leftNull && allBitsSet(bits, width)) return ofWidth(bits, width);
            break;
        // Each result bit of Xor and Eqv depends on both operands, so no known value can decide
        // them.
        default:
            break;
    }
    return Variant::makeNull();
}

Variant logical(Logic op, const Variant& left, const Variant& right) {
    // Arrays come before Null, so an array beside Null raises.
    if (left.isArray() || right.isArray()) raise(err::TypeMismatch);
    if (left.isNull() || right.isNull()) return withNull(op, left, right);
    const Width width = resultWidth(widthOf(left), widthOf(right));
    // A fraction is rounded first: 6.5 And 3 becomes 6 And 3 and gives 2, as a Long.
    return ofWidth(applyBits(op, left.toLong(), right.toLong()), width);
}

}  // namespace

Comparison compare(const Variant& left, const Variant& right) {
    // The comparisons scripts make most, without the general type search.
    if (left.type() == right.type()) {
        switch (left.type()) {
            case VarType::Long:
                return order(left.toLong(), right.toLong());
            case VarType::Double:
                return order(left.toDouble(), right.toDouble());
            case VarType::String:
                // Compares UTF-16 code units, so case counts and "B" comes before "a".
                return order(left.stringValue(), right.stringValue());
            default:
                break;
        }
    }
    if (left.isArray() || right.isArray()) raise(err::TypeMismatch);
    if (left.isNull() || right.isNull()) return Comparison::Null;
    const VarType a = left.type(), b = right.type();
    if (a == VarType::String || b == VarType::String) {
        if (a == b) return order(left.stringValue(), right.stringValue());
        // Empty equals a text of length zero and comes before every other text.
        if (a == VarType::Empty) return order(std::u16string(), right.stringValue());
        if (b == VarType::Empty) return order(left.stringValue(), std::u16string());
        if (!isNumberType(a == VarType::String ? b : a)) raise(err::TypeMismatch);
        // The text is not parsed here, unlike in arithmetic: "5" is Greater than the number 10.
        return a == VarType::String ? Comparison::Greater : Comparison::Less;  // a number sorts below a text
    }
    // Two Error values are ordered by their raw bits; an Error beside any other type raises, here
    // or in the text branch above.
    if (a == VarType::Error && b == VarType::Error) return order(left.scalarBits(), right.scalarBits());
    if (!isNumberType(a) || !isNumberType(b)) raise(err::TypeMismatch);
    // One floating side is enough to compare both as doubles, so a Currency beside a Double may
    // lose its last digits.
    if (isFloating(a) || isFloating(b)) return order(left.toDouble(), right.toDouble());
    // Left over are whole numbers and Currency amounts. Scaled integers keep large amounts apart
    // that a double would round together.
    return order(left.toCurrency(), right.toCurrency());  // every whole number fits exactly
}

Variant equalTo(const Variant& left, const Variant& right) {
    return booleanOf(compare(left, right), [](Comparison c) { return c == Comparison::Equal; });
}
Variant notEqualTo(const Variant& left, const Variant& right) {
    return booleanOf(compare(left, right), [](Comparison c) { return c != Comparison::Equal; });
}
Variant lessThan(const Variant& left, const Variant& right) {
    return booleanOf(compare(left, right), [](Comparison c) { return c == Comparison::Less; });
}
Variant lessOrEqual(const Variant& left, const Variant& right) {
    return booleanOf(compare(left, right), [](Comparison c) { return c != Comparison::Greater; });
}
// Swaps the outcome, not the operands: 5 > 3 compares as Greater, is reversed to Less and passes
// the test. Null survives the reversal and stays Null.
Variant greaterThan(const Variant& left, const Variant& right) {
    return booleanOf(reversed(compare(left, right)), [](Comparison c) { return c == Comparison::Less; });
}
Variant greaterOrEqual(const Variant& left, const Variant& right) {
    return booleanOf(reversed(compare(left, right)), [](Comparison c) { return c != Comparison::Greater; });
}

// Null never matches, not even another Null, because compare gives Comparison::Null for it. Arrays
// and mismatched types still raise, so a lookup can fail instead of just missing.
bool sameValue(const Variant& left, const Variant& right) {
    return compare(left, right) == Comparison::Equal;
}

Variant logicalAnd(const Variant& left, const Variant& right) {
    return logical(Logic::And, left, right);
}
Variant logicalOr(const Variant& left, const Variant& right) {
    return logical(Logic::Or, left, right);
}
Variant logicalXor(const Variant& left, const Variant& right) {
    return logical(Logic::Xor, left, right);
}
Variant logicalEqv(const Variant& left, const Variant& right) {
    return logical(Logic::Eqv, left, right);
}
Variant logicalImp(const Variant& left, const Variant& right) {
    return logical(Logic::Imp, left, right);
}

Variant logicalNot(const Variant& value) {
    if (value.isArray()) raise(err::TypeMismatch);
    // Must precede widthOf, which raises on Null.
    if (value.isNull()) return value;
    // The operand's own width decides the result: Not True is ~(-1) = 0, thus False, and Not 2.5
    // rounds to 2 and gives the Long -3.
    return ofWidth(~static_cast<std::int64_t>(value.toLong()), widthOf(value));
}

}  // namespace yeb
