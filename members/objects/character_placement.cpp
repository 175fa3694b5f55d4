// Character members of identity, placement and appearance. Coordinates written by a script renew the
// character's footing and bring a camera that follows it along; a placement names a map and moves the
// character there (or, on its own map, renews its home cell, its floor and the camera).
#include <array>
#include <optional>

#include "base/variant_ops.h"
#include "game/name_index.h"
#include "members/objects/character_call.h"
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "members/table_names.h"
#include "script/value_words.h"
#include "world/character_steps.h"
#include "world/map_moves.h"
#include "world/spatial_index.h"
#include "world/update/local_character.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

constexpr float PlacementOffset = 16.0f;  // a placement names a cell corner; the character stands mid-cell

// Piece kinds drawn from one picture share a colour; the arms ride in the body's picture and the sleeves in
// the shirt's, so a new body or shirt brings its arms or sleeves along.
constexpr std::array<std::array<std::int32_t, 2>, PieceKindCount> ColourCoupling{{
    {1, 9},
    {0, 9},
    {-1, -1},
    {-1, -1},
    {-1, -1},
    {-1, -1},
    {-1, -1},
    {-1, -1},
    {10, -1},
    {0, 1},
    {8, -1},
    {-1, -1},
}};
constexpr std::array<std::int32_t, PieceKindCount> TextureCoupling{9, -1, -1, -1, -1, -1, -1, -1, 10, 0, 8, -1};

// Where Position and Position2 put a character; a field left empty keeps its value.
struct Placement {
    float x = 0;
    float y = 0;
    std::optional<float> z;
    std::optional<std::int32_t> direction;
};

// The placement is whole before the character is touched: every argument converted and checked and the named
// map found (a refused call leaves the character where it was); then the character is written and moved to
// that map.
void place(CharacterCall& c, const Placement& placement) {
    const std::int32_t to = destinationMap(c.context, c.call.argument(0).passOn());
    Character& record = c.record();
    record.x = placement.x;
    record.y = placement.y;
    if (placement.z) record.z = *placement.z;
    if (placement.direction) record.direction = *placement.direction;
    notePlaced(c.world(), c.map, IndexedKind::Character, c.index);
    moveCharacterToMap(c.world(), c.index, c.map, to, false);
}

// A coordinate read into read, or set from value with the footing renewed; the table's member and the way
// without a call record both come here.
void coordinateOf(const ScriptContext& context, std::int32_t map, std::int32_t index, float Character::*field,
                  bool assign, GivenValue value, Variant& read) {
    Character& record = characterRecord(context, map, index);
    if (!assign) {
        read = Variant::fromSingle(record.*field);
        return;
    }
    record.*field = positionOf(value);
    // The footing's renewal tells the world's index of the new box itself.
    updateCharacterFloor(context.state.maps, map, index);
    updateCameraFor(context.world, map, index);
}

void coordinate(CharacterCall& c, float Character::*field) {
    coordinateOf(c.context, c.map, c.index, field, c.call.assign, c.call.assigned(), c.call.pending);
}

// coordinate without the call record: the read's whole result is the field's value.
template <float Character::*Field>
bool directCoordinate(const void* running, const ScriptValue& object, bool assign, GivenValue value,
                      ScriptValue& result) {
    std::int32_t map = 0;
    std::int32_t index = 0;
    if (!directCharacter(object, map, index)) return false;
    coordinateOf(*static_cast<const ScriptContext*>(running), map, index, Field, assign, value, result.value);
    return true;
}

std::int32_t pieceType(const CharacterCall& c) {
    return parseTexturePieceType(c.call.argument(0).text(), true);
}

void flag(CharacterCall& c, std::uint8_t Character::*field) {
    bindFlag(c.call, c.record().*field);
}

