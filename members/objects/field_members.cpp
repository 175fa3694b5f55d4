// Interface fields: the shared properties, the two colours the field's kind draws with, and the value it
// shows, kept as given (a number stays a number, a picture reference stays an array).
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"

namespace yeb {
namespace {

void serveField(MemberCall& call, const ObjectMember<Field>& member) {
    Field& field = member.record;
    const std::u16string_view word = member.word;
    if (word == u"Color1") {
        bindBits(call, field.color1);
    } else if (word == u"Color2") {
        bindBits(call, field.color2);
    } else if (word == u"Value") {
        if (call.assign) {
            field.value = call.assigned().passOn();
        } else {
            call.pending = field.value;
        }
    } else if (word == u"Position") {
        placeAt(call, field.x, field.y, field.z);
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput FieldInputs[] = {
    {u"Position", 0, Quantity::Coordinate},
    {u"Position", 1, Quantity::Coordinate},
    {u"Position", 2, Quantity::Coordinate},
};

}  // namespace

void registerFieldMembers(ScriptEngine& engine) {
    const WorldContext& world = engine.context().world;
    engine.members().addObjectTable(ScriptValueKind::field, [&world](MemberCall& call) {
        serveObject(world, call, &Map::fields,
                    [&call](const ObjectMember<Field>& member) { serveField(call, member); });
    });
    engine.members().declareInputs(ScriptValueKind::field, CoordinateInputs);
    engine.members().declareInputs(ScriptValueKind::field, FieldInputs);
}

}  // namespace yeb
