#include "save/saved_game_checks.h"

#include <concepts>
#include <optional>
#include <string>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

namespace {

template <class Table>
std::int64_t sizeOf(const Table& table) {
    return static_cast<std::int64_t>(std::size(table));
}

// Where the index being checked stands, for the error. A name is spelled out only for a failed check: most
// names are put together from an entry's place, and a load checks every entry.
class Checker {
  public:
    explicit Checker(const GameState& state) : state_(state) {}

    // Index in -1 .. size - 1 (lowest .. size - 1 where a sentinel below -1 is allowed).
    void range(std::u16string_view where, std::int64_t index, std::int64_t size, std::int64_t lowest = -1) const {
        if (index < lowest || index >= size) fail(where, index);
    }
    // The same, where names the index: a call that spells it.
    template <std::invocable Name>
    void range(const Name& where, std::int64_t index, std::int64_t size, std::int64_t lowest = -1) const {
        if (index < lowest || index >= size) fail(where(), index);
    }
    [[noreturn]] void fail(std::u16string_view where, std::int64_t index) const {
        raise(err::Subscript, u"Saved game: " + std::u16string(where) + u" is " +
                                  toText(static_cast<long long>(index)) + u", which names nothing");
    }

    // The list of the map slot, or nothing when the slot does not exist.
    const Map* map(std::int32_t index) const {
        return index >= -1 && index <= state_.maps.upper() ? &state_.maps[index] : nullptr;
    }

