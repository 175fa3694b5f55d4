#pragma once
// Names that scripts give objects, turned into object references: characters and teams, vehicles, turrets,
// spawns, zones, doors, dynamic objects, lights and fields on the maps, party members, maps and interface
// maps (loaded on demand), and items. The words "this", "relate", "main" and "party" take their meaning from
// the running call frame and the local player.
//
// Objects on maps are searched from the highest map down and within a map from the highest index down;
// names match trimmed and without regard to case. A failed lookup gives index -1 (owner -1 for objects on
// maps) or, with raiseError, error -1 with the resolver's message quoting the text as given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/game_data.h"
#include "game/game_state.h"
#include "game/name_index.h"
#include "script/runtime_records.h"
#include "world/map_loader.h"

namespace yeb {

inline constexpr std::int32_t AllMaps = -1;

// A name that a line gives again and again, with its key (as the resolvers fold and hash it) made once.
struct KeyedName {
    std::u16string text;  // as given, for the messages
    std::u16string key;
    std::size_t hash = 0;
    // None of the words that take their meaning from the frame or the player: found by the search alone.
    bool plain = false;
};
KeyedName keyedName(std::u16string_view text);

class ObjectNames {
  public:
    ObjectNames(const GameData& data, GameState& state, const ScriptRuntime& runtime, const MapLoader& loader)
        : data_(data), state_(state), runtime_(runtime), loader_(loader) {}

    // map: AllMaps, or the one map the search by name (and the one for "main") is limited to.
    ScriptValue resolveCharacter(std::u16string_view text, std::int32_t map, bool raiseError) const;
    // The same for the name's text, its key made beforehand. Inline: a prepared read makes no other call.
    ScriptValue resolveCharacter(const KeyedName& name, std::int32_t map, bool raiseError) const {
        if (name.plain) return resolvePlainCharacter(name.text, {name.key, name.hash}, map, raiseError);
        return resolveCharacterBy(name.text, {name.key, name.hash}, map, raiseError);
    }
    ScriptValue resolveTeam(std::u16string_view text, bool raiseError) const;
    ScriptValue resolveVehicle(std::u16string_view text, std::int32_t map, bool raiseError) const;
    ScriptValue resolveTurret(std::u16string_view text, std::int32_t map, bool raiseError) const;
    ScriptValue resolveSpawn(std::u16string_view text, bool raiseError) const;
    ScriptValue resolveZone(std::u16string_view text, bool raiseError) const;
    ScriptValue resolveDoor(std::u16string_view text, bool raiseError) const;
    ScriptValue resolveObject(std::u16string_view text, bool raiseError) const;
    ScriptValue resolveLight(std::u16string_view text, bool raiseError) const;
    ScriptValue resolveField(std::u16string_view text, bool raiseError) const;
    ScriptValue resolvePartyMember(std::u16string_view text, std::int32_t player, bool raiseError) const;
    ScriptValue resolveItem(std::u16string_view text, bool raiseError) const;
    // Exact, case-sensitive names; a map not loaded is loaded by name and searched once more. -1 when the
    // second search misses too. Loader errors pass through.
    ScriptValue resolveMap(std::u16string_view text) const;
    ScriptValue resolveInterfaceMap(std::u16string_view text) const;

  private:
    // The key of a text that names an object on a map. A script names the same objects line after line: the
    // keys of the last few texts are kept, so that each is folded and hashed once. Valid until the next call.
    HashedKey keyOf(std::u16string_view text) const;
    ScriptValue resolveCharacterBy(std::u16string_view text, const HashedKey& key, std::int32_t map,
                                   bool raiseError) const;
    // resolveCharacterBy for a key that is none of the words with a meaning of their own.
    ScriptValue resolvePlainCharacter(std::u16string_view text, const HashedKey& key, std::int32_t map,
                                      bool raiseError) const;
    const CallFrame& frame() const;
    const Player* localPlayer() const;
    std::int32_t findMap(std::u16string_view text, bool interface) const;
    ScriptValue loadedMap(std::u16string_view text, bool interface) const;

    const GameData& data_;
    GameState& state_;
    const ScriptRuntime& runtime_;
    const MapLoader& loader_;
    struct RecentKey {
        std::u16string text;
        std::u16string key;
        std::size_t hash = 0;
        bool used = false;
    };
    mutable std::array<RecentKey, 4> recent_{};
    mutable std::size_t nextRecent_ = 0;
};

}  // namespace yeb
