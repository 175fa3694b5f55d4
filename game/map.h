#pragma once
// A loaded map or interface map: its size in 32-pixel cells, three tile layers, weather and fog, its script,
// the grids the world keeps for it and its object lists (named in stored order in game/map_lists.h). Maps
// holds them all beside the party's slot -1, and MapContext is what the section readers look references up
// in, ask of the world and note.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_data.h"
#include "game/inventory.h"
#include "game/map_character.h"
#include "game/map_records.h"
#include "script/script_records.h"

namespace yeb {

// The map version this runtime reads last and writes.
inline constexpr std::int32_t CurrentMapVersion = 100445;
// The version of the lists a saved game of this runtime holds: the map's, with what only a save keeps of later
// versions (from 100446 whether a map item is a dying character's loot, from SavedMovesVersion where a slot
// a move left behind sent its object).
inline constexpr std::int32_t SavedListsVersion = SavedMovesVersion;

// A two-dimensional array indexed (column, row), column fastest, lower bounds 0.
template <class Cell>
struct Grid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<Cell> cells;

    // Bounds (0 .. lastColumn, 0 .. lastRow); every cell 0.
    void resize(std::int32_t lastColumn, std::int32_t lastRow) {
        columns = lastColumn + 1;
        rows = lastRow + 1;
        cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), Cell{});
    }
    Cell& at(std::int32_t column, std::int32_t row) { return cells[index(column, row)]; }
    const Cell& at(std::int32_t column, std::int32_t row) const { return cells[index(column, row)]; }

  private:
    std::size_t index(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    }
};

using TileGrid = Grid<std::int16_t>;
using ByteGrid = Grid<std::uint8_t>;
using ColourGrid = Grid<std::int32_t>;  // ARGB per tile corner
using HeightGrid = Grid<float>;         // pixels per tile corner

inline constexpr int TileLayerCount = 3;
inline constexpr std::uint8_t TileNumberBits = 0x3F;  // the tile of an 8 x 8 sheet; bits 6 and 7 mirror it

struct TileLayer {
    std::vector<std::int32_t> tilesetIndices;  // Tilesets of the layer's kind; -1 none, -2 unresolved
    std::vector<RecordId> tilesetIds;
    std::uint8_t slotCount = 0;
    ByteGrid slotGrid;  // 0 empty, s: slot s - 1
    ByteGrid tileGrid;
    // Ground layer only, made when the map is loaded: per corner of each cell (0 north-west, 1 north-east,
    // 2 south-west, 3 south-east) which neighbours hold another slot: 1 the horizontal one, 2 the vertical
    // one, 3 both, 4 only the diagonal one.
    std::array<ByteGrid, 4> edgeMasks;
};

// Where a map keeps an index derived from its lists. A copied map starts without one, and the index's owner
// builds it again from the lists at its next query.
template <class Index>
class DerivedIndexSlot {
  public:
    DerivedIndexSlot() = default;
    DerivedIndexSlot(const DerivedIndexSlot&) {}
    DerivedIndexSlot& operator=(const DerivedIndexSlot&) {
        index.reset();
        return *this;
    }
    DerivedIndexSlot(DerivedIndexSlot&&) noexcept = default;
    DerivedIndexSlot& operator=(DerivedIndexSlot&&) noexcept = default;
    ~DerivedIndexSlot() = default;

    std::unique_ptr<Index, void (*)(Index*)> index{nullptr, nullptr};
};

struct MapIndex;  // the world's spatial index of a map's objects
using SpatialIndexSlot = DerivedIndexSlot<MapIndex>;
struct NameIndex;  // the index of the names of a map's objects, for the resolvers of script names
using NameIndexSlot = DerivedIndexSlot<NameIndex>;

// Weather particles: run time only, placed when a map is read and moved by the world update.
struct CloudParticle {
    float x = 0.0f;  // the look's origin in map pixels
    float y = 0.0f;
    float speed = 0.0f;  // drift in pixels per ms
    std::int32_t animationMs = 0;
    std::int32_t look = NoRecord;  // DynamicObjectTypes, one of the map's cloud looks
    std::int32_t colour = 0;       // ARGB: the map's ambient colour with the particle's own alpha
    std::uint8_t flipY = 0;
    std::uint8_t flipX = 0;
};

struct RainParticle {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;  // a factor: a drop falls 50 * speed pixels per ms
    std::int32_t animationMs = 0;
    std::int32_t colour = 0;
};

