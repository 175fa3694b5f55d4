#pragma once
// What the member tables of the object kinds share: the record an object reference points at, the members
// that bind one stored field of it, and the family of properties that doors, vehicles, turrets, dynamic
// objects, fields, zones and spawns have in common.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "script/members/member_call.h"
#include "script/runtime_records.h"

namespace yeb {

// The index an object reference holds in its list; the subscript fault outside the list. A retired slot
// (an object moved to another map or gone from the world) stays a valid index.
template <class Record>
Record& objectRecord(std::vector<Record>& list, const ScriptValue& object) {
    const std::int32_t index = object.value.toLong();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) raise(err::Subscript);
    return list[static_cast<std::size_t>(index)];
}

// Binds the field for the shared tail, with the bounds an assignment is clamped to.
void bindLong(MemberCall& call, std::int32_t& field, std::optional<double> minimum = {},
              std::optional<double> maximum = {});
void bindByte(MemberCall& call, std::uint8_t& field, std::optional<double> minimum = {},
              std::optional<double> maximum = {});
void bindSingle(MemberCall& call, float& field, std::optional<double> minimum = {}, std::optional<double> maximum = {});
void bindFlag(MemberCall& call, std::uint8_t& field);

// A text member: an assignment stores the value's text, a read gives the stored text.
void textMember(MemberCall& call, std::u16string& field);

// An assignment that is refused with the text as the error's description; a read goes on.
void refuseAssignment(const MemberCall& call, std::u16string_view text);

// Writes the bound field now, so that the caller can act on the new value; the tail is skipped.
void assignNow(MemberCall& call);

// The fields of one record that the shared property family reaches; a kind without a member leaves its
// field empty. Coordinates are floats on most kinds and whole pixels on turrets.
struct CommonFields {
    std::u16string* name = nullptr;
    std::int32_t* color = nullptr;
    std::int32_t* specular = nullptr;
    std::int32_t* shadowColor = nullptr;
    std::uint8_t* shadow = nullptr;
    std::uint8_t* face = nullptr;
    std::uint8_t* noDraw = nullptr;
    std::uint8_t* noRect = nullptr;
    std::uint8_t* canMove = nullptr;
    BoundField x;
    BoundField y;
    BoundField z;
};

// Serves a member of the family; false when the word is none the record has. An assignment to a coordinate
// is written at once and sets moved, so that the caller tells whoever keeps track of positions.
bool serveCommon(MemberCall& call, const CommonFields& fields, bool& moved);

// Sets x, y and z from arguments 0 to 2 as floats, one after another, in either mode.
void placeAt(const MemberCall& call, float& x, float& y, float& z);

}  // namespace yeb
