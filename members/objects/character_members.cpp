// The table of one character and of character lists: the member library runs it once per listed character,
// joining the values read. A "relate" with no related character (index -2) reads 0 and ignores assignments.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/text.h"
#include "members/objects/character_call.h"
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"

namespace yeb {
namespace {

using MemberIndex = std::unordered_map<std::u16string_view, const CharacterMemberEntry*, ShortTextHash>;

MemberIndex indexMembers() {
    MemberIndex members;
    for (const auto& table : {placementMembers(), inventoryMembers(), movementMembers()}) {
        for (const CharacterMemberEntry& entry : table) members.emplace(entry.word, &entry);
    }
    return members;
}

// The members found last: a script's lines ask for the same few members again and again, and a word
// compared with a few others costs less than its hash. The words are the table's own, not the caller's.
class RecentMembers {
  public:
    CharacterMember find(std::u16string_view word) const {
        for (const Entry& entry : entries_) {
            if (entry.member != nullptr && sameShortText(entry.word, word)) return entry.member;
        }
        return nullptr;
    }
    void keep(std::u16string_view word, CharacterMember member) {
        entries_[next_] = {word, member};
        next_ = (next_ + 1) % entries_.size();
    }

  private:
    struct Entry {
        std::u16string_view word;
        CharacterMember member = nullptr;
    };
    std::array<Entry, 4> entries_{};
    std::size_t next_ = 0;
};

// The table's work for one character once the member's word is known; null member: no such member.
template <class Find>
void serveCharacter(ScriptEngine& engine, const ScriptContext& context, MemberCall& call, Find&& find) {
    const std::int32_t index = call.object.value.toLong();
    if (index == NoRelatedCharacter) {
        if (!call.assign) call.pending = Variant::fromLong(0);
        return;
    }
    const CharacterMember member = find();
    if (member == nullptr) {
        unknownMember(call);
        return;
    }
    CharacterCall character{engine, context, call, call.object.owner.toLong(), index};
    character.record();  // an index outside the map's list is the subscript fault
    member(character);
}

constexpr NumericInput CharacterInputs[] = {
    {u"X", AssignedValue, Quantity::Coordinate},
    {u"Y", AssignedValue, Quantity::Coordinate},
    {u"Z", AssignedValue, Quantity::Coordinate},
    {u"Position", 1, Quantity::Coordinate},
    {u"Position", 2, Quantity::Coordinate},
    {u"Position", 3, Quantity::Coordinate},
    {u"Position", 4, Quantity::Angle},
    {u"Position2", 1, Quantity::Coordinate},
    {u"Position2", 2, Quantity::Coordinate},
    {u"Position2", 4, Quantity::Coordinate},
    {u"Position2", 5, Quantity::Angle},
    {u"Goto", 1, Quantity::Coordinate},
    {u"Goto", 2, Quantity::Coordinate},
    {u"Goto", 3, Quantity::Coordinate},
    {u"Goto", 4, Quantity::Angle},
    {u"Direction", AssignedValue, Quantity::Angle},
    {u"AddItem", 1, Quantity::Count},
    {u"UseItem", 0, Quantity::Angle},
    {u"UseWeapon", 0, Quantity::Angle},
    {u"Stat", AssignedValue, Quantity::Amount},
    {u"CurrentStat", AssignedValue, Quantity::Amount},
    {u"HP", AssignedValue, Quantity::Amount},
    {u"MaxHP", AssignedValue, Quantity::Amount},
};

}  // namespace

void registerCharacterMembers(ScriptEngine& engine) {
    const ScriptContext& context = engine.context();
    auto members = std::make_shared<const MemberIndex>(indexMembers());
    MemberHandler table = [&engine, &context, members, recent = RecentMembers{}](MemberCall& call) mutable {
        serveCharacter(engine, context, call, [&]() -> CharacterMember {
            const std::u16string_view word = call.parts.front();
            if (CharacterMember member = recent.find(word)) return member;
            const auto found = members->find(word);
            if (found == members->end()) return nullptr;
            recent.keep(found->first, found->second->serve);
            return found->second->serve;
        });
    };
    MemberFinder find = [&engine, &context, members](std::u16string_view word) -> FoundMember {
        const auto found = members->find(word);
        if (found == members->end()) return {};
        const CharacterMemberEntry& entry = *found->second;
        FoundMember made;
        made.handler = [&engine, &context, member = entry.serve](MemberCall& call) {
            serveCharacter(engine, context, call, [member] { return member; });
        };
        made.direct = {entry.direct, &context};
        return made;
    };
    engine.members().addObjectTable(ScriptValueKind::character, std::move(table), std::move(find));
    engine.members().declareInputs(ScriptValueKind::character, CharacterInputs);
}

}  // namespace yeb
