/*
 * Draws a character as a stack of equally large sprites at one spot. drawCharacterPortrait finds
 * the character, settles once whether something on the head hides its hair, then goes through the
 * piece kinds and hands its own and its worn pieces to PortraitPass. Later sprites cover earlier
 * ones, so the order of the loops is the order of the layers.
 */
#include "interface/portrait.h"

namespace yeb {
namespace {

// These numbers index the character's pieces, the items' piece sets and the piece tables alike, so
// they must change together with those.
constexpr std::size_t BodyKind = 0;
constexpr std::size_t HairKind = 2;
constexpr std::size_t HatKind = 4;
constexpr std::size_t ArmsKind = 9;
constexpr std::size_t FirstDressingArea = 2;  // areas 0 and 1 (weapon, shield) add no pieces

const Character* findCharacter(const GameState& state, std::int32_t map, std::int32_t character) {
    // upper() is itself a valid index, hence the test with > here and >= for the characters.
    if (map < 0 || map > state.maps.upper()) return nullptr;
    const std::vector<Character>& characters = state.maps[map].characters;
    if (character < 0 || static_cast<std::size_t>(character) >= characters.size()) return nullptr;
    return &characters[static_cast<std::size_t>(character)];
}

// The pieces the item worn in an area puts on this body; none for an empty area or a body it has no entry for.
const BodyPieceSet* wornPieces(const GameData& data, const Character& c, std::size_t area, const ItemType** item) {
    // A character may hold fewer equipment areas than the game data lists, and the callers count
    // by the data.
    if (area >= c.equipment.size()) return nullptr;
    const std::int32_t type = c.equipment[area].itemType;
    if (type < 0 || static_cast<std::size_t>(type) >= data.itemTypes.size()) return nullptr;
    *item = &data.itemTypes[static_cast<std::size_t>(type)];
    // A body of -1 turns into a huge index and fails the range test. The item is already set by
    // then, so callers must go by the returned pointer.
    const auto body = static_cast<std::size_t>(c.pieces[BodyKind]);
    return body < (*item)->bodyPieces.size() ? &(*item)->bodyPieces[body] : nullptr;
}

// Holds what stays the same for one portrait. It keeps references, so it must not outlive the
// drawing call.
struct PortraitPass {
    const InterfaceContext& context;
    WindowPainter& painter;
    float x;
    float y;
    std::int32_t tint;

    void piece(std::size_t kind, std::int32_t index, std::int32_t colour, std::int32_t specular) const {
        const std::vector<CharacterPiece>& table = context.data().characterPieces[kind];
        if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return;
        const CharacterPiece& p = table[static_cast<std::size_t>(index)];
        const auto size = static_cast<float>(PortraitSize);
        if (p.portrait.texture) {
            // The piece colour is blended with the caller's tint for the picture alone; the
            // overlay takes just the tint and so keeps its own colours.
            const auto modulated = static_cast<std::uint32_t>(context.world.math.colorModulate(colour, tint));
            painter.sprite(p.portrait.texture, x, y, size, size, 0, 0, 1, 1, modulated,
                           static_cast<std::uint32_t>(specular));
        }
        if (p.portraitOverlay.texture) {
            painter.sprite(p.portraitOverlay.texture, x, y, size, size, 0, 0, 1, 1, static_cast<std::uint32_t>(tint),
                           static_cast<std::uint32_t>(specular));
        }
    }
};

}  // namespace

void drawCharacterPortrait(const InterfaceContext& context, WindowPainter& painter, std::int32_t map,
                           std::int32_t character, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                           std::int32_t tint) {
    const Character* c = findCharacter(context.state(), map, character);
    if (c == nullptr) return;
    const GameData& data = context.data();
    const std::size_t areas = data.equipmentAreas.size();
    // Worn pieces are looked up by body, so without one there are none to find.
    const bool dressed = c->pieces[BodyKind] >= 0;

    bool hairHidden = c->pieces[HatKind] >= 0;
    for (std::size_t area = FirstDressingArea; dressed && !hairHidden && area < areas; ++area) {
        const ItemType* item = nullptr;
        const BodyPieceSet* worn = wornPieces(data, *c, area, &item);
        hairHidden = worn != nullptr && worn->pieceIndex[HatKind] >= 0;
    }

    const PortraitPass pass{context, painter, static_cast<float>(x), static_cast<float>(y), tint};
    // Kind is the outer loop, so a worn piece lies directly over the character's own piece of that
    // kind and under all later kinds. Within a kind, higher areas cover lower ones.
    for (std::size_t kind = 0; kind < PieceKindCount; ++kind) {
        // The character's own piece is drawn whatever the number of areas.
        if (!(kind == HairKind && hairHidden)) pass.piece(kind, c->pieces[kind], c->pieceColors[kind], c->specular);
        // Body and arms come from the character alone; items add nothing to them.
        if (!dressed || kind == BodyKind || kind == ArmsKind) continue;
        for (std::size_t area = FirstDressingArea; area < areas; ++area) {
            const ItemType* item = nullptr;
            const BodyPieceSet* worn = wornPieces(data, *c, area, &item);
            if (worn != nullptr) pass.piece(kind, worn->pieceIndex[kind], item->pieceColours[kind], 0);
        }
    }
}

}  // namespace yeb
