// Interface fields: the shared properties, the two colours the field's kind draws with, and the value it
// shows, kept as given (a number stays a number, a picture reference stays an array).
#include "script/members/objects/object_fields.h"
#include "script/members/objects/object_members.h"

namespace yeb {
namespace {

void serveField(GameState& state, MemberCall& call) {
    Field& field = objectRecord(state.maps[call.object.owner.toLong()].fields, call.object);
    const CommonFields fields{&field.name,   nullptr, nullptr, &field.shadowColor, &field.shadow, &field.face,
                              &field.noDraw, nullptr, nullptr, &field.x,           &field.y,      &field.z};
    bool moved = false;
    if (serveCommon(call, fields, moved)) return;
    const std::u16string_view word = call.parts.front();
    if (word == u"Color1") {
        bindLong(call, field.color1);
    } else if (word == u"Color2") {
        bindLong(call, field.color2);
    } else if (word == u"Value") {
        if (call.assign) {
            field.value = call.value;
        } else {
            call.pending = field.value;
        }
    } else if (word == u"Position") {
        placeAt(call, field.x, field.y, field.z);
    }
}

}  // namespace

void registerFieldMembers(ScriptEngine& engine) {
    GameState& state = engine.context().state;
    engine.members().addObjectTable(ScriptValueKind::field, [&state](MemberCall& call) { serveField(state, call); });
}

}  // namespace yeb
