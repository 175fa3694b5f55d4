/*
 * Finds the words of a dotted name and the arguments of a call on demand, with bounds checks, and
 * compares dynamic values, arrays included.
 */
#include "members/member_call.h"

#include <algorithm>

#include "base/error.h"
#include "base/variant_ops.h"
#include "script/script_records.h"
#include "script/value_words.h"

namespace yeb {

std::u16string_view NameParts::operator[](std::size_t i) const {
    if (i >= count_) return {};
    std::size_t start = 0;
    for (; i > 0; --i) start = name_.find(u'.', start) + 1;
    // For "a.bc" and i = 1, start is 2; no further dot is found, so substr cuts the huge count to
    // the name's end.
    return name_.substr(start, name_.find(u'.', start) - start);
}

bool GivenValue::flag() const {
    return parseBoolean(value_.toText(), true) != 0;
}

GivenValue MemberCall::argument(std::size_t i) const {
    if (i >= arguments_.size()) raise(err::Subscript);
    return GivenValue(arguments_[i].value);
}

std::u16string_view MemberCall::part(std::size_t i) const {
    if (i >= parts.size()) raise(err::Subscript);
    return parts[i];
}

bool equalValues(const Variant& a, const Variant& b) {
    if (a.isArray() || b.isArray()) {
        if (!a.isArray() || !b.isArray() || a.upperBound() != b.upperBound()) return false;
        for (std::int32_t i = 0; i <= a.upperBound(); ++i) {
            // Recurses, since an element may itself be an array.
            if (!equalValues(a.element(i), b.element(i))) return false;
        }
        return true;
    }
    // Null equals only Null, settled here before sameValue could be given one.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.type() == VarType::Error || b.type() == VarType::Error) return sameVariant(a, b);
    return sameValue(a, b);
}

}  // namespace yeb
