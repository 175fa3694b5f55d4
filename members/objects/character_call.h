#pragma once
// One character served by the character member table: the running context, the call, and the character's
// map and index. The record is looked up afresh on every use, since a world operation or a script it runs
// may append to the very list that holds it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "members/script_engine.h"

namespace yeb {

// The record of a character on its map, looked up afresh.
inline Character& characterRecord(const ScriptContext& context, std::int32_t map, std::int32_t index) {
    std::vector<Character>& list = context.state.maps[map].characters;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) raise(err::Subscript);
    return list[static_cast<std::size_t>(index)];
}

struct CharacterCall {
    ScriptEngine& engine;  // runs the statistics hook
    const ScriptContext& context;
    MemberCall& call;
    std::int32_t map;
    std::int32_t index;

    // Inline: every member looks the record up, most of them more than once.
    Character& record() const { return characterRecord(context, map, index); }
    const WorldContext& world() const { return context.world; }
};

using CharacterMember = void (*)(CharacterCall&);

// A member served without a call record (see DirectMember), handed the running context: false, with
// nothing done, when it must take serve.
using DirectCharacterMember = bool (*)(const void* context, const ScriptValue& object, bool assign, GivenValue value,
                                       ScriptValue& result);

// The index of "relate" when the frame relates no character: it reads 0 and ignores assignments.
inline constexpr std::int32_t NoRelatedCharacter = -2;

// A character reference's map and index, read as the table reads them (the index first); false for one that
// names no related character, which takes the table's way.
inline bool directCharacter(const ScriptValue& object, std::int32_t& map, std::int32_t& index) {
    index = object.value.toLong();
    if (index == NoRelatedCharacter) return false;
    map = object.owner.toLong();
    return true;
}

struct CharacterMemberEntry {
    std::u16string_view word;
    CharacterMember serve;
    DirectCharacterMember direct = nullptr;
};

// The members of identity, placement and appearance.
std::span<const CharacterMemberEntry> placementMembers();
// The members of items, equipment and statistics.
std::span<const CharacterMemberEntry> inventoryMembers();
// The members of movement, boarding and the automatic behaviour.
std::span<const CharacterMemberEntry> movementMembers();

// Places the character at the cell corner given (map, x, y, z, direction) and moves it to that map.
void placeCharacter(CharacterCall& c);

}  // namespace yeb