constexpr CharacterMemberEntry Members[] = {
    {u"Name",
     [](CharacterCall& c) {
         textMember(c.call, c.record().name);
         if (!c.call.assign) return;
         assignNow(c.call);
         Map& map = c.context.state.maps[c.map];
         if (!c.record().name.empty()) standAlone(map, c.index, c.record());
         noteNamed(map, NamedKind::Character, c.index);
     }},
    {u"Map",
     [](CharacterCall& c) {
         refuseAssignment(c.call, u"You cannot change the map this way.");
         c.call.pending = Variant::fromString(c.context.state.maps[c.map].name);
     }},
    {u"X", [](CharacterCall& c) { coordinate(c, &Character::x); }, directCoordinate<&Character::x>},
    {u"Y", [](CharacterCall& c) { coordinate(c, &Character::y); }, directCoordinate<&Character::y>},
    {u"Z", [](CharacterCall& c) { coordinate(c, &Character::z); }, directCoordinate<&Character::z>},
    {u"Position", placeCharacter},
    {u"Position2",
     [](CharacterCall& c) {
         const MemberCall& call = c.call;
         Placement placement{
             .x = positionOf(call.argument(1)), .y = positionOf(call.argument(2)), .z = {}, .direction = {}};
         if (call.argument(3).flag()) {
             placement.z = positionOf(call.argument(4));
             placement.direction = parseDirection(call.argument(5).number(Quantity::Angle).toText(), true);
         }
         place(c, placement);
     }},
    {u"Direction",
     [](CharacterCall& c) {
         if (c.call.assign) {
             c.record().direction = parseDirection(c.call.assigned().number(Quantity::Angle).toText(), true);
             return;
         }
         static constexpr std::u16string_view Words[] = {u"Left", u"Up", u"Right", u"Down"};
         const std::int32_t choice = c.record().direction / 2 + 1;  // truncated toward zero: -1 reads Left
         c.call.pending =
             choice >= 1 && choice <= 4 ? Variant::fromString(std::u16string(Words[choice - 1])) : Variant::makeNull();
     }},
    {u"Floor",
     [](CharacterCall& c) {
         refuseAssignment(c.call, u"You cannot change the percieved level of the floor.");
         c.call.pending = Variant::fromSingle(c.record().floorHeight);
     }},
    {u"Face", [](CharacterCall& c) { flag(c, &Character::face); }},
    {u"Shadow", [](CharacterCall& c) { flag(c, &Character::shadow); }},
    {u"NoDraw", [](CharacterCall& c) { flag(c, &Character::noDraw); }},
    {u"NoRect",
     [](CharacterCall& c) {
         flag(c, &Character::noRect);
         if (!c.call.assign) return;
         assignNow(c.call);
         notePlaced(c.world(), c.map, IndexedKind::Character, c.index);
     }},
    {u"NonExistent",
     [](CharacterCall& c) {
         flag(c, &Character::nonExistent);
         if (!c.call.assign) return;
         assignNow(c.call);
         if (c.record().nonExistent == 0) standAlone(c.context.state.maps[c.map], c.index, c.record());
         notePlaced(c.world(), c.map, IndexedKind::Character, c.index);
     }},
    {u"CanMove", [](CharacterCall& c) { flag(c, &Character::canMove); }},
    {u"Specular", [](CharacterCall& c) { bindBits(c.call, c.record().specular); }},
    {u"ShadowColor", [](CharacterCall& c) { bindBits(c.call, c.record().shadowColor); }},
    {u"Color",
     [](CharacterCall& c) {
         const std::int32_t type = pieceType(c);
         auto& colours = c.record().pieceColors;
         if (!c.call.assign) {
             c.call.pending = Variant::fromLong(colours[static_cast<std::size_t>(type)]);
             return;
         }
         const std::int32_t colour = c.call.assigned().bits();
         colours[static_cast<std::size_t>(type)] = colour;
         for (const std::int32_t coupled : ColourCoupling[static_cast<std::size_t>(type)]) {
             if (coupled >= 0) colours[static_cast<std::size_t>(coupled)] = colour;
         }
     }},
    {u"Texture",
     [](CharacterCall& c) {
         const std::int32_t type = pieceType(c);
         const auto slot = static_cast<std::size_t>(type);
         if (!c.call.assign) {
             const auto& pieces = c.context.data.characterPieces[slot];
             const std::int32_t worn = c.record().pieces[slot];
             if (worn < 0 || static_cast<std::size_t>(worn) >= pieces.size()) raise(err::Subscript);
             c.call.pending = Variant::fromString(pieces[static_cast<std::size_t>(worn)].name);
             return;
         }
         const std::int32_t piece = findTexturePiece(c.context.data, c.call.assigned().text(), type, true);
         Character& record = c.record();
         record.pieces[slot] = piece;
         const std::int32_t coupled = TextureCoupling[slot];
         if (coupled >= 0) record.pieces[static_cast<std::size_t>(coupled)] = piece;
     }},
    {u"Portrait",
     [](CharacterCall& c) {
         refuseAssignment(c.call, u"You cannot alter face graphic this way.");
         std::vector<Variant> picture(7, Variant::fromLong(0));
         picture[0] = Variant::fromLong(PortraitPicture);
         picture[5] = Variant::fromLong(c.map);
         picture[6] = Variant::fromLong(c.index);
         c.call.pending = Variant::fromArray(VarType::Long, std::move(picture));
     }},
    {u"Team",
     [](CharacterCall& c) {
         const auto& teams = c.context.state.teams;
         if (c.call.assign) {
             c.record().team = findTeam(c.context.state, c.call.assigned().text(), true);
             return;
         }
         const std::int32_t team = c.record().team;
         if (team < 0 || static_cast<std::size_t>(team) >= teams.size()) raise(err::Subscript);
         c.call.pending = Variant::fromString(teams[static_cast<std::size_t>(team)].name);
     }},
};

}  // namespace

void placeCharacter(CharacterCall& c) {
    const MemberCall& call = c.call;
    const Variant offset = Variant::fromSingle(PlacementOffset);
    place(c, {.x = checkedPosition(add(call.argument(1).number(Quantity::Coordinate), offset).toSingle()),
              .y = checkedPosition(add(call.argument(2).number(Quantity::Coordinate), offset).toSingle()),
              .z = positionOf(call.argument(3)),
              .direction = parseDirection(call.argument(4).number(Quantity::Angle).toText(), true)});
}

std::span<const CharacterMemberEntry> placementMembers() {
    return Members;
}

}  // namespace yeb
