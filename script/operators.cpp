// The operators of script lines. When both operands read as numbers the operator works on numbers (texts
// turned into 64-bit floats); otherwise "+" and "&" join texts, comparisons compare the trimmed, lower-cased
// texts, and every other operator refuses.
#include <cmath>

#include "base/error.h"
#include "base/text.h"
#include "base/variant_ops.h"
#include "script/evaluator.h"

namespace yeb {
namespace {

[[noreturn]] void unknownOperator() {
    raise(err::Custom, u"Internal stack error. Please report this problem, including the script itself.");
}

// A value the numeric operations take: numbers as they are, number texts as 64-bit floats. Empty passes the
// numeric test but no operation takes it.
Variant numericOperand(const Variant& operand, const char16_t* side) {
    if (operand.isString()) return Variant::fromDouble(operand.toDouble());
    if (operand.isEmpty()) {
        raise(err::Custom, std::u16string(u"Unsupported data-type on ") + side + u" side of operator.");
    }
    return operand;
}

Variant numericOperation(char16_t op, const Variant& left, const Variant& right) {
    switch (op) {
        case u'+': return add(left, right);
        case u'-': return subtract(left, right);
        case u'*': return multiply(left, right);
        case u'/': return divide(left, right);
        case u'\\': return intDivide(left, right);
        case u'^': return power(left, right);
        case u'&': return concat(left, right);
        case u'A': return logicalAnd(left, right);
        case u'O': return logicalOr(left, right);
        case u'X': return logicalXor(left, right);
        case u'E': return logicalEqv(left, right);
        case u'I': return logicalImp(left, right);
        case u'N': return logicalNot(right);
        case u'=': return equalTo(left, right);
        case u'<': return lessThan(left, right);
        case u'>': return greaterThan(left, right);
        case u'l': return lessOrEqual(left, right);
        case u'g': return greaterOrEqual(left, right);
        case u'u': return notEqualTo(left, right);
        default: unknownOperator();
    }
}

std::u16string comparableText(const Variant& value) { return toLower(trimSpaces(value.toText())); }

Variant textComparison(char16_t op, const Variant& left, const Variant& right) {
    const auto order = comparableText(left) <=> comparableText(right);
    switch (op) {
        case u'=': return Variant::fromBoolean(order == 0);
        case u'<': return Variant::fromBoolean(order < 0);
        case u'>': return Variant::fromBoolean(order > 0);
        case u'l': return Variant::fromBoolean(order <= 0);
        case u'g': return Variant::fromBoolean(order >= 0);
        default: return Variant::fromBoolean(order != 0);
    }
}

Variant textOperation(char16_t op, const Variant& left, const Variant& right) {
    switch (op) {
        case u'+':
        case u'&': return concat(left, right);
        case u'=':
        case u'<':
        case u'>':
        case u'l':
        case u'g':
        case u'u': return textComparison(op, left, right);
        case u'-':
        case u'*':
        case u'/':
        case u'\\':
        case u'^':
        case u'A':
        case u'O':
        case u'X':
        case u'E':
        case u'I':
        case u'N': raise(err::TypeMismatch);
        default: unknownOperator();
    }
}

}  // namespace

char16_t operatorCode(const Variant& tokenValue) {
    if (tokenValue.type() == VarType::Byte) return tokenValue.toByte();  // as the compiler writes them
    if (tokenValue.isEmpty() || !isNumberType(tokenValue.type())) return 0;
    const double code = tokenValue.toDouble();
    if (!(code >= 1 && code <= 0xFFFF) || code != std::floor(code)) return 0;
    return static_cast<char16_t>(code);
}

Variant applyOperator(char16_t op, const Variant& left, const Variant& right) {
    const bool isNot = op == u'N';
    if ((isNot || left.isNumeric()) && right.isNumeric()) {
        const Variant leftNumber = isNot ? Variant() : numericOperand(left, u"left");
        return numericOperation(op, leftNumber, numericOperand(right, u"right"));
    }
    return textOperation(op, left, right);
}

}  // namespace yeb
