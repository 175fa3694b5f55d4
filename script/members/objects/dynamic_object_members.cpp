// Dynamic objects: the shared properties, their turn and a placement of all three coordinates at once.
// They take no part in collisions, so their positions are not indexed.
#include "script/members/objects/object_fields.h"
#include "script/members/objects/object_members.h"

namespace yeb {
namespace {

void serveDynamicObject(GameState& state, MemberCall& call) {
    DynamicObject& object = objectRecord(state.maps[call.object.owner.toLong()].dynamicObjects, call.object);
    const CommonFields fields{&object.name,   &object.color, &object.specular, &object.shadowColor,
                              &object.shadow, &object.face,  &object.noDraw,   &object.noRect,
                              nullptr,        &object.x,     &object.y,        &object.z};
    bool moved = false;
    if (serveCommon(call, fields, moved)) return;
    const std::u16string_view word = call.parts.front();
    if (word == u"Rotation") {
        bindSingle(call, object.rotation);
    } else if (word == u"Position") {
        placeAt(call, object.x, object.y, object.z);
    }
}

}  // namespace

void registerDynamicObjectMembers(ScriptEngine& engine) {
    GameState& state = engine.context().state;
    engine.members().addObjectTable(ScriptValueKind::dynamicObject,
                                    [&state](MemberCall& call) { serveDynamicObject(state, call); });
}

}  // namespace yeb
