#pragma once
// What the container gives a game: the type tables the data files fill, the statistics, the system scripts
// and what the game information sets for every game alike. The type tables hold one record per container
// entry, indexed from 0 as the entries are numbered. A table's upper bound is its size - 1 (-1 when empty).
#include <array>
#include <vector>

#include "game/character_piece_file.h"
#include "game/display_options.h"
#include "game/dynamic_object_type_file.h"
#include "game/font_sound_files.h"
#include "game/inventory.h"
#include "game/item_type_file.h"
#include "game/object_type_files.h"
#include "game/resource_textures.h"
#include "game/stats_file.h"
#include "game/tileset_file.h"
#include "script/script_records.h"

namespace yeb {

struct GameData {
    std::array<std::vector<Tileset>, TilesetKindCount> tilesets;  // by tile layer kind
    std::array<std::vector<CharacterPiece>, PieceKindCount> characterPieces;
    std::vector<DoorType> doorTypes;
    std::vector<VehicleType> vehicleTypes;
    std::vector<ItemType> itemTypes;
    std::vector<DynamicObjectType> dynamicObjectTypes;
    std::vector<SceneryType> sceneryTypes;
    std::vector<TurretType> turretTypes;
    std::vector<Font> fonts;
    std::vector<GlyphTable> glyphTables;  // beside fonts, same index
    std::vector<SoundResource> soundResources;
    std::vector<StatDefinition> statDefinitions;
    std::array<Script, GlobalScriptCount> globalScripts;  // system script n in slot n
    DisplayOptions display;
    std::vector<EquipmentArea> equipmentAreas;
    ResourceTextures textures;  // made at resource initialisation
};

}  // namespace yeb
