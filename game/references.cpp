/*
 * Looks up the identifiers kept in item types, characters and player inventories and sets the
 * table index that stands beside each. All of them are resolved against the tables of the same
 * game data, which must be loaded by then. A character that does not come from a save also gains
 * the bonuses of the items it wears, so resolving it again would add them again.
 */
#include "game/references.h"

#include "base/error.h"

namespace yeb {

void resolveItemTypeReferences(GameData& data, std::int32_t index) {
    ItemType& item = data.itemTypes.at(static_cast<std::size_t>(index));
    resolveReference(item.bulletLook, item.bulletLookId, data.dynamicObjectTypes);
    resolveReference(item.explosionLook, item.explosionLookId, data.dynamicObjectTypes);
    resolveReference(item.soundIndex, item.soundId, data.soundResources);
    for (BodyPieceSet& body : item.bodyPieces) {
        for (int kind = 0; kind < PieceKindCount; ++kind) {
            auto& pieceIndex = body.pieceIndex[static_cast<std::size_t>(kind)];
            // The copy takes the index as it is at this moment, so it relies on BodyPiece being
            // numbered below ArmsPiece, and ShirtPiece below SleevesPiece, for the loop to have
            // resolved them already.
            if (kind == ArmsPiece) {
                pieceIndex = body.pieceIndex[BodyPiece];
            } else if (kind == SleevesPiece) {
                pieceIndex = body.pieceIndex[ShirtPiece];
            } else {
                resolveReference(pieceIndex, body.pieceId[static_cast<std::size_t>(kind)],
                                 data.characterPieces[static_cast<std::size_t>(kind)]);
            }
        }
    }
    // Ammunition is itself an item type, so the whole item table must be loaded before the first
    // item is resolved.
    resolveReference(item.ammunition, item.ammunitionId, data.itemTypes);
}

namespace {

// value + bonus; error 6 when the sum does not fit 32 bits.
std::int32_t raisedBy(std::int32_t value, std::int32_t bonus) {
    // Added in 64 bits so that the check sees the true sum: 2147483647 + 1 raises the error
    // instead of wrapping round.
    const std::int64_t sum = static_cast<std::int64_t>(value) + bonus;
    if (sum < INT32_MIN || sum > INT32_MAX) raise(err::Overflow);
    return static_cast<std::int32_t>(sum);
}

void addStatModifiers(Character& c, const ItemType& item) {
    // Statistics and modifiers pair up by position. With 6 statistics and 4 modifiers the last two
    // statistics stay as they are; surplus modifiers are ignored.
    const std::size_t count = std::min(c.stats.size(), item.statModifiers.size());
    for (std::size_t s = 0; s < count; ++s) {
        c.stats[s].maximum = raisedBy(c.stats[s].maximum, item.statModifiers[s]);
        c.stats[s].current = raisedBy(c.stats[s].current, item.statModifiers[s]);
    }
}

}  // namespace

void resolveCharacterReferences(const GameData& data, Maps& maps, std::int32_t map, std::int32_t index, bool fromSave) {
    std::vector<Character>& characters = maps[map].characters;
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) raise(err::Subscript);
    Character& c = characters[static_cast<std::size_t>(index)];
    for (int kind = 0; kind < PieceKindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        if (kind == ArmsPiece) {
            c.pieces[k] = c.pieces[BodyPiece];
        } else if (kind == SleevesPiece) {
            c.pieces[k] = c.pieces[ShirtPiece];
        } else {
            resolveReference(c.pieces[k], c.pieceIds[k], data.characterPieces[k]);
        }
    }
    for (InventoryEntry& entry : c.inventory) resolveReference(entry.itemType, entry.itemId, data.itemTypes);
    const std::size_t areas = std::min(c.equipment.size(), data.equipmentAreas.size());
    for (std::size_t a = 0; a < areas; ++a) {
        InventoryEntry& entry = c.equipment[a];
        resolveReference(entry.itemType, entry.itemId, data.itemTypes);
        // A negative index, such as the unresolved -2, must not reach the subscript. The same item
        // type worn in two areas adds its modifiers twice.
        if (!fromSave && entry.itemType >= 0)
            addStatModifiers(c, data.itemTypes[static_cast<std::size_t>(entry.itemType)]);
    }
}

void resolvePlayerReferences(const GameData& data, Player& player) {
    for (InventoryEntry& entry : player.inventory) resolveReference(entry.itemType, entry.itemId, data.itemTypes);
}

}  // namespace yeb
