/*
 * Registers the member tables of the object kinds with a script engine and resolves the map a
 * script names as a destination.
 */
#include "members/objects/object_members.h"

#include "members/object_names.h"

namespace yeb {

void registerObjectMembers(ScriptEngine& engine) {
    registerCharacterMembers(engine);
    registerDoorMembers(engine);
    registerZoneMembers(engine);
    registerDynamicObjectMembers(engine);
    registerLightMembers(engine);
    registerSpawnMembers(engine);
    registerFieldMembers(engine);
    registerItemMembers(engine);
    registerTurretMembers(engine);
    registerVehicleMembers(engine);
    registerMapMembers(engine);
    registerPartyMemberMembers(engine);
    registerBoardingCommands(engine);
}

std::int32_t destinationMap(const ScriptContext& context, const Variant& name) {
    const ObjectNames names(context.data, context.state, context.runtime, context.maps);
    const std::u16string text = name.toText();
    const std::int32_t map = names.resolveMap(text).value.toLong();
    // A negative index stands for an unknown name. Raising here lets a caller such as placeVehicle
    // ask for the map first and write to its record afterwards.
    if (map < 0) raise(err::Custom, u"Map \"" + text + u"\" does not exist.");
    return map;
}

}  // namespace yeb
