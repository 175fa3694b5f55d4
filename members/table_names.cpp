/*
 * Turns a name given by a script into the position of the matching entry in one of the game's
 * tables. The finders for teams, statistics, sounds, equipment areas and effects differ mainly in
 * their table and the words of their error, and share lookUp, which scans from the front through
 * lowestMatch. Texture pieces are split by type and accept a placeholder name, so their finder
 * calls lowestMatch itself and raises its own error.
 */
#include "members/table_names.h"

#include "base/error.h"
#include "base/text.h"
#include "game/name_index.h"

namespace yeb {
namespace {

template <class Table>
std::int32_t lowestMatch(const Table& table, std::u16string_view text) {
    // Made once before the loop, as the same key is compared with each entry in turn.
    const NameKey wanted(text);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (hasNameKey(table[i].name, wanted.view())) return static_cast<std::int32_t>(i);
    }
    return -1;
}

template <class Table>
std::int32_t lookUp(const Table& table, std::u16string_view text, bool raiseError, std::u16string_view before,
                    std::u16string_view after) {
    const std::int32_t found = lowestMatch(table, text);
    if (found < 0 && raiseError) {
        raise(err::Custom, std::u16string(before) + std::u16string(text) + std::u16string(after));
    }
    return found;
}

}  // namespace

bool sameName(std::u16string_view given, std::u16string_view stored) {
    return toLower(trimSpaces(given)) == toLower(trimSpaces(stored));
}

std::int32_t findTeam(const GameState& state, std::u16string_view text, bool raiseError) {
    return lookUp(state.teams, text, raiseError, u"Team \"", u"\" does not exist.");
}

std::int32_t findStatistic(const GameData& data, std::u16string_view text, bool raiseError) {
    return lookUp(data.statDefinitions, text, raiseError, u"Statistic \"", u"\" does not exist.");
}

std::int32_t findSound(const GameData& data, std::u16string_view text, bool raiseError) {
    return lookUp(data.soundResources, text, raiseError, u"Sound/Music \"", u"\" does not exist.");
}

std::int32_t findEquipmentArea(const GameData& data, std::u16string_view text, bool raiseError) {
    return lookUp(data.equipmentAreas, text, raiseError, u"Area of equipment \"", u"\" does not exist.");
}

std::int32_t findTexturePiece(const GameData& data, std::u16string_view text, std::int32_t pieceType, bool raiseError) {
    // Checked before the table is picked, since pieceType indexes characterPieces directly; the
    // next line relies on raise not returning.
    if (pieceType < 0 || pieceType >= PieceKindCount) raise(err::Subscript);
    const auto& pieces = data.characterPieces[static_cast<std::size_t>(pieceType)];
    const std::int32_t found = lowestMatch(pieces, text);
    // The scan comes first, so a piece stored under the name "(none)" still gives its own index.
    if (found >= 0 || sameName(text, u"(none)")) return found;
    if (raiseError) {
        raise(err::Custom, u"Character texture piece \"" + std::u16string(text) +
                               u"\" does not exist. Ensure you picked the correct character texture piece type.");
    }
    return -1;
}

ScriptValue resolveEffect(const GameData& data, std::u16string_view text, bool raiseError) {
    const std::int32_t found = lookUp(data.dynamicObjectTypes, text, raiseError, u"Effect \"", u"\" does not exist.");
    // With raiseError off a miss still has kind effect, with -1 as its value, so the kind alone
    // does not tell a hit.
    return {ScriptValueKind::effect, Variant::fromLong(found), Variant()};
}

}  // namespace yeb
