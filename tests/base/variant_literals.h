#pragma once
// Short constructors and an outcome type for the tables of value-type tests.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "base/variant.h"

namespace yeb::test {

inline Variant E() {
    return Variant();
}
inline Variant N() {
    return Variant::makeNull();
}
inline Variant I(std::int16_t v) {
    return Variant::fromInteger(v);
}
inline Variant L(std::int32_t v) {
    return Variant::fromLong(v);
}
inline Variant S(float v) {
    return Variant::fromSingle(v);
}
inline Variant D(double v) {
    return Variant::fromDouble(v);
}
inline Variant C(std::int64_t scaled) {
    return Variant::fromCurrency(Currency{scaled});
}
inline Variant Dt(double days) {
    return Variant::fromDate(days);
}
inline Variant T(std::u16string text) {
    return Variant::fromString(std::move(text));
}
inline Variant B(bool v) {
    return Variant::fromBoolean(v);
}
inline Variant By(std::uint8_t v) {
    return Variant::fromByte(v);
}

// What an operation gives: a value of a type, or an error number.
struct Outcome {
    Outcome(Variant v) : value(std::move(v)) {}       // NOLINT: tables read better without wrapping
    Outcome(int errorNumber) : error(errorNumber) {}  // NOLINT
    Variant value;
    int error = 0;
};

inline Outcome fault(int number) {
    return Outcome(number);
}

inline std::string describe(const Variant& v) {
    std::string text = "type " + std::to_string(static_cast<int>(v.type()));
    if (v.isString()) return text + " \"" + toUtf8(v.stringValue()) + "\"";
    if (!v.isArray()) text += " bits " + std::to_string(v.scalarBits());
    return text;
}

inline std::string describe(const Outcome& o) {
    return o.error != 0 ? "error " + std::to_string(o.error) : describe(o.value);
}

// Runs action and compares its result with expected: same type and the same bits (the same text for strings),
// or the same error number.
inline ::testing::AssertionResult matches(const std::function<Variant()>& action, const Outcome& expected) {
    Outcome actual(0);
    try {
        actual = Outcome(action());
    } catch (const Error& e) {
        actual = Outcome(e.number());
    }
    const bool same =
        actual.error == expected.error &&
        (actual.error != 0 || (actual.value.type() == expected.value.type() &&
                               (actual.value.isString() ? actual.value.stringValue() == expected.value.stringValue()
                                                        : actual.value.scalarBits() == expected.value.scalarBits())));
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(actual) << ", expected " << describe(expected);
}

}  // namespace yeb::test
