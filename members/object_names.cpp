/*
 * Turns the names a script gives into references: a kind, an index and, for things kept on maps,
 * the map as owner. A lookup on maps makes a hashed key of the text, answers context words such as
 * "this" from the innermost call frame and searches for the rest from the highest map down. Maps
 * themselves are compared by their exact text and loaded when absent. With raiseError unset, a
 * failed lookup gives an index of -1 or an Empty value, so a caller must test the result before
 * indexing with it. The resolvers share the game state, the call stack and a small ring of recent
 * keys.
 */
#include "members/object_names.h"

#include <new>

#include "base/error.h"
#include "base/text.h"
#include "game/name_index.h"
#include "members/table_names.h"
#include "script/run_budget.h"

namespace yeb {

// The words compared with every name a script gives, their lengths known beforehand.
using namespace std::string_view_literals;

namespace {

// Made field by field over the Empty values, which hold nothing to release: every lookup by name ends here.
inline ScriptValue reference(ScriptValueKind kind, std::int32_t index, std::int32_t owner) {
    ScriptValue made;
    made.kind = kind;
    new (&made.value) Variant(Variant::fromLong(index));
    new (&made.owner) Variant(Variant::fromLong(owner));
    return made;
}

// The pieces carry the quotation marks: "before" ends with an opening one and "after" starts with
// the closing one, so a caller's noun must end with its quote too.
[[noreturn]] void fail(std::u16string_view before, std::u16string_view text, std::u16string_view after) {
    raise(err::Custom, std::u16string(before) + std::u16string(text) + std::u16string(after));
}

// The last match of a list, searched from the highest map down to the lowest (or in the one map given).
bool searchMaps(Maps& maps, NamedKind kind, const HashedKey& wanted, std::int32_t onlyMap, std::int32_t lowest,
                std::int32_t& map, std::int32_t& index) {
    // A negative onlyMap means every map: with upper() at 3 and lowest at -1, the maps 3, 2, 1, 0,
    // -1 are tried in that order. With onlyMap at 2 both ends are 2. The list at -1 can therefore
    // not be searched alone.
    const std::int32_t top = onlyMap >= 0 ? onlyMap : maps.upper();
    const std::int32_t bottom = onlyMap >= 0 ? onlyMap : lowest;
    // Must come before the loop, which would otherwise index past the last map; a map that is not
    // there is simply no match.
    if (onlyMap > maps.upper()) return false;
    for (std::int32_t m = top; m >= bottom; --m) {
        const std::int32_t found = findNamed(maps[m], kind, wanted);
        if (found >= 0) {
            // Written on a match only, so the -1 a caller starts with still stands after a failed
            // search.
            map = m;
            index = found;
            return true;
        }
    }
    return false;
}

// The common pattern of the resolvers of objects on maps (all maps down to 0): a context word, then the name.
ScriptValue resolveOnMaps(Maps& maps, NamedKind named, ScriptValueKind kind, std::u16string_view text,
                          const HashedKey& key, std::int32_t onlyMap, bool raiseError, std::u16string_view noun) {
    std::int32_t map = -1;
    std::int32_t index = -1;
    if (searchMaps(maps, named, key, onlyMap, 0, map, index)) return reference(kind, index, map);
    if (raiseError) fail(noun, text, u"\" is not loaded.");
    return reference(kind, -1, -1);
}

// "this" or "relate" names the frame's object when it holds one; otherwise the word is searched as a name.
bool fromFrame(std::int32_t field, const CallFrame& frame, ScriptValueKind kind, ScriptValue& result) {
    // A negative field leaves the result untouched, and the caller goes on to look for an object
    // really named "this" or "relate".
    if (field < 0) return false;
    result = reference(kind, field, frame.map);
    return true;
}

}  // namespace

// Outside any script the default frame stands in, static so that the reference stays valid.
// Otherwise the reference points into the call stack and must not be kept once that frame is
// popped.
const CallFrame& ObjectNames::frame() const {
    static const CallFrame none;
    return runtime_.callFrames.empty() ? none : runtime_.callFrames.back();
}

// Repeated names skip the making of the key. The method is const yet writes the ring, so two
// threads must not share one ObjectNames.
HashedKey ObjectNames::keyOf(std::u16string_view text) const {
    for (const RecentKey& recent : recent_) {
        if (recent.used && sameShortText(recent.text, text)) return {recent.key, recent.hash};
    }
    // Slots are replaced in turn, the one filled longest ago first; a hit does not renew its slot.
    RecentKey& made = recent_[nextRecent_];
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    made.used = false;  // until it is whole, should an allocation fail
    made.text = text;
    made.key = nameKey(text);
    made.hash = hashedKey(made.key).hash;
    made.used = true;
    return {made.key, made.hash};
}

// Null when the index is negative or past the list; each caller tests for it before reading the
// player.
const Player* ObjectNames::localPlayer() const {
    const std::int32_t index = state_.localPlayer;
    if (index < 0 || static_cast<std::size_t>(index) >= state_.players.size()) return nullptr;
    return &state_.players[static_cast<std::size_t>(index)];
}

KeyedName keyedName(std::u16string_view text) {
    KeyedName made{std::u16string(text), nameKey(text)};
    made.hash = hashedKey(made.key).hash;
    const std::u16string_view key = made.key;
    // A plain key is none of the four words resolveCharacterBy treats apart, so
    // resolvePlainCharacter gives the same answer for it. A context word added there must be added
    // here as well.
    made.plain = key != u"relate"sv && key != u"this"sv && key != u"main"sv && key != u"party"sv;
    return made;
}

ScriptValue ObjectNames::resolveCharacter(std::u16string_view text, std::int32_t map, bool raiseError) const {
    return resolveCharacterBy(text, keyOf(text), map, raiseError);
}

// The order decides who wins: "this" and "relate" go to the frame before any name is searched,
// while "main" and "party" are tried only after the search, so a character really named "main"
// hides the controlled one. The key does the lookup; the text serves the error messages.
ScriptValue ObjectNames::resolveCharacterBy(std::u16string_view text, const HashedKey& key, std::int32_t map,
                                            bool raiseError) const {
    const std::u16string_view name = key.key;
    if (name == u"relate"sv) {
        const CallFrame& own = frame();
        const std::int32_t related = own.relateCharacter;
        // CharacterReadingZero is let through beside the real indices and reaches the caller as
        // the index, so code that takes the reference has to expect it.
        if (related >= 0 || related == CharacterReadingZero) {
            return reference(ScriptValueKind::character, related, own.map);
        }
        // The related thing may be an item: the result is then of kind item with an Empty owner,
        // though a character was asked for. A caller has to look at the kind.
        if (related == RelatedIsItem) return {ScriptValueKind::item, Variant::fromLong(own.relateItem), Variant()};
    } else if (name == u"this"sv) {
        const CallFrame& own = frame();
        const std::int32_t self = own.thisCharacter;
        if (self >= 0 || self == CharacterReadingZero) return reference(ScriptValueKind::character, self, own.map);
    }
    std::int32_t foundMap = -1;
    std::int32_t index = -1;
    Maps& maps = state_.maps;
    // Goes down to -1, one list further than the objects resolved by resolveOnMaps, which stop at
    // 0.
    if (searchMaps(maps, NamedKind::Character, key, map, -1, foundMap, index)) {
        return reference(ScriptValueKind::character, index, foundMap);
    }
    const ScriptValue none = reference(ScriptValueKind::character, -1, -1);
    if (name != u"main"sv && name != u"party"sv) {
        if (raiseError) fail(u"Character \"", text, u"\" is not valid.");
        return none;
    }
    const Player* player = localPlayer();
    if (player == nullptr || player->controlledMember < 0) {
        if (raiseError) {
            raise(err::Custom, u"Character \"main\"/\"party\" cannot be used as there is no controlled party member.");
        }
        return none;
    }
    if (name == u"main"sv) {
        // The controlled member is found by name, not through the character index in the party:
        // member 2 is the character named "p2". The map given by the caller still limits this
        // search.
        const std::u16string partyName = u"p" + toText(player->controlledMember);
        if (searchMaps(maps, NamedKind::Character, hashedKey(partyName), map, -1, foundMap, index)) {
            return reference(ScriptValueKind::character, index, foundMap);
        }
        if (raiseError) fail(u"Character \"", text, u"\" is not valid.");
        return none;
    }
    // "party": the characters of the members still in play on the player's map, in party order.
    std::vector<Variant> kept;
    const std::int32_t playerMap = player->mapIndex;
    // The list at -1 counts as a map here. With any other index out of range the party comes out
    // as an empty list, and nothing raises even with raiseError set.
    if (playerMap >= -1 && playerMap <= maps.upper()) {
        const std::vector<Character>& characters = maps[playerMap].characters;
        for (const PartyMember& member : player->party) {
            const std::int32_t c = member.character;
            // A member may have no character, or an index past the list. Members on 4, -1 and 7,
            // where 7 has nonExistent set, give a list holding only 4.
            if (c < 0 || static_cast<std::size_t>(c) >= characters.size()) continue;
            if (characters[static_cast<std::size_t>(c)].nonExistent == 0) kept.push_back(Variant::fromLong(c));
        }
    }
    return {ScriptValueKind::characterList, Variant::fromArray(VarType::Long, std::move(kept)),
            Variant::fromLong(playerMap)};
}

// The name search and the failure of resolveCharacterBy without its context words; "this" given
// here would be looked up as an ordinary name. Both must keep the same search range and error
// text.
ScriptValue ObjectNames::resolvePlainCharacter(std::u16string_view text, const HashedKey& key, std::int32_t map,
                                               bool raiseError) const {
    std::int32_t foundMap = -1;
    std::int32_t index = -1;
    if (searchMaps(state_.maps, NamedKind::Character, key, map, -1, foundMap, index)) {
        return reference(ScriptValueKind::character, index, foundMap);
    }
    if (raiseError) fail(u"Character \"", text, u"\" is not valid.");
    return reference(ScriptValueKind::character, -1, -1);
}

// Gives the members on one map only, the highest that has any: with some on maps 1 and 3, those on
// 3 are the answer. Inside the list the indices fall, so characters 0, 2 and 5 come out as 5, 2,
// 0. A failure without raiseError has an Empty value, not -1.
ScriptValue ObjectNames::resolveTeam(std::u16string_view text, bool raiseError) const {
    const ScriptValue none{ScriptValueKind::characterList, Variant(), Variant()};
    // Asked not to raise, so that the message for an unknown team is the one below.
    const std::int32_t team = findTeam(state_, text, false);
    if (team < 0) {
        if (raiseError) fail(u"Team \"", text, u"\" does not exist.");
        return none;
    }
    const Maps& maps = state_.maps;
    for (std::int32_t m = maps.upper(); m >= -1; --m) {
        const std::vector<Character>& characters = maps[m].characters;
        // Every character of the map is looked at, so the work is counted by the size of the list,
        // whether or not one matches.
        state_.workDone += static_cast<std::int64_t>(characters.size()) * RecordUnits;
        std::vector<Variant> members;
        for (std::int32_t i = static_cast<std::int32_t>(characters.size()) - 1; i >= 0; --i) {
            if (characters[static_cast<std::size_t>(i)].team == team) members.push_back(Variant::fromLong(i));
        }
        if (!members.empty()) {
            return {ScriptValueKind::characterList, Variant::fromArray(VarType::Long, std::move(members)),
                    Variant::fromLong(m)};
        }
    }
    if (raiseError) fail(u"There are no characters in the \"", text, u"\" team.");
    return none;
}

ScriptValue ObjectNames::resolveVehicle(std::u16string_view text, std::int32_t map, bool raiseError) const {
    const HashedKey key = keyOf(text);
    const std::u16string_view name = key.key;
    const CallFrame& own = frame();
    ScriptValue result;
    // Tested before any search, so a vehicle named "main" cannot be reached by that name, unlike a
    // character. The map argument plays no part in this case.
    if (name == u"main"sv) {
        const Player* player = localPlayer();
        if (player == nullptr || player->controlledMember < 0) {
            if (raiseError)
                raise(err::Custom, u"Vehicle \"main\" cannot be used as there is no controlled party member.");
            return reference(ScriptValueKind::vehicle, -1, -1);
        }
        // The vehicle the controlled character drives; -1 on foot, which is no error.
        std::int32_t vehicle = -1;
        const std::int32_t member = player->controlledMember;
        const Maps& maps = state_.maps;
        // The controlled member, the player's map and the character index are each checked before
        // use; if one is out of range, the vehicle stays -1 as for a character on foot.
        if (static_cast<std::size_t>(member) < player->party.size() && player->mapIndex >= -1 &&
            player->mapIndex <= maps.upper()) {
            const std::vector<Character>& characters = maps[player->mapIndex].characters;
            const std::int32_t c = player->party[static_cast<std::size_t>(member)].character;
            if (c >= 0 && static_cast<std::size_t>(c) < characters.size()) {
                vehicle = characters[static_cast<std::size_t>(c)].vehicleIndex;
            }
        }
        return reference(ScriptValueKind::vehicle, vehicle, player->mapIndex);
    }
    if (name == u"relate"sv && fromFrame(own.relateVehicle, own, ScriptValueKind::vehicle, result)) return result;
    if (name == u"this"sv && fromFrame(own.thisVehicle, own, ScriptValueKind::vehicle, result)) return result;
    return resolveOnMaps(state_.maps, NamedKind::Vehicle, ScriptValueKind::vehicle, text, key, map, raiseError,
                         u"Vehicle \"");
}

ScriptValue ObjectNames::resolveTurret(std::u16string_view text, std::int32_t map, bool raiseError) const {
    const HashedKey key = keyOf(text);
    const std::u16string_view name = key.key;
    const CallFrame& own = frame();
    ScriptValue result;
    // Only these two words are read from the frame; "main" is an ordinary name for a turret.
    if (name == u"relate"sv && fromFrame(own.relateTurret, own, ScriptValueKind::turret, result)) return result;
    if (name == u"this"sv && fromFrame(own.thisTurret, own, ScriptValueKind::turret, result)) return result;
    return resolveOnMaps(state_.maps, NamedKind::Turret, ScriptValueKind::turret, text, key, map, raiseError,
                         u"Turret \"");
}

ScriptValue ObjectNames::resolveSpawn(std::u16string_view text, bool raiseError) const {
    ScriptValue result;
    const HashedKey key = keyOf(text);
    // "relate" has no meaning of its own for a spawn and is searched as a name; zones and doors do
    // the same.
    if (key.key == u"this"sv && fromFrame(frame().thisSpawn, frame(), ScriptValueKind::spawn, result)) return result;
    return resolveOnMaps(state_.maps, NamedKind::Spawn, ScriptValueKind::spawn, text, key, AllMaps, raiseError,
                         u"Spawn \"");
}

ScriptValue ObjectNames::resolveZone(std::u16string_view text, bool raiseError) const {
    ScriptValue result;
    const HashedKey key = keyOf(text);
    if (key.key == u"this"sv && fromFrame(frame().thisZone, frame(), ScriptValueKind::zone, result)) return result;
    return resolveOnMaps(state_.maps, NamedKind::Zone, ScriptValueKind::zone, text, key, AllMaps, raiseError,
                         u"Zone \"");
}

ScriptValue ObjectNames::resolveDoor(std::u16string_view text, bool raiseError) const {
    ScriptValue result;
    const HashedKey key = keyOf(text);
    if (key.key == u"this"sv && fromFrame(frame().thisDoor, frame(), ScriptValueKind::door, result)) return result;
    return resolveOnMaps(state_.maps, NamedKind::Door, ScriptValueKind::door, text, key, AllMaps, raiseError,
                         u"Door \"");
}

// No context words at all: "this" is searched as a name, as it is for lights and fields.
ScriptValue ObjectNames::resolveObject(std::u16string_view text, bool raiseError) const {
    return resolveOnMaps(state_.maps, NamedKind::DynamicObject, ScriptValueKind::dynamicObject, text, keyOf(text),
                         AllMaps, raiseError, u"Object \"");
}

ScriptValue ObjectNames::resolveLight(std::u16string_view text, bool raiseError) const {
    return resolveOnMaps(state_.maps, NamedKind::Light, ScriptValueKind::light, text, keyOf(text), AllMaps, raiseError,
                         u"Light \"");
}

ScriptValue ObjectNames::resolveField(std::u16string_view text, bool raiseError) const {
    return resolveOnMaps(state_.maps, NamedKind::Field, ScriptValueKind::field, text, keyOf(text), AllMaps, raiseError,
                         u"Field \"");
}

// A member's name is its number in the party: with three members "2" finds the last and "3" finds
// none. The owner is the player's index, not a map, and a miss has an Empty value instead of -1.
ScriptValue ObjectNames::resolvePartyMember(std::u16string_view text, std::int32_t player, bool raiseError) const {
    const NameKey key(text);
    const std::u16string_view name = key.view();
    if (player >= 0 && static_cast<std::size_t>(player) < state_.players.size()) {
        const auto& party = state_.players[static_cast<std::size_t>(player)].party;
        for (std::int32_t n = static_cast<std::int32_t>(party.size()) - 1; n >= 0; --n) {
            if (name == toText(n)) return reference(ScriptValueKind::partyMember, n, player);
        }
    }
    if (raiseError) fail(u"Character \"", text, u"\" is not loaded.");
    return {ScriptValueKind::partyMember, Variant(), Variant()};
}

ScriptValue ObjectNames::resolveItem(std::u16string_view text, bool raiseError) const {
    const NameKey key(text);
    const std::u16string_view name = key.view();
    const CallFrame& own = frame();
    auto item = [](std::int32_t index) {
        return ScriptValue{ScriptValueKind::item, Variant::fromLong(index), Variant()};
    };
    if (name == u"relate"sv && own.relateItem >= 0) return item(own.relateItem);
    if (name == u"this"sv && own.thisItem >= 0) return item(own.thisItem);
    // Item types belong to the game data, not to a map, so the owner stays Empty. The first type
    // with the name wins.
    for (std::size_t i = 0; i < data_.itemTypes.size(); ++i) {
        if (hasNameKey(data_.itemTypes[i].name, name)) return item(static_cast<std::int32_t>(i));
    }
    if (raiseError) fail(u"Item \"", text, u"\" does not exist.");
    return item(-1);
}

// Compares the text as given, not its key. The lowest slot wins, so a map loaded a second time
// into a further slot does not change what its name finds. The flag keeps an interface and a map
// of the same name apart.
std::int32_t ObjectNames::findMap(std::u16string_view text, bool interface) const {
    const Maps& maps = state_.maps;
    for (std::int32_t m = 0; m <= maps.upper(); ++m) {
        if ((maps[m].isInterface != 0) == interface && maps[m].name == text) return m;
    }
    return -1;
}

// Merely naming a map can load it. The search comes first so that a loaded map is not loaded
// again, and is repeated afterwards to learn its slot; if it is still not found, the index is -1.
ScriptValue ObjectNames::loadedMap(std::u16string_view text, bool interface) const {
    std::int32_t found = findMap(text, interface);
    if (found < 0) {
        loadMapByName(loader_, text, interface);
        found = findMap(text, interface);
    }
    return {ScriptValueKind::map, Variant::fromLong(found), Variant()};
}

// Takes no raiseError: an empty name quietly gives -1, while "main" without a map raises.
ScriptValue ObjectNames::resolveMap(std::u16string_view text) const {
    const NameKey key(text);
    const std::u16string_view name = key.view();
    const ScriptValue none{ScriptValueKind::map, Variant::fromLong(-1), Variant()};
    if (name.empty()) return none;
    if (name == u"main"sv) {
        const Player* player = localPlayer();
        if (player == nullptr || player->mapIndex < 0) {
            raise(err::Custom, u"Cannot use map \"main\" as the player is currently not in a map.");
        }
        return {ScriptValueKind::map, Variant::fromLong(player->mapIndex), Variant()};
    }
    // Both words mean the map of the running frame. When that index is out of range, the word
    // falls through and is treated as the name of a map to load.
    if (name == u"this"sv || name == u"relate"sv) {
        const std::int32_t map = frame().map;
        if (map >= 0 && map <= state_.maps.upper()) {
            if (state_.maps[map].isInterface != 0) {
                raise(err::Custom,
                      u"Cannot use map \"this\" in an interface. Use \"main\" to get the map the player is on.");
            }
            return {ScriptValueKind::map, Variant::fromLong(map), Variant()};
        }
    }
    return loadedMap(text, false);
}

// Knows no context words, so "main" here names an interface like any other text.
ScriptValue ObjectNames::resolveInterfaceMap(std::u16string_view text) const {
    if (NameKey(text).view().empty()) return {ScriptValueKind::map, Variant::fromLong(-1), Variant()};
    return loadedMap(text, true);
}

}  // namespace yeb
