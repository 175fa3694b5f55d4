#include "world/map_moves.h"

#include <map>
#include <optional>

#include "game/name_index.h"
#include "script/run_budget.h"
#include "world/boarding.h"
#include "world/character_steps.h"
#include "world/lighting.h"
#include "world/spatial_index.h"
#include "world/update/local_character.h"
#include "world/vehicle_exit.h"
#include "world/world_numbers.h"

namespace yeb {

namespace {

// A slot of a map's list.
struct SlotPlace {
    std::int32_t map = NotMoved;
    std::int32_t index = -1;
    friend bool operator==(const SlotPlace&, const SlotPlace&) = default;
};

// Where the object that left this slot went, while the slot stands as its move left it; none for a slot no move
// left, or one a script has since brought back, renamed or switched on (it is an object of its own again).
std::optional<SlotPlace> wentTo(const Character& c) {
    if (c.movedToMap == NotMoved || c.nonExistent == 0 || !c.name.empty()) return std::nullopt;
    return SlotPlace{c.movedToMap, c.spawnIndex};
}
std::optional<SlotPlace> wentTo(const Vehicle& v) {
    if (v.movedToMap == NotMoved || !v.name.empty() || v.wrecked != 1 || v.noDraw == 0 || v.noRect == 0 ||
        v.driver >= 0) {
        return std::nullopt;
    }
    return SlotPlace{v.movedToMap, v.movedToIndex};
}
std::optional<SlotPlace> wentTo(const Light& l) {
    if (l.movedToMap == NotMoved || !l.name.empty() || l.on != 0) return std::nullopt;
    return SlotPlace{l.movedToMap, l.movedToIndex};
}

// The slot of the list on map `to` that the object standing at `at` left on an earlier move, followed through the
// slots it left on its way (one a map at most, as each return takes its slot again); -1 none. The returning
// object takes it again, so a script, a wait or a follower holding that index names it once more, and objects
// that go back and forth leave no more slots than the maps they visit. Each slot looked at is charged.
template <class Record>
std::int32_t slotLeftOn(GameState& state, std::vector<Record> Map::*list, std::int32_t to, SlotPlace at) {
    const Maps& maps = state.maps;
    const std::vector<Record>& slots = maps[to].*list;
    const std::int32_t longest = maps.upper() + 2;  // every map and the party's slot
    for (std::size_t s = 0; s < slots.size(); ++s) {
        state.workDone += SlotSearchUnits;
        std::optional<SlotPlace> next = wentTo(slots[s]);
        for (std::int32_t step = 0; next.has_value() && step < longest; ++step) {
            if (*next == at) return static_cast<std::int32_t>(s);
            if (next->map < PartySlot || next->map > maps.upper()) break;
            const std::vector<Record>& there = maps[next->map].*list;
            if (next->index < 0 || static_cast<std::size_t>(next->index) >= there.size()) break;
            state.workDone += SlotSearchUnits;
            next = wentTo(there[static_cast<std::size_t>(next->index)]);
        }
    }
    return -1;
}

// Puts the copy of the object leaving `from` on map `to`: in the slot it left there before, or at the end of the
// list. Its index there.
template <class Record>
std::int32_t arrive(GameState& state, std::vector<Record> Map::*list, SlotPlace from, std::int32_t to, Record copy) {
    copy.movedToMap = NotMoved;
    state.workDone += ObjectCopyUnits;
    const std::int32_t slot = slotLeftOn(state, list, to, from);
    std::vector<Record>& slots = state.maps[to].*list;
    if (slot >= 0) {
        slots[static_cast<std::size_t>(slot)] = std::move(copy);
        return slot;
    }
    slots.push_back(std::move(copy));
    return static_cast<std::int32_t>(slots.size()) - 1;
}

void runScript(const WorldContext& world, const ScriptRun& run) {
    world.services.runScript(run);
}

// Nobody on the old map aims at the target any more.
void forgetTarget(Map& m, std::int32_t target) {
    for (Character& c : m.characters) {
        if (c.attackTarget == target) c.attackTarget = -1;
    }
    for (Turret& t : m.turrets) {
        if (t.turretTarget == target) t.turretTarget = -1;
    }
}

void followToMap(GameState& state, std::int32_t kind, std::int32_t from, std::int32_t index, std::int32_t to,
                 std::int32_t newIndex) {
    if (state.cameraFollowMap == from && state.cameraFollowKind == kind && state.cameraFollowIndex == index) {
        state.cameraFollowMap = to;
        state.cameraFollowIndex = newIndex;
    }
}

// The first member of player's party whose character is c; -1 none.
std::int32_t memberOf(const Player& p, std::int32_t c) {
    for (std::size_t k = 0; k < p.party.size(); ++k) {
        if (p.party[k].character == c) return static_cast<std::int32_t>(k);
    }
    return -1;
}

void moveParty(const WorldContext& world, std::int32_t player, std::int32_t leader, std::int32_t leaderCopy,
               std::int32_t from, std::int32_t to) {
    GameState& state = world.state;
    {
        Player& p = state.players[static_cast<std::size_t>(player)];
        p.actionButton = p.menuButton = p.remoteMineButton = p.useItemButton = 0;
        p.mapIndex = to;
    }
    // Old index -> new index of every character this call moved: followers are re-pointed only through it.
    std::map<std::int32_t, std::int32_t> moved{{leader, leaderCopy}};
    const auto memberCount = [&] { return state.players[static_cast<std::size_t>(player)].party.size(); };
    for (std::size_t k = 0; k < memberCount(); ++k) {
        const std::int32_t c = state.players[static_cast<std::size_t>(player)].party[k].character;
        if (moved.contains(c)) continue;
        moved[c] = moveCharacterToMap(world, c, from, to, true);
    }
    Map& target = state.maps[to];
    for (const auto& [old, copy] : moved) {
        Character& c = element(target.characters, copy);
        if (c.followTarget < 0) continue;
        const auto found = moved.find(c.followTarget);
        c.followTarget = found != moved.end() ? found->second : -1;
    }
    Player& p = state.players[static_cast<std::size_t>(player)];
    // The party gathers where its placed member arrived: a member's coordinates from the map it left, its
    // leader's among them, mean nothing on this one and may lie inside a wall.
    const Character& arrived = element(target.characters, leaderCopy);
    const float x = arrived.x;
    const float y = arrived.y;
    const float z = arrived.z;
    for (PartyMember& member : p.party) {
        const auto found = moved.find(member.character);
        if (found == moved.end()) continue;
        const std::int32_t copy = found->second;
        Character& c = element(target.characters, copy);
        if (member.character != leader) {
            c.x = x;
            c.y = y;
            c.z = z;
        }
        member.character = copy;
        updateCharacterFloor(state.maps, to, copy);
    }
    if (player != state.localPlayer) return;
    world.services.recalcView(false, true);
    ScriptRun arrival;
    arrival.ownerKind = ScriptOwnerKind::map;
    arrival.ownerIndex = 0;
    arrival.event = ArrivalEvent;
    arrival.map = to;
    if (p.controlledMember >= 0) {
        const Character& controlled = element(target.characters, element(p.party, p.controlledMember).character);
        arrival.relateCharacter = element(p.party, p.controlledMember).character;
        arrival.relateVehicle = controlled.vehicleIndex;
        arrival.relateTurret = controlled.turretIndex;
    }
    runScript(world, arrival);
}

}  // namespace

std::int32_t moveCharacterToMap(const WorldContext& world, std::int32_t character, std::int32_t fromMap,
                                std::int32_t toMap, bool partyDone) {
    GameState& state = world.state;
    Maps& maps = state.maps;
    {
        Character& c = element(maps[fromMap].characters, character);
        c.homeCellX = cellOf(c.x);
        c.homeCellY = cellOf(c.y);
    }
    if (fromMap == toMap) {
        updateCharacterFloor(maps, toMap, character);
        // A party's map change places the camera as its first traveller is placed: a leader placed after another
        // one still stood at its coordinates from the map it left, and the camera was put there.
        updateCameraFor(world, toMap, character);
        return 0;
    }
    (void)maps[toMap];  // a target that does not exist fails before anything changes
    checkListMayGrow(state, toMap, HeldList::Characters);
    exitVehicle(world, fromMap, character, -1, true);
    exitTurret(world, fromMap, character, -1);
    {
        const Character& c = maps[fromMap].characters[static_cast<std::size_t>(character)];
        if (c.zoneInside >= 0) {
            ScriptRun leave;
            leave.ownerKind = ScriptOwnerKind::zone;
            leave.ownerIndex = c.zoneInside;
            leave.event = c.playerIndex >= 0 ? PartyLeavesZoneEvent : OtherLeavesZoneEvent;
            leave.map = fromMap;
            leave.relateCharacter = character;
            runScript(world, leave);
        }
    }
    Map& from = maps[fromMap];
    forgetTarget(from, character);
    Character copy = element(from.characters, character);
    // A slot left behind that a script moves on arrives as no one's, and a spawn counts the characters of its own
    // map only: the index it held names another map's spawn, or a copy, there.
    standAlone(from, character, copy);
    copy.attackTarget = copy.zoneInside = copy.spawnIndex = -1;
    const std::int32_t n = arrive(state, &Map::characters, {fromMap, character}, toMap, std::move(copy));
    Map& to = maps[toMap];
    updateCharacterFloor(maps, toMap, n);
    {
        Character& arrived = element(to.characters, n);
        if (arrived.z < arrived.floorHeight) arrived.z = arrived.floorHeight;
        if (arrived.state == CharacterSoftFall) arrived.state = CharacterNormal;
    }
    followToMap(state, FollowCharacter, fromMap, character, toMap, n);
    {
        Character& old = from.characters[static_cast<std::size_t>(character)];
        // The slot left behind follows no one, as a saved game reads a slot that is out of the world.
        old.attackTarget = old.zoneInside = old.followTarget = -1;
        old.name.clear();
        old.nonExistent = 1;
        old.spawnIndex = n;
        old.movedToMap = toMap;
    }
    notePlaced(from, IndexedKind::Character, character);
    noteNamed(from, NamedKind::Character, character);
    noteNamed(to, NamedKind::Character, n);
    if (!partyDone) {
        for (std::size_t p = 0; p < state.players.size(); ++p) {
            const Player& player = state.players[p];
            if (player.mapIndex != fromMap || memberOf(player, character) < 0) continue;
            moveParty(world, static_cast<std::int32_t>(p), character, n, fromMap, toMap);
        }
    }
    return n;
}

void moveVehicleToMap(const WorldContext& world, std::int32_t vehicle, std::int32_t fromMap, std::int32_t toMap) {
    if (fromMap == toMap) return;
    GameState& state = world.state;
    Maps& maps = state.maps;
    (void)maps[toMap];  // a target that does not exist fails before anything changes
    const std::int32_t driver = element(maps[fromMap].vehicles, vehicle).driver;
    const std::int32_t zone = maps[fromMap].vehicles[static_cast<std::size_t>(vehicle)].vehicleZone;
    if (zone >= 0) {
        const Player* local = entryOrNull(state.players, state.localPlayer);
        const bool players = local != nullptr && local->mapIndex == fromMap && local->controlledMember >= 0 &&
                             element(local->party, local->controlledMember).character == driver;
        ScriptRun leave;
        leave.ownerKind = ScriptOwnerKind::zone;
        leave.ownerIndex = zone;
        leave.event = players ? ZoneLocalVehicleLeavesEvent : ZoneVehicleLeavesEvent;
        leave.map = fromMap;
        leave.relateCharacter = driver;
        leave.relateVehicle = vehicle;
        runScript(world, leave);
    }
    Map& from = maps[fromMap];
    forgetTarget(from, driver);
    from.vehicles[static_cast<std::size_t>(vehicle)].vehicleZone = -1;
    Vehicle copy = from.vehicles[static_cast<std::size_t>(vehicle)];
    copy.driver = -1;
    const std::int32_t n = arrive(state, &Map::vehicles, {fromMap, vehicle}, toMap, std::move(copy));
    Map& to = maps[toMap];
    followToMap(state, FollowVehicle, fromMap, vehicle, toMap, n);
    {
        Vehicle& old = from.vehicles[static_cast<std::size_t>(vehicle)];
        old.name.clear();
        old.noDraw = 1;
        old.noRect = 1;
        old.wrecked = 1;
        old.movedToMap = toMap;
        old.movedToIndex = n;
    }
    noteNamed(from, NamedKind::Vehicle, vehicle);
    noteNamed(to, NamedKind::Vehicle, n);
    if (driver < 0) return;
    {
        Character& d = element(from.characters, driver);
        d.x = 0.0f;
        d.y = 0.0f;
    }
    const std::int32_t arrived = moveCharacterToMap(world, driver, fromMap, toMap, false);
    enterVehicle(world, toMap, arrived, n);
}

void keepIfChanged(Vehicle& v) {
    if (v.movedToMap == NotMoved || wentTo(v).has_value()) return;
    v.movedToMap = NotMoved;
    v.movedToIndex = -1;
}

void keepIfChanged(Light& l) {
    if (l.movedToMap == NotMoved || wentTo(l).has_value()) return;
    l.movedToMap = NotMoved;
    l.movedToIndex = -1;
}

void standAlone(const Map& map, std::int32_t slot, Character& c) {
    if (c.movedToMap == NotMoved) return;
    c.movedToMap = NotMoved;
    c.spawnIndex = c.playerIndex = c.member = -1;
    for (std::size_t s = 0; s < map.spawns.size(); ++s) {
        if (map.spawns[s].linkedCharacter == slot) c.spawnIndex = static_cast<std::int32_t>(s);
    }
}

std::int32_t moveLight(const WorldContext& world, std::int32_t light, std::int32_t fromMap, std::int32_t toMap, float x,
                       float y, float z) {
    Maps& maps = world.state.maps;
    Light& l = element(maps[fromMap].lights, light);
    const bool samePlace =
        roundPixel(x) == roundPixel(l.x) && roundPixel(y) == roundPixel(l.y) && roundPixel(z) == roundPixel(l.z);
    if (samePlace && fromMap == toMap) {
        l.x = x;
        l.y = y;
        l.z = z;
        return 0;
    }
    (void)maps[toMap];  // a target that does not exist fails before anything changes
    const auto relight = [&world](std::int32_t map, const Light& at) {
        const Rect area = relightArea(at);
        buildLightGrid(world, map, area.left, area.top, area.right, area.bottom);
    };
    const bool wasOn = l.on != 0;
    if (wasOn) {
        l.on = 0;
        relight(fromMap, l);
    }
    l.x = x;
    l.y = y;
    l.z = z;
    if (fromMap == toMap) {
        if (wasOn) {
            l.on = 1;
            relight(toMap, l);
        }
        return 0;
    }
    const std::int32_t n = arrive(world.state, &Map::lights, {fromMap, light}, toMap, l);
    l.name.clear();
    l.on = 0;
    l.movedToMap = toMap;
    l.movedToIndex = n;
    Map& to = maps[toMap];
    noteNamed(maps[fromMap], NamedKind::Light, light);
    noteNamed(to, NamedKind::Light, n);
    if (wasOn) {
        Light& arrived = element(to.lights, n);
        arrived.on = 1;
        relight(toMap, arrived);
    }
    return n;
}

}  // namespace yeb