struct Map {
    std::u16string name;
    std::int32_t gridWidth = 0;  // last column; -1 on interface maps
    std::int32_t gridHeight = 0;
    std::array<TileLayer, TileLayerCount> layers;
    std::uint8_t shown = 0;
    std::int16_t isInterface = 0;
    std::int32_t ambientColour = 0;
    std::int32_t musicIndex = NoRecord;  // SoundResources
    RecordId musicId;
    float cloudDirection = 0.0f;
    float cloudDensity = 0.0f;                                             // particles per cell
    std::array<std::int32_t, 3> cloudLooks{NoRecord, NoRecord, NoRecord};  // DynamicObjectTypes
    std::array<RecordId, 3> cloudLookIds{};
    float cloudSpeedMin = 0.0f;
    float cloudSpeedMax = 0.0f;
    float cloudVariation = 0.0f;
    std::uint8_t cloudAlphaMin = 0;
    std::uint8_t cloudAlphaMax = 0;
    std::uint8_t cloudRandomFlipV = 0;
    std::uint8_t cloudRandomFlipH = 0;
    float rainDensity = 0.0f;
    std::int32_t rainLook = NoRecord;
    RecordId rainLookId;
    float rainSpeedMin = 0.0f;
    float rainSpeedMax = 0.0f;
    float rainVariation = 0.0f;
    std::uint8_t rainAlphaMin = 0;
    std::uint8_t rainAlphaMax = 0;
    std::uint8_t fogOn = 0;
    std::int32_t fogColour = 0;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    Script mapScript;
    std::uint8_t alarm = 0;

    // Filled by the world once the lists are read.
    TileGrid collisionGrid;
    TileGrid pathGrid;
    ColourGrid lightGrid;
    // Run time only: the floor at each tile corner (corners 0 .. gridWidth + 1, 0 .. gridHeight + 1), 0 firm,
    // down to -48 deep in sinking ground; filled by the renderer's tile preparation, sampled by the world.
    HeightGrid cornerHeights;

    std::vector<BlockingRect> blockingRects;  // 0 to 3: the border walls
    std::vector<DynamicObject> dynamicObjects;
    std::vector<Door> doors;
    std::vector<Character> characters;
    std::vector<Scenery> sceneries;
    std::vector<Vehicle> vehicles;
    std::vector<Light> lights;
    std::vector<WallBlock> wallBlocks;
    std::vector<Zone> zones;
    std::vector<MapItem> mapItems;
    std::vector<Turret> turrets;
    std::vector<Spawn> spawns;
    std::vector<Field> fields;
    std::vector<Projectile> projectiles;

    // The particle lists keep their storage apart from their upper bounds (-1 empty): a list that shrinks
    // and grows again reuses its old records.
    std::vector<CloudParticle> cloudParticles;
    std::int32_t cloudParticlesUpper = -1;
    std::vector<RainParticle> rainParticles;
    std::int32_t rainParticlesUpper = -1;

    SpatialIndexSlot spatialIndex;
    NameIndexSlot nameIndex;
};

// The loaded maps from index 0, and slot -1 holding the party's characters.
class Maps {
  public:
    // Error 9 outside -1 .. upper(). Inline: every member a script calls on an object of a map looks its map
    // up, most of them several times.
    Map& operator[](std::int32_t index) {
        if (index == -1) return party_;
        if (index < -1 || index > upper()) failSlot(index);
        return maps_[static_cast<std::size_t>(index)];
    }
    const Map& operator[](std::int32_t index) const {
        if (index == -1) return party_;
        if (index < -1 || index > upper()) failSlot(index);
        return maps_[static_cast<std::size_t>(index)];
    }
    std::int32_t upper() const { return static_cast<std::int32_t>(maps_.size()) - 1; }
    // A new empty map at upper() + 1.
    Map& append();
    // Removes the map at upper() (one whose load failed); the party slot stays.
    void removeLast();
    // No maps, and an empty party slot.
    void clear();

  private:
    [[noreturn]] static void failSlot(std::int32_t index);

    Map party_;
    std::vector<Map> maps_;
};

struct LaidOutText {
    GlyphCodes glyphs;
    std::int32_t lineCount = 0;
};

// What the readers ask of the world and the renderer. The program implements it once (ProgramMapServices,
// app/); the readers call every method they need and never skip one.
class MapServices {
  public:
    // Sets the character's floor height and collision box from the ground of the map it stands on.
    virtual void updateCharacterFloor(Character& character, const Map& map) const = 0;
    // The door's collision rectangle on its map, for its open style, hinge and the given opening.
    virtual Rect computeDoorRect(const Door& door, const Map& map, float opening) const = 0;
    // Text laid out in a font, wrapped at wrapWidth pixels (0: no wrapping).
    virtual LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) const = 0;

  protected:
    ~MapServices() = default;
};

// The services of reads that ask nothing of the world, such as the party's characters, who stand on no map.
// Every method raises error 5 naming itself, so a reader that unexpectedly asks is found, not silently served.
class NoMapServices : public MapServices {
  public:
    void updateCharacterFloor(Character& character, const Map& map) const override;
    Rect computeDoorRect(const Door& door, const Map& map, float opening) const override;
    LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) const override;
};

// Plain indices of old map versions that point outside their table are read as none (-1) so that the map
// still loads; the loader reports them in one message-log line per map.
struct UnknownIndices {
    std::int32_t count = 0;
    std::u16string first;  // where the first one was and what it held: "doors[3]: Door type 7"
};

// What the section readers resolve references against, the services they call, where they note unknown
// indices, and the map whose entries they read (none for the party's characters, who stand on no map).
struct MapContext {
    const GameData& data;
    const MapServices& services;
    UnknownIndices& unknownIndices;
    const Map* map = nullptr;
};

// The map of the context; error 5 when it names none (entries other than characters belong to a map).
const Map& contextMap(const MapContext& context);

}  // namespace yeb
