/*
 * Splits a dotted member name into its words, gives range-checked access to a call's arguments and
 * name words, stores a call's result, and compares two variants, going into arrays.
 */
#include "script/members/member_call.h"

#include <algorithm>

#include "base/error.h"
#include "base/variant_ops.h"
#include "script/script_records.h"

namespace yeb {

NameParts::NameParts(std::u16string_view name) {
    if (name.empty()) return;
    // Most names are one word ("Char", "X"): found by one search for a dot.
    if (std::find(name.begin(), name.end(), u'.') == name.end()) {
        held_[0] = name;
        count_ = 1;
        return;
    }
    std::size_t start = 0;
    // The index runs one past the last character so that the end closes the final word: "A..B"
    // gives "A", an empty word and "B".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != u'.') continue;
        const std::u16string_view word(name.data() + start, i - start);
        // The first Held words go to held_ and later ones to more_, while count_ counts both.
        if (count_ < Held) {
            held_[count_] = word;
        } else {
            more_.push_back(word);
        }
        ++count_;
        start = i + 1;
    }
}

const Variant& MemberCall::argument(std::size_t i) const {
    if (i >= arguments.size()) raise(err::Subscript);
    return arguments[i].value;
}

std::u16string_view MemberCall::part(std::size_t i) const {
    if (i >= parts.size()) raise(err::Subscript);
    return parts[i];
}

void MemberCall::finish(ScriptValue value) {
    result = std::move(value);
    finished = true;
}

bool equalValues(const Variant& a, const Variant& b) {
    // Arrays are equal only to arrays of the same upper bound whose elements match pairwise,
    // nested arrays included.
    if (a.isArray() || b.isArray()) {
        if (!a.isArray() || !b.isArray() || a.upperBound() != b.upperBound()) return false;
        for (std::int32_t i = 0; i <= a.upperBound(); ++i) {
            if (!equalValues(a.element(i), b.element(i))) return false;
        }
        return true;
    }
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.type() == VarType::Error || b.type() == VarType::Error) return sameVariant(a, b);
    return sameValue(a, b);
}

}  // namespace yeb
