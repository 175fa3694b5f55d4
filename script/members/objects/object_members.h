#pragma once
// The member tables of the object kinds: each registers the members of one kind of object reference with
// the member library. Members hand everything with consequences to the world's operations.
#include "script/members/script_engine.h"

namespace yeb {

void registerCharacterMembers(ScriptEngine& engine);  // one character and character lists
void registerDoorMembers(ScriptEngine& engine);
void registerZoneMembers(ScriptEngine& engine);

// Every table above.
void registerObjectMembers(ScriptEngine& engine);

}  // namespace yeb
