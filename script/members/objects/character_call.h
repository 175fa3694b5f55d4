#pragma once
// One character served by the character member table: the running context, the call, and the character's
// map and index. The record is looked up afresh on every use, since a world operation or a script it runs
// may append to the very list that holds it.
#include <cstdint>
#include <span>
#include <string_view>

#include "script/members/script_engine.h"

namespace yeb {

struct CharacterCall {
    ScriptEngine& engine;  // runs the statistics hook
    const ScriptContext& context;
    MemberCall& call;
    std::int32_t map;
    std::int32_t index;

    Character& record() const;
    const WorldContext& world() const { return context.world; }
};

using CharacterMember = void (*)(CharacterCall&);

struct CharacterMemberEntry {
    std::u16string_view word;
    CharacterMember serve;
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
