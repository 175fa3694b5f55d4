/*
 * Serves the properties that several object kinds share and gives their member tables helpers that
 * bind one stored field. A bind helper writes nothing itself: it notes the field, its quantity and
 * its bounds in the call, and finishMember works from that binding. serveCommon picks the field by
 * the member's word. An assigned coordinate is only converted there and reported in CommonChange,
 * so that serveObject can run checkPlacement, storeCoordinate and placedByScript in that order,
 * and a refused position leaves the record as it was.
 */
#include "members/objects/object_fields.h"

#include "members/member_library.h"
#include "world/placement.h"
#include "world/spatial_index.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

// The pointer or wrapper type given here selects the alternative of BoundField, so later steps
// learn from the variant how the field is stored and need no separate type tag.
void bindField(MemberCall& call, BoundField field, std::optional<Quantity> kind, std::optional<double> minimum,
               std::optional<double> maximum) {
    call.binding = {field, kind, minimum, maximum};
}

}  // namespace

void bindLong(MemberCall& call, std::int32_t& field, Quantity kind, std::optional<double> minimum,
              std::optional<double> maximum) {
    bindField(call, &field, kind, minimum, maximum);
}

void bindByte(MemberCall& call, std::uint8_t& field, Quantity kind, std::optional<double> minimum,
              std::optional<double> maximum) {
    // ByteField and FlagByte both wrap a pointer to the same byte type; the wrapper is what tells
    // a number from a flag.
    bindField(call, ByteField{&field}, kind, minimum, maximum);
}

void bindSingle(MemberCall& call, float& field, Quantity kind, std::optional<double> minimum,
                std::optional<double> maximum) {
    bindField(call, &field, kind, minimum, maximum);
}

void bindBits(MemberCall& call, std::int32_t& field) {
    bindField(call, &field, std::nullopt, std::nullopt, std::nullopt);
}

void bindFlag(MemberCall& call, std::uint8_t& field) {
    bindField(call, FlagByte{&field}, std::nullopt, std::nullopt, std::nullopt);
}

// Takes effect at once instead of through a binding, which lets serveCommon report a rename as
// soon as this returns.
void textMember(MemberCall& call, std::u16string& field) {
    if (call.assign) {
        field = call.assigned().text();
    } else {
        call.pending = Variant::fromString(field);
    }
}

void refuseAssignment(const MemberCall& call, std::u16string_view text) {
    if (call.assign) raise(err::Custom, std::u16string(text));
}

void assignNow(MemberCall& call) {
    // The flag is set after the write, so that the shared tail does not carry out the same
    // assignment again.
    finishMember(call);
    call.finished = true;
}

// For a Door, overload resolution prefers this function to the empty template in the header, so
// serveObject reaches it through the record's type alone. The index identifies the door, so the
// record goes unused.
void placedByScript(const WorldContext& world, std::int32_t map, Door&, std::int32_t index) {
    objectPlaced(world, map, IndexedKind::Door, index);
}

void placedByScript(const WorldContext& world, std::int32_t map, Turret&, std::int32_t index) {
    objectPlaced(world, map, IndexedKind::Turret, index);
}

void placedByScript(const WorldContext& world, std::int32_t map, Vehicle& vehicle, std::int32_t index) {
    // The next frame tests the vehicle against the zones as if it had driven there.
    vehicle.movedByScript |= 1;
    notePlaced(world, map, IndexedKind::Vehicle, index);
}

// False hands the word to the kind's own table, both for a word outside the family and for a
// family word whose field the record lacks.
bool serveCommon(MemberCall& call, const CommonFields& fields, CommonChange& changed) {
    const std::u16string_view word = call.parts.front();
    struct Flag {
        std::u16string_view word;
        std::uint8_t* field;
    };
    for (const Flag& flag : {Flag{u"Shadow", fields.shadow}, Flag{u"Face", fields.face}, Flag{u"NoDraw", fields.noDraw},
                             Flag{u"NoRect", fields.noRect}, Flag{u"CanMove", fields.canMove}}) {
        if (word != flag.word) continue;
        if (!flag.field) return false;
        bindFlag(call, *flag.field);
        return true;
    }
    struct Colour {
        std::u16string_view word;
        std::int32_t* field;
    };
    for (const Colour& colour : {Colour{u"Color", fields.color}, Colour{u"Specular", fields.specular},
                                 Colour{u"ShadowColor", fields.shadowColor}}) {
        if (word != colour.word) continue;
        if (!colour.field) return false;
        bindBits(call, *colour.field);
        return true;
    }
    if (word == u"Name") {
        if (!fields.name) return false;
        textMember(call, *fields.name);
        // An assignment counts as a rename even when the new text equals the old one.
        changed.renamed = call.assign;
        return true;
    }
    const BoundField* coordinate = word == u"X"   ? &fields.x
                                   : word == u"Y" ? &fields.y
                                   : word == u"Z" ? &fields.z
                                                  : nullptr;
    if (!coordinate || std::holds_alternative<std::monostate>(*coordinate)) return false;
    if (!call.assign) {
        // A read: an assignment takes the checked way below, so nothing is written through this binding.
        call.binding.field = *coordinate;
        return true;
    }
    // Whole pixels on turrets, floats elsewhere.
    changed.to = std::holds_alternative<std::int32_t*>(*coordinate)
                     ? static_cast<double>(checkedPosition(call.assigned().number(Quantity::Coordinate).toLong()))
                     : static_cast<double>(positionOf(call.assigned()));
    // Reported but not yet stored: the call is marked finished here, and serveObject writes the
    // value once checkPlacement has let it through.
    changed.coordinate = *coordinate;
    call.finished = true;
    return true;
}

// Casting back loses nothing, since a double holds every 32-bit whole number and every float
// exactly. An empty coordinate leaves everything untouched.
void storeCoordinate(const CommonChange& changed) {
    if (std::int32_t* const* whole = std::get_if<std::int32_t*>(&changed.coordinate)) {
        **whole = static_cast<std::int32_t>(changed.to);
    } else if (float* const* position = std::get_if<float*>(&changed.coordinate)) {
        **position = static_cast<float>(changed.to);
    }
}

// Finds the changed axis by comparing field addresses. With a turret at 100, 50 and 80 assigned to
// Y, the rectangle is tried at 100, 80. An assigned Z matches neither address, so the present x
// and y are tried. A turret with a negative type has no rectangle to test.
void checkPlacement(const WorldContext& world, const Turret& turret, const CommonChange& changed) {
    const std::int32_t* const* whole = std::get_if<std::int32_t*>(&changed.coordinate);
    if (whole == nullptr) return;
    const auto to = static_cast<std::int32_t>(changed.to);
    const std::int32_t x = *whole == &turret.x ? to : turret.x;
    const std::int32_t y = *whole == &turret.y ? to : turret.y;
    if (turret.turretType >= 0 && !turretRect(world, turret, x, y)) raise(err::Overflow);
}

float positionOf(GivenValue value) {
    // The bound is checked after the conversion to float, so the value tested is the one that gets
    // stored.
    return checkedPosition(value.number(Quantity::Coordinate).toSingle());
}

void placeAt(const MemberCall& call, float& x, float& y, float& z) {
    const float newX = positionOf(call.argument(0));
    const float newY = positionOf(call.argument(1));
    const float newZ = positionOf(call.argument(2));
    x = newX;
    y = newY;
    z = newZ;
}

void unknownMember(const MemberCall& call) {
    if (call.assign) raise(err::Custom, u"Member \"" + std::u16string(call.parts.front()) + u"\" does not exist.");
}

}  // namespace yeb
