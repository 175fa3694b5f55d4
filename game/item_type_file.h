#pragma once
// Item types: weapons, usable items, armour that changes the wearer's pictures and statistics, ammunition
// and plain objects. Old files are upgraded to the current record field by field, old weapons getting the
// stock looks their effects used to draw.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/variant.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/character_piece_file.h"
#include "game/font_sound_files.h"
#include "game/stats_file.h"
#include "game/type_common.h"
#include "script/script_records.h"

namespace yeb {

// Item kinds and weapon kinds the loader's upgrade rules speak of.
inline constexpr std::int32_t WeaponItem = 0;
inline constexpr std::int32_t UsableItem = 2;
inline constexpr std::int32_t MeleeWeapon = 0;
inline constexpr std::int32_t SingleShotWeapon = 1;
inline constexpr std::int32_t AutomaticWeapon = 2;
inline constexpr std::int32_t UsedUpWeapon = 3;  // used up when fired
inline constexpr std::int32_t PlacedWeapon = 4;  // used up; its projectiles stay with whoever placed them

// Item scripts by event.
inline constexpr int EquippedScript = 0;
inline constexpr int UsedScript = 1;
inline constexpr int UnequippedScript = 2;

// What the item puts on a wearer with one body: a piece per piece kind.
struct BodyPieceSet {
    std::array<std::int32_t, PieceKindCount> pieceIndex;  // -1 none, -2 unresolved
    std::array<RecordId, PieceKindCount> pieceId{};
    BodyPieceSet() { pieceIndex.fill(NoRecord); }
};

struct ItemType {
    ImageBytes image;
    ImageBytes secondImage;
    RecordId id;
    std::u16string name;
    std::u16string description;
    std::array<Script, 3> scripts;
    Currency price;
    std::int32_t itemValueA = 0;  // kept as stored
    std::int32_t kind = 0;
    std::int32_t weaponKind = 0;
    std::int32_t soundIndex = 0;  // SoundResources; -1 none, -2 unresolved
    RecordId soundId;
    std::vector<std::int32_t> statModifiers;  // one per statistic
    std::int32_t shots = 0;
    float projectileSpeed = 0.0f;
    std::int32_t bulletLook = 0;  // DynamicObjectTypes; -1 none, -2 unresolved
    RecordId bulletLookId;
    std::array<std::uint8_t, 4> itemValueB{};  // kept as stored
    std::int32_t range = 0;
    std::int32_t ammunition = 0;  // ItemTypes; -1 none, -2 unresolved
    RecordId ammunitionId;
    std::uint8_t silenced = 0;
    float verticalSpeed = 0.0f;
    std::int32_t explosionLook = 0;  // DynamicObjectTypes; -1 none, -2 unresolved
    RecordId explosionLookId;
    std::int32_t hitInterval = 0;  // copied into every projectile
    std::uint8_t passMode = 0;     // copied into every projectile
    float accuracy = 0.0f;
    std::int32_t interval = 0;                                // ms between uses
    std::uint8_t triggerMode = 0;                             // copied into every projectile
    std::vector<BodyPieceSet> bodyPieces;                     // one per body
    std::array<std::int32_t, PieceKindCount> pieceColours{};  // ARGB; -1 white
    std::int32_t itemFlags = 0;
    std::int32_t useFlags = 0;
};

// The tables an item file is matched against: sounds by name (old files), statistics and bodies by
// identifier. All three are loaded before the first item.
struct ItemTypeTables {
    std::span<const SoundResource> sounds;
    std::span<const StatDefinition> statDefinitions;
    std::span<const CharacterPiece> bodies;
};

// One item file (entry "<index>.yit"); errors name the entry. The file's numbers are read as game/data_file.h
// says.
ItemType readItemTypeFile(std::vector<std::uint8_t> file, std::u16string name, const ItemTypeTables& tables);
// The same into a fresh record, in place: an item holds three scripts and a piece set per body, which a move
// into a table would move field by field. After an error the record holds part of the file.
void readItemTypeFile(ByteBuffer& file, const ItemTypeTables& tables, ItemType& item, HeldNumbers* held);

// The look old weapons' effects drew with, as identifiers the reference pass resolves.
RecordId stockLookA();
RecordId stockLookB();

}  // namespace yeb
