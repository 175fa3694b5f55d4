#include "world/update/action_targets.h"

#include <cmath>

#include "mathlib/binding/poly_rect_meeting.h"
#include "world/combat_access.h"
#include "world/object_filters.h"
#include "world/tile_grid.h"
#include "world/update/event_scripts.h"
#include "world/world_numbers.h"
#include "world/world_objects.h"

namespace yeb {
namespace {

// Scripts run inside every loop below and may append to any list: records are looked up anew by index each time.
Map* mapOf(const WorldContext& world, std::int32_t map) {
    if (map < 0 || map > world.state.maps.upper()) return nullptr;
    return &world.state.maps[map];
}

Character* controlled(const WorldContext& world, const PlayerFrame& frame) {
    Map* m = mapOf(world, frame.map);
    const auto c = static_cast<std::size_t>(frame.character);
    if (m == nullptr || frame.character < 0 || c >= m->characters.size()) return nullptr;
    return &m->characters[c];
}

Player* localPlayer(const WorldContext& world) {
    const auto index = static_cast<std::size_t>(world.state.localPlayer);
    return index < world.state.players.size() ? &world.state.players[index] : nullptr;
}

bool messageBoxShown(const WorldContext& world) {
    return world.windows[InterfaceWindowId::messageBox].shown != 0;
}

bool mayAct(const WorldContext& world, const PlayerFrame& frame) {
    const Character* c = controlled(world, frame);
    return c != nullptr && c->canMove != 0 && c->state != CharacterDying && c->state != CharacterDead &&
           c->vehicleIndex == -1 && c->turretIndex == -1 && !messageBoxShown(world);
}

ScriptRun eventOf(const PlayerFrame& frame, ScriptOwnerKind ownerKind, std::int32_t owner, std::int32_t event) {
    ScriptRun run;
    run.ownerKind = ownerKind;
    run.ownerIndex = owner;
    run.event = event;
    run.map = frame.map;
    run.relateCharacter = frame.character;
    return run;
}

void trackZones(const WorldContext& world, const PlayerFrame& frame) {
    const std::size_t count = mapOf(world, frame.map)->zones.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Map* m = mapOf(world, frame.map);
        Character* c = controlled(world, frame);
        if (m == nullptr || c == nullptr || i >= m->zones.size()) return;
        const Zone& zone = m->zones[i];
        if (!hasScript(zone.scripts, PartyEntersZoneEvent) && !hasScript(zone.scripts, PartyLeavesZoneEvent)) continue;
        if (zone.noRect != 0) continue;
        const auto index = static_cast<std::int32_t>(i);
        const bool inside = rectsMeet(zone.rect, c->collisionBox);
        if (inside == (c->zoneInside == index)) continue;
        c->zoneInside = inside ? index : -1;
        const std::int32_t event = inside ? PartyEntersZoneEvent : PartyLeavesZoneEvent;
        if (hasScript(zone.scripts, event)) raiseEvent(world, eventOf(frame, ScriptOwnerKind::zone, index, event));
    }
}

// One press of Action: what it reaches, as the frame head placed it before any script ran, and whether it has
// raised an event yet.
struct Press {
    Rect probe;
    Rect farProbe;
    bool farValid;
    bool acted = false;
};

void raisePressEvent(const WorldContext& world, Press& press, const ScriptRun& run) {
    press.acted = true;
    raiseEvent(world, run);
}

// A loop over one list of the party map, from 0 to its upper bound at the start; it ends early when a script
// released Action (the party left the map) or took the map or the controlled character away.
template <class List, class Visit>
bool forEachTarget(const WorldContext& world, const PlayerFrame& frame, List Map::*list, Visit visit) {
    const Map* start = mapOf(world, frame.map);
    const std::size_t count = start == nullptr ? 0 : (start->*list).size();
    for (std::size_t i = 0; i < count; ++i) {
        const Player* player = localPlayer(world);
        if (player == nullptr || player->actionButton == 0) return false;
        const Map* m = mapOf(world, frame.map);
        const Character* c = controlled(world, frame);
        if (m == nullptr || c == nullptr) return false;
        if (i < (m->*list).size()) visit(*m, *c, static_cast<std::int32_t>(i));
    }
    return true;
}

bool serveZones(const WorldContext& world, const PlayerFrame& frame, Press& press) {
    return forEachTarget(world, frame, &Map::zones, [&](const Map& m, const Character& c, std::int32_t i) {
        const auto index = static_cast<std::size_t>(i);
        const Zone& zone = m.zones[index];
        if (zone.noRect != 0) return;
        if (hasScript(zone.scripts, ZoneActionInsideEvent) && rectsMeet(zone.rect, c.collisionBox)) {
            raisePressEvent(world, press, eventOf(frame, ScriptOwnerKind::zone, i, ZoneActionInsideEvent));
        }
        // The inside script may have moved or hidden the zone: the press meets in front the zone as it stands now.
        // (Only a new entry tests whether the press goes on: one that reached the zone runs both its events.)
        const Map* now = mapOf(world, frame.map);
        if (now == nullptr || index >= now->zones.size()) return;
        const Zone& after = now->zones[index];
        if (after.noRect == 0 && hasScript(after.scripts, ZoneActionInFrontEvent) &&
            rectsMeet(after.rect, press.probe)) {
            raisePressEvent(world, press, eventOf(frame, ScriptOwnerKind::zone, i, ZoneActionInFrontEvent));
        }
    });
}

bool serveCharacters(const WorldContext& world, const PlayerFrame& frame, Press& press) {
    return forEachTarget(world, frame, &Map::characters, [&](const Map& m, const Character& c, std::int32_t i) {
        // The character in control is no target of its own press.
        if (i == frame.character) return;
        const Character& other = m.characters[static_cast<std::size_t>(i)];
        if (other.nonExistent != 0) return;
        const bool dead = other.state == CharacterDead;
        const std::int32_t event = dead ? CorpseActionEvent : CharacterActionEvent;
        if (!hasScript(other.scripts, event)) return;
        if (!dead && (other.noRect != 0 || other.vehicleIndex != -1)) return;
        const Rect& box = other.collisionBox;
        if (rectsMeet(box, press.probe) || rectsMeet(box, c.collisionBox) ||
            (press.farValid && rectsMeet(box, press.farProbe))) {
            raisePressEvent(world, press, eventOf(frame, ScriptOwnerKind::character, i, event));
        }
    });
}

bool serveVehicles(const WorldContext& world, const PlayerFrame& frame, Press& press) {
    return forEachTarget(world, frame, &Map::vehicles, [&](const Map& m, const Character& c, std::int32_t i) {
        const Vehicle& v = m.vehicles[static_cast<std::size_t>(i)];
        if (v.nonExistent != 0 || !hasScript(v.scripts, VehicleActionEvent) || v.noRect != 0 || v.wrecked == 1) return;
        if (std::fabs(v.z - c.z) > VehicleReach) return;
        const VehicleType* type = solidVehicleType(world.data, v);
        if (type == nullptr) return;
        const PlacedOutline o = placeOutline(*type, v.x, v.y, v.angle);
        if (!polyMeetsRect(world.math, o.polygon, o.angle, o.left, o.top, o.width, o.height, mathRect(press.probe))) {
            return;
        }
        ScriptRun run = eventOf(frame, ScriptOwnerKind::vehicle, i, VehicleActionEvent);
        run.relateVehicle = i;
        raisePressEvent(world, press, run);
    });
}

bool serveTurrets(const WorldContext& world, const PlayerFrame& frame, Press& press) {
    return forEachTarget(world, frame, &Map::turrets, [&](const Map& m, const Character&, std::int32_t i) {
        const Turret& t = m.turrets[static_cast<std::size_t>(i)];
        if (!hasScript(t.scripts, TurretActionEvent) || t.noRect != 0 || !rectsMeet(t.rect, press.probe)) return;
        ScriptRun run = eventOf(frame, ScriptOwnerKind::turret, i, TurretActionEvent);
        run.relateTurret = i;
        raisePressEvent(world, press, run);
    });
}

void serveAction(const WorldContext& world, const PlayerFrame& frame) {
    Player* player = localPlayer(world);
    if (player == nullptr || player->actionButton == 0 || player->actionLatch != 0) return;
    if (player->mapIndex != frame.map) return;
    // Latched while its scripts run, so that none of them takes the same press again.
    player->actionLatch = -1;
    Press press{player->probeRect, player->farProbeRect, player->farProbeValid != 0};
    // Each loop ends the press when a script released Action or took the party map away.
    serveZones(world, frame, press) && serveCharacters(world, frame, press) && serveVehicles(world, frame, press) &&
        serveTurrets(world, frame, press);
    // A press that reached nothing here, nor a door or container before, is left to the scripts waiting for
    // Action, tested next: no script ran, so the player is the one latched above.
    if (!press.acted && !frame.actionUsed) player->actionLatch = 0;
}

}  // namespace

void updateActionTargets(const WorldContext& world, const PlayerFrame& frame) {
    if (!mayAct(world, frame)) return;
    if (frame.horizontalStep != 0 || frame.verticalStep != 0) trackZones(world, frame);
    serveAction(world, frame);
}

}  // namespace yeb
