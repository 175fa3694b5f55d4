#include "game/game_information_players.h"

#include <algorithm>
#include <span>
#include <string>
#include <type_traits>

#include "base/error.h"
#include "base/text.h"
#include "game/map_io.h"
#include "game/name_index.h"
#include "game/references.h"

namespace yeb {

namespace {

constexpr std::size_t InventoryEntryBytes = 20;  // identifier, count
constexpr std::size_t MemberMinimumBytes = 40;   // character, name, six numbers, two upper bounds
constexpr std::size_t PlayerMinimumBytes = 20;   // money, two upper bounds, controlled member

// The item an entry names: a reader keeps its identifier, to be resolved once the item types are loaded; a
// writer stores the identifier by the rule of references; a describer tells both.
void syncItem(FieldReader& sync, InventoryEntry& entry, const GameData&) {
    entry.itemType = UnresolvedRecord;
    entry.itemId = sync.buffer().readIdentifier();
}
void syncItem(FieldWriter& sync, const InventoryEntry& entry, const GameData& data) {
    writeReference(sync.buffer(), entry.itemType, entry.itemId, data.itemTypes);
}
void syncItem(FieldDescriber& sync, const InventoryEntry& entry, const GameData&) {
    sync.reference("itemType", entry.itemType, entry.itemId);
}

template <class Sync, class Entry>
void syncInventoryEntry(Sync& sync, Entry& entry, const GameData& data) {
    syncItem(sync, entry, data);
    sync.field("count", entry.count, Quantity::Count);
}

// A member's fields before its level table. Levels, experience and what leaving a level takes are amounts, as
// a script's are: the world adds and multiplies them with the overflow fault, and a level below the 32-bit
// low end's neighbour would step past it.
template <class Sync, class Member>
void syncMemberHead(Sync& sync, Member& member) {
    sync.field("character", member.character, AnyValue);  // the references' check keeps it in range
    sync.field("name", member.name);
    sync.field("level", member.level, Quantity::Amount);
    sync.field("minimumLevel", member.minimumLevel, Quantity::Amount);
    sync.field("maximumLevel", member.maximumLevel, Quantity::Amount);
    sync.field("experience", member.experience, Quantity::Amount);
    sync.field("experienceBase", member.experienceBase, Quantity::Amount);
    sync.field("experienceStep", member.experienceStep, Quantity::Amount);
}

// A statistic at a level, as a script's statistic is.
constexpr StoredNumber LevelValue{Quantity::Amount};

// The level table: for each stored statistic its identifier, then its value at every level from the lowest.
// Statistics the game does not define are passed over. A file stores a value for every level of every
// statistic, so a table with more cells than bytes are left cannot come from a real file.
LevelTable readLevelTable(FieldReader& sync, const PartyMember& member, const std::vector<StatDefinition>& statistics) {
    ByteBuffer& buffer = sync.buffer();
    const std::size_t rangeOffset = buffer.offset() - 5 * sizeof(std::int32_t);  // at the lowest level
    if (statistics.empty()) {
        buffer.failAt(err::Subscript,
                      u"Party member \"" + member.name + u"\" has no level table: the game defines no statistic,",
                      buffer.offset());
    }
    const std::int64_t levelCount = static_cast<std::int64_t>(member.maximumLevel) - member.minimumLevel + 1;
    const std::u16string levels = u"Party member \"" + member.name + u"\" has levels " + toText(member.minimumLevel) +
                                  u" to " + toText(member.maximumLevel);
    if (levelCount < 1) buffer.failAt(err::Subscript, levels + u", which no level table can hold,", rangeOffset);
    if (!buffer.holds(static_cast<std::uint64_t>(levelCount) * statistics.size())) {
        buffer.failAt(err::InputPastEnd,
                      levels + u", whose level table does not fit the " +
                          toText(static_cast<long long>(buffer.remainingAtMost())) + u" bytes left,",
                      rangeOffset);
    }
    LevelTable table(member.minimumLevel, static_cast<std::int32_t>(levelCount),
                     static_cast<std::int32_t>(statistics.size()));
    const std::int32_t storedUpper = buffer.readUpperBound(16 + 4 * static_cast<std::size_t>(levelCount));
    for (std::int32_t stored = 0; stored <= storedUpper; ++stored) {
        std::int32_t statistic = UnresolvedRecord;
        resolveReference(statistic, buffer.readIdentifier(), statistics);
        for (std::int64_t row = 0; row < levelCount; ++row) {
            std::int32_t value = 0;
            sync.field("statTable", value, LevelValue);
            if (statistic >= 0) table.at(static_cast<std::int32_t>(member.minimumLevel + row), statistic) = value;
        }
    }
    return table;
}

PartyMember readMember(FieldReader& sync, const GameData& data) {
    PartyMember member;
    syncMemberHead(sync, member);
    member.statTable = readLevelTable(sync, member, data.statDefinitions);
    sync.values("valueList", member.valueList, AnyValue);  // kept for the next save alone: nothing reads them
    return member;
}

// A new game's party member i of player p, whose character is c at characterIndex. prev is the nearest
// earlier member whose character exists (-1 none) and becomes i when c exists.
void joinParty(Player& player, std::int32_t p, std::int32_t i, std::int32_t characterBase, std::int32_t& prev,
               Character& c) {
    PartyMember& member = player.party[static_cast<std::size_t>(i)];
    c.name = toText(i);
    c.name.insert(c.name.begin(), u'P');
    c.playerIndex = p;
    c.member = i;
    if (prev >= 0) c.followTarget = characterBase + prev;
    if (c.nonExistent == 0) {
        if (prev < 0) player.controlledMember = i;
        prev = i;
    }
    if (!c.equipment.empty()) c.equipment.front().itemType = NoRecord;
    member.character = characterBase + i;
    const std::size_t statistics =
        std::min<std::size_t>(c.stats.size(), static_cast<std::size_t>(member.statTable.statCount()));
    for (std::size_t s = 0; s < statistics; ++s) {
        const std::int32_t value = member.statTable.at(member.minimumLevel, static_cast<std::int32_t>(s));
        c.stats[s].maximum = value;
        c.stats[s].current = value;
    }
}

std::int32_t levelValue(const LevelTable& table, std::int32_t level, std::int32_t statistic) {
    const bool held = level >= table.firstLevel() && level <= table.lastLevel() && statistic < table.statCount();
    return held ? table.at(level, statistic) : 0;
}

// The level table in its saved form: a row per statistic of the game, a value for every level of the member's
// range (0 where the table holds none); a describer tells the cells the table holds.
void syncLevelTable(FieldWriter& sync, const PartyMember& member, const GameData& data) {
    ByteBuffer& buffer = sync.buffer();
    // Every member's range is its table's, as it was read: only a range no load could give is wider, and its
    // values for every level would make a save of gigabytes of zeros, which no load takes back. A member made
    // without a table (none the game makes) writes the zeros of one level.
    const std::int64_t levels = static_cast<std::int64_t>(member.maximumLevel) - member.minimumLevel + 1;
    const LevelTable& table = member.statTable;
    if (levels > std::max<std::int64_t>(static_cast<std::int64_t>(table.lastLevel()) - table.firstLevel() + 1, 1)) {
        raise(err::Overflow, u"Party member \"" + member.name + u"\" has levels " + toText(member.minimumLevel) +
                                 u" to " + toText(member.maximumLevel) + u", more than its level table holds");
    }
    buffer.appendInt32(upperBound(data.statDefinitions));
    for (std::size_t s = 0; s < data.statDefinitions.size(); ++s) {
        buffer.appendIdentifier(data.statDefinitions[s].id);
        // A 64-bit count: a reversed or huge range writes nothing rather than looping past the ints.
        for (std::int64_t level = member.minimumLevel; level <= member.maximumLevel; ++level) {
            buffer.appendInt32(
                levelValue(member.statTable, static_cast<std::int32_t>(level), static_cast<std::int32_t>(s)));
        }
    }
}
void syncLevelTable(FieldDescriber& sync, const PartyMember& member, const GameData&) {
    const LevelTable& table = member.statTable;
    for (std::int32_t level = table.firstLevel(); level <= table.lastLevel(); ++level) {
        const std::string row =
            FieldDescriber::element("statTable", static_cast<std::size_t>(level - table.firstLevel()));
        for (std::int32_t s = 0; s < table.statCount(); ++s) {
            sync.field(FieldDescriber::element(row, static_cast<std::size_t>(s)), table.at(level, s), LevelValue);
        }
    }
}

// The entries of a list: a writer stores the upper bound before them, a describer names each.
template <class T, class Each>
void syncList(FieldWriter& sync, const char*, const std::vector<T>& list, Each each) {
    sync.buffer().appendInt32(upperBound(list));
    for (const T& entry : list) each(entry);
}
template <class T, class Each>
void syncList(FieldDescriber& sync, const char* name, const std::vector<T>& list, Each each) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const FieldDescriber::Entry entry(sync, name, i);
        each(list[i]);
    }
}

