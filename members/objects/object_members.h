#pragma once
// The member tables of the object kinds: each registers the members of one kind of object reference with
// the member library. Members hand everything with consequences to the world's operations.
#include <cstdint>

#include "members/script_engine.h"

namespace yeb {

void registerCharacterMembers(ScriptEngine& engine);  // one character and character lists
void registerDoorMembers(ScriptEngine& engine);
void registerZoneMembers(ScriptEngine& engine);
void registerDynamicObjectMembers(ScriptEngine& engine);
void registerLightMembers(ScriptEngine& engine);
void registerSpawnMembers(ScriptEngine& engine);
void registerFieldMembers(ScriptEngine& engine);
void registerItemMembers(ScriptEngine& engine);
void registerTurretMembers(ScriptEngine& engine);
void registerVehicleMembers(ScriptEngine& engine);
void registerMapMembers(ScriptEngine& engine);
void registerPartyMemberMembers(ScriptEngine& engine);
void registerBoardingCommands(ScriptEngine& engine);  // TURRETMAIN, VEHICLEMAIN

// Every table above.
void registerObjectMembers(ScriptEngine& engine);

// The map that a script names as the destination of a move (loaded when it is not); a name that no map
// answers to is refused, so that nothing is moved into the party's slot.
std::int32_t destinationMap(const ScriptContext& context, const Variant& name);

}  // namespace yeb
