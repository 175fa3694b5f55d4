#include "game/game_information_players.h"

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

std::vector<InventoryEntry> readPlayerInventory(ByteBuffer& buffer) {
    return buffer.readArray<InventoryEntry>(InventoryEntryBytes, [](ByteBuffer& b) {
        InventoryEntry entry;
        entry.itemType = UnresolvedRecord;
        entry.itemId = b.readIdentifier();
        entry.count = b.readInt32();
        return entry;
    });
}

// The level table: for each stored statistic its identifier, then its value at every level from the lowest.
// Statistics the game does not define are passed over. A file stores a value for every level of every
// statistic, so a table with more cells than bytes are left cannot come from a real file.
LevelTable readLevelTable(ByteBuffer& buffer, const PartyMember& member,
                          const std::vector<StatDefinition>& statistics) {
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
            const std::int32_t value = buffer.readInt32();
            if (statistic >= 0) table.at(static_cast<std::int32_t>(member.minimumLevel + row), statistic) = value;
        }
    }
    return table;
}

PartyMember readMember(ByteBuffer& buffer, const GameData& data) {
    PartyMember member;
    member.character = buffer.readInt32();
    buffer.readString(member.name);
    member.level = buffer.readInt32();
    member.minimumLevel = buffer.readInt32();
    member.maximumLevel = buffer.readInt32();
    member.experience = buffer.readInt32();
    member.experienceBase = buffer.readInt32();
    member.experienceStep = buffer.readInt32();
    member.statTable = readLevelTable(buffer, member, data.statDefinitions);
    buffer.readValues(member.valueList);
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

void writeMember(ByteBuffer& buffer, const GameData& data, const PartyMember& member) {
    buffer.appendInt32(member.character);
    buffer.appendString(member.name);
    for (std::int32_t value : {member.level, member.minimumLevel, member.maximumLevel, member.experience,
                               member.experienceBase, member.experienceStep}) {
        buffer.appendInt32(value);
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
    buffer.appendArray(std::span<const std::int32_t>(member.valueList),
                       [](ByteBuffer& b, std::int32_t value) { b.appendInt32(value); });
}

}  // namespace

void readPlayers(ByteBuffer& buffer, std::int32_t version, bool fromSave, const GameData& data, GameState& state) {
    // Party characters stand on no map yet, so the readers ask no service of the world for them; their
    // references are identifiers, so no old index is noted.
    const NoMapServices noServices;
    UnknownIndices unknown;
    const MapContext context{data, noServices, unknown, nullptr};
    const std::int32_t upper = buffer.readUpperBound(PlayerMinimumBytes + (fromSave ? 4 : 0));
    std::vector<Player> players(static_cast<std::size_t>(upper + 1));
    std::vector<Character>& partyCharacters = state.maps[-1].characters;
    if (upper >= 0) partyCharacters.clear();
    for (std::int32_t p = 0; p <= upper; ++p) {
        const BufferScope playerScope(buffer, u"players", p);
        Player& player = players[static_cast<std::size_t>(p)];
        player.money = buffer.readCurrency();
        player.inventory = readPlayerInventory(buffer);
        player.controlledMember = buffer.readInt32();
        const std::int32_t partyUpper = buffer.readUpperBound(MemberMinimumBytes);
        const std::int32_t characterBase = upperBound(partyCharacters) + 1;
        std::int32_t prev = NoRecord;
        // The party and its character slots grow member by member, as far as the file really holds members.
        for (std::int32_t i = 0; i <= partyUpper; ++i) {
            const BufferScope memberScope(buffer, u"party", i);
            player.party.push_back(readMember(buffer, data));
            partyCharacters.emplace_back();
            if (fromSave) continue;
            readNewCharacter(buffer, StoredForm{version, false}, partyCharacters.back(), context);
            joinParty(player, p, i, characterBase, prev, partyCharacters.back());
        }
        player.mapIndex = fromSave ? buffer.readInt32() : NoRecord;
    }
    reindexNames(state.maps[-1]);
    state.players = std::move(players);
}

void resolvePartyReferences(const GameData& data, GameState& state, const Player& player) {
    for (const PartyMember& member : player.party) {
        resolveCharacterReferences(data, state.maps, player.mapIndex, member.character, false);
    }
}

void writePlayers(ByteBuffer& buffer, const GameData& data, const std::vector<Player>& players) {
    buffer.appendArray(std::span<const Player>(players), [&data](ByteBuffer& b, const Player& player) {
        b.appendCurrency(player.money);
        b.appendArray(std::span<const InventoryEntry>(player.inventory),
                      [&data](ByteBuffer& out, const InventoryEntry& entry) {
                          writeReference(out, entry.itemType, entry.itemId, data.itemTypes);
                          out.appendInt32(entry.count);
                      });
        b.appendInt32(player.controlledMember);
        b.appendArray(std::span<const PartyMember>(player.party),
                      [&data](ByteBuffer& out, const PartyMember& member) { writeMember(out, data, member); });
        b.appendInt32(player.mapIndex);
    });
}

}  // namespace yeb
