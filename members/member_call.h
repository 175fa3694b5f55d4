#pragma once
// One call of the member library as a member sees it: the split name, the cleaned arguments, the mode, and
// what the member leaves for the shared tail (a pending value or one typed field of a game record).
//
// A call views what its caller gave (the name, the object, the arguments and the value to assign) instead of
// copying it: every line of a script makes several calls, and a copy of each was most of their cost. The caller
// keeps them alive and unchanged until the call returns; a member never writes them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "base/variant.h"
#include "script/runtime_records.h"

namespace yeb {

// One field of a game record that the shared tail reads or assigns, with the bounds an assignment is
// clamped to. A flag byte holds 1 or 0 and is not clamped; neither is currency.
struct FlagByte {
    std::uint8_t* field;
};
struct ByteField {
    std::uint8_t* field;
};
using BoundField = std::variant<std::monostate, std::int32_t*, ByteField, float*, FlagByte, Currency*>;

struct FieldBinding {
    BoundField field;
    std::optional<double> minimum;  // none: no lower clamp
    std::optional<double> maximum;
};

// A member's name split at every ".", read in place: the first word is found when the name is split, the
// others (rarely asked for) when they are asked for. None for an empty name.
class NameParts {
  public:
    NameParts() = default;
    // Inline: every call splits its name, one or two words of a few characters.
    explicit NameParts(std::u16string_view name) : name_(name) {
        const std::size_t size = name.size();
        if (size == 0) return;
        std::size_t i = 0;
        while (i < size && name[i] != u'.') ++i;
        first_ = std::u16string_view(name.data(), i);
        count_ = 1;
        for (; i < size; ++i) count_ += name[i] == u'.' ? 1 : 0;
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::u16string_view front() const { return first_; }
    // Word i; an empty text for i at or past size().
    std::u16string_view operator[](std::size_t i) const;

  private:
    std::u16string_view name_;
    std::u16string_view first_;
    std::size_t count_ = 0;
};

struct MemberCall {
    std::u16string_view name;                // dots included
    const NameParts& parts;                  // never empty for an object
    const ScriptValue& object;               // kind value for a global name
    std::span<const ScriptValue> arguments;  // separators removed
    bool assign = false;
    const Variant& value;  // the value to assign
    // The call's result, made where its caller takes it: the caller's, empty when the call begins.
    ScriptValue& result;

    Variant pending{};       // what the member read or computed
    FieldBinding binding{};  // at most one field
    bool finished = false;   // the member gave its whole result itself: no tail

    // Argument i's value; a missing one is the subscript fault.
    const Variant& argument(std::size_t i) const;
    // nameParts(i); a missing one is the subscript fault.
    std::u16string_view part(std::size_t i) const;
    // Ends the call with result as it stands, the shared tail skipped.
    void finish(ScriptValue&& value) {
        result = std::move(value);
        finished = true;
    }
    void finish(const ScriptValue& value) {
        result = value;
        finished = true;
    }
};

// Element-wise equality of dynamic values: arrays are equal when their bounds and elements are.
bool equalValues(const Variant& a, const Variant& b);

}  // namespace yeb
