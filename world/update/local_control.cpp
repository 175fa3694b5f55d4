/*
 * Packs the frame's map and controlled character into a script run; the map is the one the stage
 * began on, even after a script moves the party.
 */
#include "world/update/local_control.h"

#include "world/combat_access.h"

namespace yeb {

void raiseControlEvent(const LocalControl& control, ScriptOwnerKind ownerKind, std::int32_t owner, std::int32_t event,
                       std::int32_t relateVehicle) {
    ScriptRun run;
    run.ownerKind = ownerKind;
    run.ownerIndex = owner;
    run.event = event;
    run.map = control.map;
    run.relateCharacter = control.character;
    run.relateVehicle = relateVehicle;
    raiseEvent(control.world, run);
}

}  // namespace yeb
