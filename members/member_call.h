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
#include "data/quantities.h"
#include "members/numeric_inputs.h"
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

// What an assignment to a bound field reads the value as: a quantity of its kind, checked before it is
// stored, or (none) a flag, a colour or a code, which the field's own conversion refuses past its range.
struct FieldBinding {
    BoundField field;
    std::optional<Quantity> kind;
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

// One value a script gives a member (an argument, or the value an assignment gives), as the member may read it:
// a number only as a number of its kind, which refuses what the kind cannot hold (the overflow fault) before the
// member stores or passes on anything; so a member that reads a number without saying its kind does not compile.
class GivenValue {
  public:
    explicit GivenValue(const Variant& value) : value_(value) {}
    // The value, refused (see checkQuantity) when it reads as a number outside the kind's range; the member
    // converts it as its field needs.
    const Variant& number(Quantity kind) const {
        checkQuantity(kind, value_);
        return value_;
    }
    std::u16string text() const { return value_.toText(); }
    // A yes or no word (parseBoolean, an unknown word refused).
    bool flag() const;
    // A colour, a set of bits or a code that a few values are compared with: any 32-bit whole number, the
    // overflow fault past them.
    std::int32_t bits() const { return value_.toLong(); }
    // A number of the script's own arithmetic (the math and geography words, a random draw's bounds), which the
    // member computes with and gives back, as the operators read it; no record of the world stores it.
    const Variant& operand() const { return value_; }
    // The value whole, for a member that keeps it or hands it on as it is (a value stored or given back, an
    // operand of the script's own arithmetic, a name or an index a resolver checks): never read as a number
    // of the world through this.
    const Variant& passOn() const { return value_; }

  private:
    const Variant& value_;
};

class MemberCall {
  public:
    MemberCall(std::u16string_view name, const NameParts& parts, const ScriptValue& object,
               std::span<const ScriptValue> arguments, bool assign, const Variant& value, ScriptValue& result)
        : name(name),
          parts(parts),
          object(object),
          assign(assign),
          result(result),
          arguments_(arguments),
          value_(value) {}

    std::u16string_view name;   // dots included
    const NameParts& parts;     // never empty for an object
    const ScriptValue& object;  // kind value for a global name
    bool assign = false;
    // The call's result, made where its caller takes it: the caller's, empty when the call begins.
    ScriptValue& result;

    Variant pending{};       // what the member read or computed
    FieldBinding binding{};  // at most one field
    bool finished = false;   // the member gave its whole result itself: no tail

    // Argument i (separators removed); a missing one is the subscript fault.
    GivenValue argument(std::size_t i) const;
    std::size_t argumentCount() const { return arguments_.size(); }
    // The arguments whole, for a resolver that reads them as names of objects (see GivenValue::passOn).
    std::span<const ScriptValue> passOnArguments() const { return arguments_; }
    // The value an assignment gives.
    GivenValue assigned() const { return GivenValue(value_); }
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

  private:
    // The library's own: the interpolations keep the arguments, and the shared tail assigns the bound field.
    friend class MemberLibrary;
    friend void finishMember(MemberCall& call);
    std::span<const ScriptValue> arguments_;
    const Variant& value_;
};

// Element-wise equality of dynamic values: arrays are equal when their bounds and elements are.
bool equalValues(const Variant& a, const Variant& b);

}  // namespace yeb
