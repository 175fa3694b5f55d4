// Dynamic objects: the shared properties, their turn and a placement of all three coordinates at once.
// They take no part in collisions, so their positions are not indexed.
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"

namespace yeb {
namespace {

void serveDynamicObject(MemberCall& call, const ObjectMember<DynamicObject>& member) {
    DynamicObject& object = member.record;
    if (member.word == u"Rotation") {
        bindSingle(call, object.rotation, Quantity::Angle);
    } else if (member.word == u"Position") {
        placeAt(call, object.x, object.y, object.z);
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput DynamicObjectInputs[] = {
    {u"Rotation", AssignedValue, Quantity::Angle},
    {u"Position", 0, Quantity::Coordinate},
    {u"Position", 1, Quantity::Coordinate},
    {u"Position", 2, Quantity::Coordinate},
};

}  // namespace

void registerDynamicObjectMembers(ScriptEngine& engine) {
    const WorldContext& world = engine.context().world;
    engine.members().addObjectTable(ScriptValueKind::dynamicObject, [&world](MemberCall& call) {
        serveObject(world, call, &Map::dynamicObjects,
                    [&call](const ObjectMember<DynamicObject>& member) { serveDynamicObject(call, member); });
    });
    engine.members().declareInputs(ScriptValueKind::dynamicObject, CoordinateInputs);
    engine.members().declareInputs(ScriptValueKind::dynamicObject, DynamicObjectInputs);
}

}  // namespace yeb
