// The commands by which a vehicle's or turret's Action script lets the acting character board it. A vehicle
// that wants a key the local player does not carry shows the locked popup instead.
#include "members/objects/object_members.h"
#include "world/boarding.h"

namespace yeb {
namespace {

// The innermost frame is the last in the list. With no script running there is none, and the
// subscript error is raised before back() could touch an empty list.
const CallFrame& runningFrame(const ScriptContext& context) {
    if (context.runtime.callFrames.empty()) raise(err::Subscript);
    return context.runtime.callFrames.back();
}

// Looks in the local player's inventory, whichever character is boarding. No valid local player
// means no key. An entry with count 0 still matches; a negative count does not.
bool carriesKey(const GameState& state, std::int32_t key) {
    if (state.localPlayer < 0 || static_cast<std::size_t>(state.localPlayer) >= state.players.size()) return false;
    for (const InventoryEntry& entry : state.players[static_cast<std::size_t>(state.localPlayer)].inventory) {
        if (entry.itemType == key && entry.count >= 0) return true;
    }
    return false;
}

void showLocked(const WorldContext& world) {
    InterfaceWindow& locked = world.windows[InterfaceWindowId::locked];
    locked.shown = -1;
    locked.revealClock = 0;
}

}  // namespace

void registerBoardingCommands(ScriptEngine& engine) {
    // Both handlers keep this reference, so the context must outlive them; the frame is fetched
    // anew on each call.
    const ScriptContext& context = engine.context();
    engine.members().addNamespace(u"TURRETMAIN", [&context](MemberCall&) {
        const CallFrame& frame = runningFrame(context);
        // Both indices must be set by the running frame; a negative one means nothing is related.
        if (frame.relateCharacter < 0 || frame.relateTurret < 0) {
            raise(err::Custom, u"Incorrect usage of TURRETMAIN.");
        }
        enterTurret(context.world, frame.map, frame.relateCharacter, frame.relateTurret);
    });
    engine.members().addNamespace(u"VEHICLEMAIN", [&context](MemberCall&) {
        const CallFrame& frame = runningFrame(context);
        if (frame.relateCharacter < 0 || frame.relateVehicle < 0) {
            raise(err::Custom, u"Incorrect usage of VEHICLEMAIN.");
        }
        const Map& map = context.state.maps[frame.map];
        // Checked here because the key is read from the record before boarding.
        if (static_cast<std::size_t>(frame.relateVehicle) >= map.vehicles.size()) raise(err::Subscript);
        const std::int32_t key = map.vehicles[static_cast<std::size_t>(frame.relateVehicle)].keyItem;
        // A negative keyItem needs no key: -1 boards at once, while 0 is a real item type that
        // must be carried.
        if (key >= 0 && !carriesKey(context.state, key)) {
            showLocked(context.world);
            return;
        }
        enterVehicle(context.world, frame.map, frame.relateCharacter, frame.relateVehicle);
    });
}

}  // namespace yeb
