#include "script/runtime_records.h"

namespace yeb {

std::int32_t eventSlotCount(ScriptOwnerKind kind) {
    switch (kind) {
        case ScriptOwnerKind::system:
            return 11;
        case ScriptOwnerKind::map:
            return 1;
        case ScriptOwnerKind::zone:
            return 12;
        case ScriptOwnerKind::character:
            return 11;
        case ScriptOwnerKind::vehicle:
            return 9;
        case ScriptOwnerKind::door:
            return 10;
        case ScriptOwnerKind::item:
            return 3;
        case ScriptOwnerKind::turret:
            return 10;
        case ScriptOwnerKind::spawn:
            return 4;
        case ScriptOwnerKind::field:
            return 2;
    }
    return 0;
}

void bindOwner(CallFrame& frame, ScriptOwnerKind kind, std::int32_t ownerIndex, std::int32_t event) {
    switch (kind) {
        case ScriptOwnerKind::system:
            switch (ownerIndex) {
                case 2:
                case 3:
                case 5:
                case 8:
                    frame.thisCharacter = event;
                    break;
                case 6:
                case 9:
                    frame.thisVehicle = event;
                    break;
                default:
                    break;
            }
            break;
        case ScriptOwnerKind::zone:
            frame.thisZone = ownerIndex;
            break;
        case ScriptOwnerKind::character:
            frame.thisCharacter = ownerIndex;
            break;
        case ScriptOwnerKind::vehicle:
            frame.thisVehicle = ownerIndex;
            break;
        case ScriptOwnerKind::door:
            frame.thisDoor = ownerIndex;
            break;
        case ScriptOwnerKind::item:
            frame.thisItem = ownerIndex;
            break;
        case ScriptOwnerKind::turret:
            frame.thisTurret = ownerIndex;
            break;
        case ScriptOwnerKind::spawn:
            frame.thisSpawn = ownerIndex;
            break;
        case ScriptOwnerKind::map:
        case ScriptOwnerKind::field:
            break;
    }
}

void ScriptRuntime::reset() {
    callFrames.clear();
    waitRecords.clear();
    lerpRecords.clear();
    resumeFrame = CallFrame();
    resumingFromWait = false;
    lerpDuration = 0;
    applyingLerp = false;
}

}  // namespace yeb