// The players in their saved form, for the writer and the describer; the reader, which also reads a new
// game's form, follows the same order in readPlayers.
template <class Sync>
void syncSavedPlayers(Sync& sync, const GameData& data, const std::vector<Player>& players) {
    syncList(sync, "players", players, [&](const Player& player) {
        sync.field("money", player.money, Quantity::Money);
        syncList(sync, "inventory", player.inventory,
                 [&](const InventoryEntry& entry) { syncInventoryEntry(sync, entry, data); });
        sync.field("controlledMember", player.controlledMember, AnyValue);  // a party index, checked where used
        syncList(sync, "party", player.party, [&](const PartyMember& member) {
            syncMemberHead(sync, member);
            syncLevelTable(sync, member, data);
            if constexpr (std::is_same_v<Sync, FieldWriter>) {
                sync.buffer().appendArray(std::span<const std::int32_t>(member.valueList),
                                          [](ByteBuffer& b, std::int32_t value) { b.appendInt32(value); });
            }
        });
        sync.field("mapIndex", player.mapIndex, AnyValue);  // the references' check keeps it in range
    });
}

}  // namespace

void readPlayers(ByteBuffer& buffer, StoredForm form, const GameData& data, GameState& state) {
    const bool fromSave = form.saved;
    // Party characters stand on no map yet, so the readers ask no service of the world for them; their
    // references are identifiers, so no old index is noted.
    const NoMapServices noServices;
    UnknownIndices unknown;
    const MapContext context{data, noServices, unknown, nullptr};
    const std::int32_t upper = buffer.readUpperBound(PlayerMinimumBytes + (fromSave ? 4 : 0));
    std::vector<Player> players(static_cast<std::size_t>(upper + 1));
    std::vector<Character>& partyCharacters = state.maps[-1].characters;
    if (upper >= 0) partyCharacters.clear();
    FieldReader sync(buffer, form);
    for (std::int32_t p = 0; p <= upper; ++p) {
        const BufferScope playerScope(buffer, u"players", p);
        Player& player = players[static_cast<std::size_t>(p)];
        sync.field("money", player.money, Quantity::Money);
        player.inventory.resize(static_cast<std::size_t>(buffer.readUpperBound(InventoryEntryBytes) + 1));
        for (std::size_t i = 0; i < player.inventory.size(); ++i) {
            const BufferScope entryScope(buffer, u"inventory", static_cast<std::int32_t>(i));
            syncInventoryEntry(sync, player.inventory[i], data);
        }
        sync.field("controlledMember", player.controlledMember, AnyValue);
        const std::int32_t partyUpper = buffer.readUpperBound(MemberMinimumBytes);
        const std::int32_t characterBase = upperBound(partyCharacters) + 1;
        std::int32_t prev = NoRecord;
        // The party and its character slots grow member by member, as far as the file really holds members.
        for (std::int32_t i = 0; i <= partyUpper; ++i) {
            const BufferScope memberScope(buffer, u"party", i);
            player.party.push_back(readMember(sync, data));
            partyCharacters.emplace_back();
            if (fromSave) continue;
            readNewCharacter(buffer, form, partyCharacters.back(), context);
            joinParty(player, p, i, characterBase, prev, partyCharacters.back());
        }
        player.mapIndex = NoRecord;
        if (fromSave) sync.field("mapIndex", player.mapIndex, AnyValue);
    }
    reindexNames(state.maps[-1]);
    state.players = std::move(players);
}

void resolvePartyReferences(const GameData& data, GameState& state, const Player& player) {
    for (const PartyMember& member : player.party) {
        resolveCharacterReferences(data, state.maps, player.mapIndex, member.character, false);
    }
}

void writePlayers(FieldWriter& sync, const GameData& data, const std::vector<Player>& players) {
    syncSavedPlayers(sync, data, players);
}

void describePlayers(FieldDescriber& sync, const GameData& data, const std::vector<Player>& players) {
    syncSavedPlayers(sync, data, players);
}

}  // namespace yeb
