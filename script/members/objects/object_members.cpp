/*
 * Registers the character, door and zone member tables with one engine.
 */
#include "script/members/objects/object_members.h"

namespace yeb {

void registerObjectMembers(ScriptEngine& engine) {
    registerCharacterMembers(engine);
    registerDoorMembers(engine);
    registerZoneMembers(engine);
}

}  // namespace yeb
