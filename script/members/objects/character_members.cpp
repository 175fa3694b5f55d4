// The table of one character and of character lists: the member library runs it once per listed character,
// joining the values read. A "relate" with no related character (index -2) reads 0 and ignores assignments.
#include <string>
#include <unordered_map>

#include "base/text.h"
#include "script/members/objects/character_call.h"
#include "script/members/objects/object_fields.h"
#include "script/members/objects/object_members.h"

namespace yeb {
namespace {

constexpr std::int32_t NoRelatedCharacter = -2;

using MemberIndex = std::unordered_map<std::u16string_view, CharacterMember, ShortTextHash>;

MemberIndex indexMembers() {
    MemberIndex members;
    for (const auto& table : {placementMembers(), inventoryMembers(), movementMembers()}) {
        for (const CharacterMemberEntry& entry : table) members.emplace(entry.word, entry.serve);
    }
    return members;
}

}  // namespace

Character& CharacterCall::record() const {
    return objectRecord(context.state.maps[map].characters, call.object);
}

void registerCharacterMembers(ScriptEngine& engine) {
    const ScriptContext& context = engine.context();
    engine.members().addObjectTable(
        ScriptValueKind::character, [&engine, &context, members = indexMembers()](MemberCall& call) {
            const std::int32_t index = call.object.value.toLong();
            if (index == NoRelatedCharacter) {
                if (!call.assign) call.pending = Variant::fromLong(0);
                return;
            }
            const auto member = members.find(call.parts.front());
            if (member == members.end()) return;
            CharacterCall character{engine, context, call, call.object.owner.toLong(), index};
            character.record();  // an index outside the map's list is the subscript fault
            member->second(character);
        });
}

}  // namespace yeb
