// Math: arithmetic with a type check, rounding, trigonometry and random numbers. Geography: distances and
// directions between points. Both only read: an assignment to one of their members does nothing.
#include <cmath>
#include <string>

#include "base/error.h"
#include "base/variant_ops.h"
#include "base/variant_text.h"
#include "data/numeric.h"
#include "members/namespaces/namespaces.h"
#include "members/value_math.h"

namespace yeb {
namespace {

// Numbers, dates and Booleans as they are; a text by the number it starts with, read as every text is read as a
// number (0 when it starts with none, the type-mismatch fault for one too large for any number); anything else,
// Empty too, refused.
Variant arithmeticOperand(const Variant& value, const char16_t* side) {
    if (value.type() == VarType::String) {
        const LeadingNumber number = readLeadingNumber(value.stringValue());
        if (number.length == 0) return Variant::fromDouble(0.0);
        if (!number.value) raise(err::TypeMismatch);
        return Variant::fromDouble(*number.value);
    }
    if (value.type() == VarType::Empty || !isNumberType(value.type())) {
        raise(err::Custom, std::u16string(u"Unsupported data-type on ") + side + u" side of operator.");
    }
    return value;
}

using Operation = Variant (*)(const Variant&, const Variant&);

Operation twoOperandOperation(std::u16string_view word) {
    if (word == u"Add") return add;
    if (word == u"Subtract") return subtract;
    if (word == u"Multiply") return multiply;
    if (word == u"Divide") return divide;
    if (word == u"IntDivide") return intDivide;
    if (word == u"Modulus") return modulo;
    if (word == u"PowerOf") return power;
    return nullptr;
}

// Half to even at the given decimal, keeping the type of the value.
Variant roundTo(const Variant& value, std::int32_t decimals) {
    if (decimals < 0) raise(err::InvalidArgument);
    switch (value.type()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
        case VarType::Boolean:
            return value;
        case VarType::Currency: {
            if (decimals >= 4) return value;
            std::int64_t step = 1;
            for (std::int32_t d = decimals; d < 4; ++d) step *= 10;
            // In whole ten-thousandths: a sum near the ends has more digits than a 64-bit float keeps.
            const std::int64_t scaled = value.toCurrency().scaled;
            std::int64_t steps = scaled / step;
            const std::int64_t twiceLeft = 2 * (scaled % step);
            if (twiceLeft > step || twiceLeft < -step || ((twiceLeft == step || twiceLeft == -step) && steps % 2 != 0))
                steps += scaled < 0 ? -1 : 1;
            // A purse filled to its last cent rounds up past what 64 bits hold.
            return Variant::fromCurrency(checkedCurrency(static_cast<__int128>(steps) * step));
        }
        default: {
            const double x = value.toDouble();
            if (decimals > 22) return value.type() == VarType::Single ? value : Variant::fromDouble(x);
            const double scale = std::pow(10.0, decimals);
            // A value too large to scale has no digit after its point: it is its own rounding.
            const double scaled = x * scale;
            const double rounded = std::isfinite(scaled) ? std::nearbyint(scaled) / scale : x;
            return value.type() == VarType::Single ? Variant::fromSingle(static_cast<float>(rounded))
                                                   : Variant::fromDouble(rounded);
        }
    }
}

// A member's result is a number as an operator's is: one that is not finite is the overflow fault.
void checkFinite(const Variant& result) {
    const VarType type = result.type();
    if ((type == VarType::Single || type == VarType::Double || type == VarType::Date) &&
        !std::isfinite(result.toDouble())) {
        raise(err::Overflow);
    }
}

void runMath(MemberCall& call, ScriptServices& services) {
    const std::u16string_view word = call.part(1);
    if (const Operation operation = twoOperandOperation(word)) {
        const Variant a = arithmeticOperand(call.argument(0).operand(), u"left");
        const Variant b = arithmeticOperand(call.argument(1).operand(), u"right");
        call.pending = operation(a, b);
    } else if (word == u"Sqr") {
        const double x = call.argument(0).operand().toDouble();
        if (x < 0.0) raise(err::InvalidArgument);
        call.pending = Variant::fromDouble(std::sqrt(x));
    } else if (word == u"Abs") {
        call.pending = absValue(call.argument(0).operand());
    } else if (word == u"Int") {
        call.pending = intPart(call.argument(0).operand());
    } else if (word == u"IntUp") {
        call.pending = Variant::fromLong(ceilingInt(call.argument(0).operand().toDouble()));
    } else if (word == u"Round") {
        call.pending = call.argumentCount() < 2
                           ? Variant::fromLong(call.argument(0).operand().toLong())
                           : roundTo(call.argument(0).operand(), call.argument(1).operand().toLong());
    } else if (word == u"Random") {
        const float r = services.randomDraw();  // drawn before the arguments are read
        call.pending = randomBetween(call.argument(0).operand(), call.argument(1).operand(), r);
    } else if (word == u"DeviateP") {
        const float r = services.randomDraw();
        const Variant d = Variant::fromDouble(2.0 * static_cast<double>(r) - 1.0);
        const Variant& base = call.argument(0).operand();
        call.pending =
            add(base, multiply(base, multiply(d, divide(call.argument(1).operand(), Variant::fromLong(100)))));
    } else if (word == u"Cos") {
        call.pending = Variant::fromDouble(std::cos(call.argument(0).operand().toDouble()));
    } else if (word == u"Sin") {
        call.pending = Variant::fromDouble(std::sin(call.argument(0).operand().toDouble()));
    } else if (word == u"Tan") {
        call.pending = Variant::fromDouble(std::tan(call.argument(0).operand().toDouble()));
    }
    checkFinite(call.pending);
}

void runGeography(MemberCall& call) {
    const std::u16string_view word = call.part(1);
    if (word == u"Distance") {
        const Variant two = Variant::fromLong(2);
        Variant sum = Variant::fromDouble(0.0);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            sum = add(sum, power(subtract(call.argument(axis).operand(), call.argument(axis + 3).operand()), two));
        }
        call.pending = Variant::fromDouble(std::sqrt(sum.toDouble()));
    } else if (word == u"Direction") {
        call.pending =
            Variant::fromSingle(angleBetween(call.argument(0).operand().toLong(), call.argument(1).operand().toLong(),
                                             call.argument(2).operand().toLong(), call.argument(3).operand().toLong()));
    }
    checkFinite(call.pending);
}

}  // namespace

void registerMathNamespaces(ScriptEngine& engine) {
    ScriptServices& services = engine.context().services;
    engine.members().addNamespace(u"Math", [&services](MemberCall& call) {
        if (!call.assign) runMath(call, services);
    });
    engine.members().addNamespace(u"Geography", [](MemberCall& call) {
        if (!call.assign) runGeography(call);
    });
}

}  // namespace yeb
