// Doors: the shared properties, the opening set at once or as a target the door swings to by itself, the
// style of opening and the column of its picture. A new opening or style renews the collision rectangle.
#include <algorithm>

#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "script/value_words.h"
#include "world/doors.h"
#include "world/placement.h"

namespace yeb {
namespace {

constexpr double LastTileColumn = 7;

float heldOpening(const Door& door, float opening) {
    const OpeningRange range = openingRange(door.openStyle);
    return std::clamp(opening, range.lowest, range.highest);
}

void serveDoor(const WorldContext& world, MemberCall& call, const ObjectMember<Door>& member) {
    const std::int32_t map = member.map;
    Door& door = member.record;
    const std::int32_t index = member.index;
    const std::u16string_view word = member.word;
    if (word == u"OpenAmount") {
        if (!call.assign) {
            call.pending = Variant::fromSingle(door.openAmount);
            return;
        }
        door.openAmount = heldOpening(door, call.assigned().number(Quantity::Amount).toSingle());
        objectPlaced(world, map, IndexedKind::Door, index);
    } else if (word == u"OpenFuture") {
        const OpeningRange range = openingRange(door.openStyle);
        bindSingle(call, door.openFuture, Quantity::Amount, range.lowest, range.highest);
    } else if (word == u"OpenStyle") {
        if (!call.assign) {
            call.pending = Variant::fromByte(door.openStyle);
            return;
        }
        door.openStyle = static_cast<std::uint8_t>(parseDoorOpenStyle(call.assigned().text(), true));
        if (door.openStyle == 0) {
            door.openAmount = 0;
            door.openFuture = 0;
        }
        // A door that now opens one way only keeps no opening the other way.
        door.openAmount = heldOpening(door, door.openAmount);
        door.openFuture = heldOpening(door, door.openFuture);
        objectPlaced(world, map, IndexedKind::Door, index);
    } else if (word == u"TileX") {
        bindByte(call, door.tileX, Quantity::Count, 0, LastTileColumn);
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput DoorInputs[] = {
    {u"OpenAmount", AssignedValue, Quantity::Amount},
    {u"OpenFuture", AssignedValue, Quantity::Amount},
    {u"TileX", AssignedValue, Quantity::Count},
};

}  // namespace

void registerDoorMembers(ScriptEngine& engine) {
    const WorldContext& world = engine.context().world;
    engine.members().addObjectTable(ScriptValueKind::door, [&world](MemberCall& call) {
        serveObject(world, call, &Map::doors,
                    [&](const ObjectMember<Door>& member) { serveDoor(world, call, member); });
    });
    engine.members().declareInputs(ScriptValueKind::door, CoordinateInputs);
    engine.members().declareInputs(ScriptValueKind::door, DoorInputs);
}

}  // namespace yeb
