// The operators of script lines. When both operands read as numbers the operator works on numbers (texts
// turned into 64-bit floats); otherwise "+" and "&" join texts, comparisons compare the trimmed, lower-cased
// texts, and every other operator refuses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "base/error.h"
#include "base/text.h"
#include "base/variant_ops.h"
#include "script/evaluator.h"

namespace yeb {
namespace {

// A value the numeric operations take: numbers as they are, number texts as 64-bit floats (made in converted).
// Empty passes the numeric test but no operation takes it.
const Variant& numericOperand(const Variant& operand, const char16_t* side, Variant& converted) {
    if (operand.isString()) {
        converted = Variant::fromDouble(operand.toDouble());
        return converted;
    }
    if (operand.isEmpty()) {
        raise(err::Custom, std::u16string(u"Unsupported data-type on ") + side + u" side of operator.");
    }
    return operand;
}

Variant notOfRight(const Variant&, const Variant& right) {
    return logicalNot(right);
}

// What an operator does when an operand does not read as a number.
enum class OnText { join, compareTexts, refuse };

struct Operator {
    char16_t code;
    Variant (*onNumbers)(const Variant& left, const Variant& right);
    OnText onText;
};

constexpr Operator Operators[] = {
    {u'+', add, OnText::join},
    {u'-', subtract, OnText::refuse},
    {u'*', multiply, OnText::refuse},
    {u'/', divide, OnText::refuse},
    {u'\\', intDivide, OnText::refuse},
    {u'^', power, OnText::refuse},
    {u'&', concat, OnText::join},
    {u'=', equalTo, OnText::compareTexts},
    {u'<', lessThan, OnText::compareTexts},
    {u'>', greaterThan, OnText::compareTexts},
    {u'l', lessOrEqual, OnText::compareTexts},
    {u'g', greaterOrEqual, OnText::compareTexts},
    {u'u', notEqualTo, OnText::compareTexts},
    {u'A', logicalAnd, OnText::refuse},
    {u'O', logicalOr, OnText::refuse},
    {u'X', logicalXor, OnText::refuse},
    {u'E', logicalEqv, OnText::refuse},
    {u'I', logicalImp, OnText::refuse},
    {u'N', notOfRight, OnText::refuse},
};

// The table by code, for the codes below 128 (every operator's).
struct OperatorIndex {
    std::int8_t entry[128];

    constexpr OperatorIndex() : entry{} {
        for (std::int8_t& e : entry) e = -1;
        for (std::size_t i = 0; i < std::size(Operators); ++i) entry[Operators[i].code] = static_cast<std::int8_t>(i);
    }
};
constexpr OperatorIndex OperatorsByCode;

const Operator& operatorOf(char16_t code) {
    if (code < std::size(OperatorsByCode.entry) && OperatorsByCode.entry[code] >= 0) {
        return Operators[static_cast<std::size_t>(OperatorsByCode.entry[code])];
    }
    raise(err::Custom, u"Internal stack error. Please report this problem, including the script itself.");
}

// Texts compare trimmed and lower-cased, by character codes.
Variant comparableText(const Variant& value) {
    return Variant::fromString(toLower(trimSpaces(value.toText())));
}

}  // namespace

char16_t operatorCode(const Variant& tokenValue) {
    // As the compiler writes them; a Byte's bits are its value.
    if (tokenValue.type() == VarType::Byte) return static_cast<char16_t>(tokenValue.scalarBits());
    if (tokenValue.isEmpty() || !isNumberType(tokenValue.type())) return 0;
    const double code = tokenValue.toDouble();
    if (!(code >= 1 && code <= 0xFFFF) || code != std::floor(code)) return 0;
    return static_cast<char16_t>(code);
}

bool isOperator(char16_t code) {
    return code < std::size(OperatorsByCode.entry) && OperatorsByCode.entry[code] >= 0;
}

NumberOperation numberOperation(char16_t code) {
    return operatorOf(code).onNumbers;
}

Variant applyOperator(char16_t code, const Variant& left, const Variant& right) {
    const bool isNot = code == u'N';
    // Numbers on both sides, the common case: nothing to convert, nothing to refuse.
    if (isPlainNumber(right.type()) && (isNot || isPlainNumber(left.type()))) {
        static const Variant noLeft;
        return operatorOf(code).onNumbers(isNot ? noLeft : left, right);
    }
    if ((isNot || left.isNumeric()) && right.isNumeric()) {
        Variant leftConverted;
        Variant rightConverted;
        const Variant& leftNumber = isNot ? leftConverted : numericOperand(left, u"left", leftConverted);
        const Variant& rightNumber = numericOperand(right, u"right", rightConverted);
        return operatorOf(code).onNumbers(leftNumber, rightNumber);
    }
    const Operator& op = operatorOf(code);
    switch (op.onText) {
        case OnText::join:
            return concat(left, right);
        case OnText::compareTexts:
            return op.onNumbers(comparableText(left), comparableText(right));
        case OnText::refuse:
            break;
    }
    raise(err::TypeMismatch);
}

}  // namespace yeb
