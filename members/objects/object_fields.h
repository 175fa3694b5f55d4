#pragma once
// What the member tables of the object kinds share: the record an object reference points at, the members
// that bind one stored field of it, and the family of properties that doors, vehicles, turrets, dynamic
// objects, fields, zones and spawns have in common.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/error.h"
#include "game/map.h"
#include "game/name_index.h"
#include "members/member_call.h"
#include "members/numeric_inputs.h"
#include "script/runtime_records.h"
#include "world/world_context.h"

namespace yeb {

// The index an object reference holds in its list; the subscript fault outside the list. A retired slot
// (an object moved to another map or gone from the world) stays a valid index.
template <class Record>
Record& objectRecord(std::vector<Record>& list, const ScriptValue& object) {
    const std::int32_t index = object.value.toLong();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) raise(err::Subscript);
    return list[static_cast<std::size_t>(index)];
}

// Binds the field for the shared tail: a quantity of its kind, with the bounds an assignment is clamped to.
void bindLong(MemberCall& call, std::int32_t& field, Quantity kind, std::optional<double> minimum = {},
              std::optional<double> maximum = {});
void bindSingle(MemberCall& call, float& field, Quantity kind, std::optional<double> minimum = {},
                std::optional<double> maximum = {});
void bindByte(MemberCall& call, std::uint8_t& field, Quantity kind, std::optional<double> minimum = {},
              std::optional<double> maximum = {});
// A colour or a code: any 32-bit whole number.
void bindBits(MemberCall& call, std::int32_t& field);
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

// What an assignment through the family changed, so that the caller tells whoever keeps track of it.
struct CommonChange {
    // A coordinate assigned: its field and its new value, converted and within the world's bound, which the
    // caller stores once the object could stand there (storeCoordinate). Empty for none.
    BoundField coordinate;
    double to = 0.0;       // on a whole-pixel field, a whole number
    bool renamed = false;  // the name
    bool moved() const { return !std::holds_alternative<std::monostate>(coordinate); }
};

// The family's numeric inputs, declared by every kind whose record has coordinates.
inline constexpr NumericInput CoordinateInputs[] = {
    {u"X", AssignedValue, Quantity::Coordinate},
    {u"Y", AssignedValue, Quantity::Coordinate},
    {u"Z", AssignedValue, Quantity::Coordinate},
};

// Serves a member of the family; false when the word is none the record has.
bool serveCommon(MemberCall& call, const CommonFields& fields, CommonChange& changed);

// The fields of the family that a record has: every one of the twelve its record holds, but for the
// differences written here.
template <class Record>
CommonFields commonFieldsOf(Record& record) {
    CommonFields fields;
    // A spawn keeps its name for the resolvers only: it has no Name member.
    if constexpr (requires { record.name; } && !std::is_same_v<Record, Spawn>) fields.name = &record.name;
    if constexpr (requires { record.color; }) fields.color = &record.color;
    if constexpr (requires { record.specular; }) fields.specular = &record.specular;
    if constexpr (requires { record.shadowColor; }) fields.shadowColor = &record.shadowColor;
    if constexpr (requires { record.shadow; }) fields.shadow = &record.shadow;
    if constexpr (requires { record.face; }) fields.face = &record.face;
    if constexpr (requires { record.noDraw; }) fields.noDraw = &record.noDraw;
    if constexpr (requires { record.noRect; }) fields.noRect = &record.noRect;
    if constexpr (requires { record.canMove; }) fields.canMove = &record.canMove;
    if constexpr (requires { record.x; }) {
        fields.x = &record.x;
        fields.y = &record.y;
        fields.z = &record.z;
    }
    return fields;
}

void storeCoordinate(const CommonChange& changed);

// Refuses, before anything is stored, a coordinate at which the object's derived shape has no 32-bit edge: a
// turret's type rectangle about it (error 6). The other kinds' shapes stay within 32 bits at every position the
// world's bound lets through.
void checkPlacement(const WorldContext& world, const Turret& turret, const CommonChange& changed);
template <class Record>
void checkPlacement(const WorldContext&, const Record&, const CommonChange&) {}

// A script moved the object: the kinds the world keeps track of are told; the others need nothing.
void placedByScript(const WorldContext& world, std::int32_t map, Door& door, std::int32_t index);
void placedByScript(const WorldContext& world, std::int32_t map, Turret& turret, std::int32_t index);
void placedByScript(const WorldContext& world, std::int32_t map, Vehicle& vehicle, std::int32_t index);
template <class Record>
void placedByScript(const WorldContext&, std::int32_t, Record&, std::int32_t) {}

// What a kind's own members get: the record, its map and index, and the member's word.
template <class Record>
struct ObjectMember {
    Record& record;
    std::int32_t map;
    std::int32_t index;
    std::u16string_view word;
};

// The steps every kind of the family takes: find the record the reference names in the list of its map,
// serve a member of the family (telling the world when a coordinate moved and the map's index of names when
// the name changed), and otherwise hand the member to the kind's own. The library has refused an empty member
// name before any table runs.
template <class Record, class Own>
void serveObject(const WorldContext& world, MemberCall& call, std::vector<Record> Map::*list, Own own) {
    const std::int32_t map = call.object.owner.toLong();
    Record& record = objectRecord(world.state.maps[map].*list, call.object);
    const std::int32_t index = call.object.value.toLong();
    CommonChange changed;
    if (serveCommon(call, commonFieldsOf(record), changed)) {
        if (changed.moved()) {
            checkPlacement(world, record, changed);
            storeCoordinate(changed);
            placedByScript(world, map, record, index);
        }
        if (changed.renamed) noteNamed(world.state.maps[map], namedKind(record), index);
        return;
    }
    own(ObjectMember<Record>{record, map, index, call.parts.front()});
}

// A position along one axis that a script gives: a coordinate, converted, and refused beyond FarthestPosition.
float positionOf(GivenValue value);

// Sets x, y and z from arguments 0 to 2 as floats, in either mode, once all three are converted and checked.
void placeAt(const MemberCall& call, float& x, float& y, float& z);

// An assignment to a word the kind has no member for: refused, as a write that would store nothing must not
// pass for one that did. A read of such a word stays Empty.
void unknownMember(const MemberCall& call);

}  // namespace yeb