  private:
    const GameState& state_;
};

std::u16string indexText(std::size_t index) {
    return toText(static_cast<long long>(index));
}

// The spelling of field of entry of a map's list. The names are taken as pointers, not views: a view of a
// literal would have its length counted at every check, failed or not.
auto entryName(std::int32_t map, const char16_t* list, std::size_t entry, const char16_t* field) {
    return [=] {
        return u"maps[" + toText(static_cast<long long>(map)) + u"]." + std::u16string(list) + u"[" + indexText(entry) +
               u"]." + std::u16string(field);
    };
}

// The spelling of field of entry of a list outside the maps.
auto listName(const char16_t* list, std::size_t entry, const char16_t* field) {
    return [=] { return std::u16string(list) + u"[" + indexText(entry) + u"]." + std::u16string(field); };
}

// A slot a move left behind names the map its object went to and the copy's index there (field).
template <class Record>
void checkMovedTo(const Checker& check, const GameState& state, std::int32_t m, const char16_t* list, std::size_t entry,
                  std::int32_t movedToMap, const char16_t* field, std::int32_t index,
                  std::vector<Record> Map::*records) {
    if (movedToMap == NotMoved) return;
    check.range(entryName(m, list, entry, u"movedToMap"), movedToMap, std::int64_t{state.maps.upper()} + 1);
    check.range(entryName(m, list, entry, field), index, sizeOf(state.maps[movedToMap].*records), 0);
}

void checkCharacters(const Checker& check, const GameState& state, std::int32_t m) {
    const Map& map = state.maps[m];
    for (std::size_t i = 0; i < map.characters.size(); ++i) {
        const Character& c = map.characters[i];
        const auto at = [&](const char16_t* field) { return entryName(m, u"characters", i, field); };
        // The step of its route a character walks next; a character without a route never reads it.
        if (!c.movePath.empty()) check.range(at(u"movePathIndex"), c.movePathIndex, sizeOf(c.movePath), 0);
        // Team 0 is every character's team in a game that defines none.
        if (c.team != 0) check.range(at(u"team"), c.team, sizeOf(state.teams));
        check.range(at(u"vehicleIndex"), c.vehicleIndex, sizeOf(map.vehicles));
        check.range(at(u"turretIndex"), c.turretIndex, sizeOf(map.turrets));
        check.range(at(u"followTarget"), c.followTarget, sizeOf(map.characters));
        check.range(at(u"attackTarget"), c.attackTarget, sizeOf(map.characters));
        check.range(at(u"zoneInside"), c.zoneInside, sizeOf(map.zones));
        // A slot retired by a move to another map holds the index of its copy there instead; the world reads
        // the spawn of a character only while it exists.
        if (c.nonExistent == 0) check.range(at(u"spawnIndex"), c.spawnIndex, sizeOf(map.spawns));
        checkMovedTo(check, state, m, u"characters", i, c.movedToMap, u"spawnIndex", c.spawnIndex, &Map::characters);
        check.range(at(u"playerIndex"), c.playerIndex, sizeOf(state.players));
        const std::int64_t party =
            c.playerIndex >= 0 ? sizeOf(state.players[static_cast<std::size_t>(c.playerIndex)].party) : 0;
        check.range(at(u"member"), c.member, party);
    }
}

void checkMapObjects(const Checker& check, const GameState& state, std::int32_t m) {
    const Map& map = state.maps[m];
    const std::int64_t characters = sizeOf(map.characters);
    for (std::size_t i = 0; i < map.vehicles.size(); ++i) {
        check.range(entryName(m, u"vehicles", i, u"driver"), map.vehicles[i].driver, characters);
        check.range(entryName(m, u"vehicles", i, u"vehicleZone"), map.vehicles[i].vehicleZone, sizeOf(map.zones));
        checkMovedTo(check, state, m, u"vehicles", i, map.vehicles[i].movedToMap, u"movedToIndex",
                     map.vehicles[i].movedToIndex, &Map::vehicles);
    }
    for (std::size_t i = 0; i < map.lights.size(); ++i) {
        checkMovedTo(check, state, m, u"lights", i, map.lights[i].movedToMap, u"movedToIndex",
                     map.lights[i].movedToIndex, &Map::lights);
    }
    for (std::size_t i = 0; i < map.turrets.size(); ++i) {
        const Turret& t = map.turrets[i];
        if (t.team != 0) check.range(entryName(m, u"turrets", i, u"team"), t.team, sizeOf(state.teams));
        check.range(entryName(m, u"turrets", i, u"mannedBy"), t.mannedBy, characters);
        check.range(entryName(m, u"turrets", i, u"turretTarget"), t.turretTarget, characters);
    }
    for (std::size_t i = 0; i < map.spawns.size(); ++i) {
        check.range(entryName(m, u"spawns", i, u"linkedCharacter"), map.spawns[i].linkedCharacter, characters);
    }
    for (std::size_t i = 0; i < map.projectiles.size(); ++i) {
        const Projectile& p = map.projectiles[i];
        check.range(entryName(m, u"projectiles", i, u"shooter"), p.shooter, characters);
        check.range(entryName(m, u"projectiles", i, u"turret"), p.turret, sizeOf(map.turrets));
        check.range(entryName(m, u"projectiles", i, u"lastZone"), p.lastZone, sizeOf(map.zones));
    }
}

void checkPlayers(const Checker& check, const GameState& state) {
    for (std::size_t p = 0; p < state.players.size(); ++p) {
        const Player& player = state.players[p];
        const auto at = [p](const char16_t* field) { return listName(u"players", p, field); };
        check.range(at(u"mapIndex"), player.mapIndex, std::int64_t{state.maps.upper()} + 1);
        // A player without a party keeps the 0 its game information gave it.
        if (!(player.party.empty() && player.controlledMember == 0)) {
            check.range(at(u"controlledMember"), player.controlledMember, sizeOf(player.party));
        }
        // A player not yet on a map keeps its members' characters in the party slot.
        const Map& map = state.maps[player.mapIndex];
        for (std::size_t i = 0; i < player.party.size(); ++i) {
            const auto member = [p, i] {
                return u"players[" + indexText(p) + u"].party[" + indexText(i) + u"].character";
            };
            check.range(member, player.party[i].character, sizeOf(map.characters));
        }
    }
}

// The entries of an owner kind's list on map, or nothing for the kinds that are no map entry.
std::optional<std::int64_t> ownerCount(const GameData& data, const GameState& state, const Map* map,
                                       ScriptOwnerKind kind) {
    switch (kind) {
        case ScriptOwnerKind::system:
            return GlobalScriptCount;
        case ScriptOwnerKind::map:
            return std::int64_t{state.maps.upper()} + 1;
        case ScriptOwnerKind::item:
            return sizeOf(data.itemTypes);
        default:
            break;
    }
    if (map == nullptr) return 0;
    switch (kind) {
        case ScriptOwnerKind::zone:
            return sizeOf(map->zones);
        case ScriptOwnerKind::character:
            return sizeOf(map->characters);
        case ScriptOwnerKind::vehicle:
            return sizeOf(map->vehicles);
        case ScriptOwnerKind::door:
            return sizeOf(map->doors);
        case ScriptOwnerKind::turret:
            return sizeOf(map->turrets);
        case ScriptOwnerKind::spawn:
            return sizeOf(map->spawns);
        case ScriptOwnerKind::field:
            return sizeOf(map->fields);
        default:
            return std::nullopt;
    }
}

void checkWaits(const Checker& check, const GameData& data, const GameState& state) {
    const std::vector<WaitRecord>& waits = state.scripts.waitRecords;
    for (std::size_t w = 0; w < waits.size(); ++w) {
        const WaitRecord& wait = waits[w];
        const auto at = [w](const char16_t* field) { return listName(u"waitRecords", w, field); };
        const CallFrame& frame = wait.frame;
        check.range(at(u"map"), frame.map, std::int64_t{state.maps.upper()} + 1);
        const Map* map = frame.map >= 0 ? check.map(frame.map) : nullptr;
        const std::optional<std::int64_t> owners = ownerCount(data, state, map, wait.ownerKind);
        if (!owners) check.fail(at(u"ownerKind")(), static_cast<std::int32_t>(wait.ownerKind));
        check.range(at(u"ownerIndex"), wait.ownerIndex, *owners, 0);
        const std::int64_t characters = map ? sizeOf(map->characters) : 0;
        check.range(at(u"relateCharacter"), frame.relateCharacter, characters, RelatedIsItem);
        check.range(at(u"relateVehicle"), frame.relateVehicle, map ? sizeOf(map->vehicles) : 0);
        check.range(at(u"relateTurret"), frame.relateTurret, map ? sizeOf(map->turrets) : 0);
        check.range(at(u"relateItem"), frame.relateItem, sizeOf(data.itemTypes));
        // The waited character is looked up on its own map, the frame's in an older save.
        check.range(at(u"waitCharacterMap"), wait.waitCharacterMap, std::int64_t{state.maps.upper()} + 1,
                    WaitOnFrameMap);
        const Map* waited = check.map(waitedCharacterMap(wait));
        check.range(at(u"waitCharacter"), wait.waitCharacter, waited ? sizeOf(waited->characters) : 0);
    }
}

// An index held by a script value: a whole number that fits 32 bits, else one no list holds.
std::int64_t heldIndex(const Variant& value) {
    if (value.isArray() || value.isString() || value.isNull() || value.isEmpty()) return -2;
    try {
        return value.toLong();
    } catch (const Error&) {
        return -2;
    }
}

// at spells where the value is held.
template <std::invocable At>
void checkScriptValue(const Checker& check, const GameData& data, const GameState& state, const ScriptValue& value,
                      const At& at) {
    const auto owner = [&at] { return at() + u".owner"; };
    const auto held = [&at] { return at() + u".value"; };
    const std::int64_t index = heldIndex(value.value);
    const auto onMap = [&](auto list) {
        const std::int64_t map = heldIndex(value.owner);
        check.range(owner, map, std::int64_t{state.maps.upper()} + 1, 0);
        check.range(held, index, sizeOf(state.maps[static_cast<std::int32_t>(map)].*list), 0);
    };
    switch (value.kind) {
        case ScriptValueKind::value:
        case ScriptValueKind::characterList:
        case ScriptValueKind::effect:
            return;
        case ScriptValueKind::map:
            return check.range(held, index, std::int64_t{state.maps.upper()} + 1, 0);
        case ScriptValueKind::item:
            return check.range(held, index, sizeOf(data.itemTypes), 0);
        case ScriptValueKind::partyMember: {
            const std::int64_t player = heldIndex(value.owner);
            check.range(owner, player, sizeOf(state.players), 0);
            return check.range(held, index, sizeOf(state.players[static_cast<std::size_t>(player)].party), 0);
        }
        case ScriptValueKind::character:
            return onMap(&Map::characters);
        case ScriptValueKind::vehicle:
            return onMap(&Map::vehicles);
        case ScriptValueKind::door:
            return onMap(&Map::doors);
        case ScriptValueKind::turret:
            return onMap(&Map::turrets);
        case ScriptValueKind::dynamicObject:
            return onMap(&Map::dynamicObjects);
        case ScriptValueKind::light:
            return onMap(&Map::lights);
        case ScriptValueKind::zone:
            return onMap(&Map::zones);
        case ScriptValueKind::spawn:
            return onMap(&Map::spawns);
        case ScriptValueKind::field:
            return onMap(&Map::fields);
        default:
            check.fail(at() + u".kind", static_cast<std::int32_t>(value.kind));
    }
}

void checkLerps(const Checker& check, const GameData& data, const GameState& state) {
    const std::vector<LerpRecord>& lerps = state.scripts.lerpRecords;
    for (std::size_t l = 0; l < lerps.size(); ++l) {
        const auto at = [l] { return u"lerpRecords[" + indexText(l) + u"]"; };
        checkScriptValue(check, data, state, lerps[l].object, [&at] { return at() + u".object"; });
        for (std::size_t a = 0; a < lerps[l].arguments.size(); ++a) {
            checkScriptValue(check, data, state, lerps[l].arguments[a],
                             [&at, a] { return at() + u".arguments[" + indexText(a) + u"]"; });
        }
    }
}

}  // namespace

void checkSavedReferences(const GameData& data, const GameState& state) {
    const Checker check(state);
    for (std::int32_t m = -1; m <= state.maps.upper(); ++m) {
        checkCharacters(check, state, m);
        checkMapObjects(check, state, m);
    }
    checkPlayers(check, state);
    // The map counts only while the camera follows something; the followed entry itself is looked up with
    // a range check wherever it is used.
    if (state.cameraFollowIndex >= 0) {
        check.range(u"cameraFollowMap", state.cameraFollowMap, std::int64_t{state.maps.upper()} + 1);
    }
    checkWaits(check, data, state);
    checkLerps(check, data, state);
}

}  // namespace yeb
