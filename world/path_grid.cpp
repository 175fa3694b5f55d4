/*
 * Builds the grid of cell values that path finding reads, without repainting the whole map for
 * each request. For every map it keeps a count, per cell and kind of object, of what covers the
 * cell; the path grid shows the value of the last painted kind present, or else the collision
 * value. A request first undoes what the previous one changed, then moves the counts of objects
 * that changed, and last lifts the mover and the other left-out objects off their cells. The work
 * done is added to the game state's workDone. A second routine paints the same grid from nothing,
 * and checked builds compare the two.
 */
#include "world/path_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/geometry.h"
#include "data/door_open_style.h"
#include "game/map_objects.h"
#include "script/run_budget.h"
#include "world/large_array.h"
#include "world/tile_grid.h"

namespace yeb {

namespace {

// What covers a cell, from the first painted to the last: a cell shows the value of the last kind that
// covers it, or its collision value when none does.
enum Layer : std::uint8_t { CharacterLayer, VehicleLayer, FixtureLayer, ItemLayer, BlockingLayer, LayerCount };
// Indexed by Layer, so the values must stand in that enum's order.
constexpr std::array<std::int16_t, LayerCount> LayerValues{PathCharacter, PathVehicle, PathFixture, PathMapItem,
                                                           PathBlockingRect};

// Lists painted rectangle by rectangle after the vehicles, in their painting order.
enum FixedList : std::uint8_t { Doors, Sceneries, Turrets, Items, Blocking, FixedListCount };
// Indexed by FixedList. Doors, sceneries and turrets share one layer, so a cell under a door and a
// turret counts 2 there and stays painted when one of them goes.
constexpr std::array<Layer, FixedListCount> FixedLayers{FixtureLayer, FixtureLayer, FixtureLayer, ItemLayer,
                                                        BlockingLayer};

// Whether the mover's team regards team as a friend; teams that are not in the table are nobody's allies.
bool isAlly(const std::vector<Team>& teams, std::int32_t moverTeam, std::int32_t team) {
    // Only the mover's own row of relations is read: what the other team thinks of the mover plays
    // no part. A row too short to hold the team means no ally.
    if (moverTeam < 0 || team < 0 || static_cast<std::size_t>(moverTeam) >= teams.size()) return false;
    const std::vector<std::int32_t>& relations = teams[static_cast<std::size_t>(moverTeam)].relations;
    return static_cast<std::size_t>(team) < relations.size() && relations[static_cast<std::size_t>(team)] >= Friendly;
}

// A dying character still holds its cells; they are freed once its state is dead, or while it has
// a vehicle.
bool paintsCharacter(const Character& c) {
    return c.noRect == 0 && c.vehicleIndex == -1 && c.state != CharacterDead && c.nonExistent == 0;
}

// One nullptr answers both for a vehicle that paints nothing at present and for a type number
// outside the table, so callers need a single test.
const VehicleType* paintedVehicleType(const WorldContext& world, const Vehicle& v) {
    if (v.noRect != 0 || v.wrecked == 1 || v.nonExistent != 0) return nullptr;
    if (v.vehicleType < 0 || static_cast<std::size_t>(v.vehicleType) >= world.data.vehicleTypes.size()) return nullptr;
    return &world.data.vehicleTypes[static_cast<std::size_t>(v.vehicleType)];
}

void paintVehicle(const WorldContext& world, const MathYebTileGrid& grid, const Vehicle& v, const VehicleType& type,
                  std::int32_t value) {
    // The outline is handed over by casting its points, not by copying them, which needs both
    // point types to have the same size.
    static_assert(sizeof(PolyPoint) == sizeof(MathYebPolyPoint));
    const MathYebPolygon outline{reinterpret_cast<const MathYebPolyPoint*>(type.outline.data()),
                                 static_cast<std::int32_t>(type.outline.size())};
    const auto width = static_cast<float>(type.width);
    const auto height = static_cast<float>(type.height);
    // The vehicle's position is the centre of its type's box while the painter takes the corner: a
    // type 100 wide at x 300 is painted from 250.
    world.math.paintArrayPoly(grid, outline, v.angle, v.x - width / 2.0f, v.y - height / 2.0f, width, height, value);
}

std::size_t fixedCount(const Map& m, FixedList list) {
    switch (list) {
        case Doors:
            return m.doors.size();
        case Sceneries:
            return m.sceneries.size();
        case Turrets:
            return m.turrets.size();
        case Items:
            return m.mapItems.size();
        case Blocking:
            return m.blockingRects.size();
        case FixedListCount:
            break;
    }
    return 0;
}

// The rectangle entry i of list paints, or nullptr when it paints nothing.
const Rect* fixedRect(const Map& m, FixedList list, std::size_t i) {
    switch (list) {
        case Doors:
            // Only a door with no opening style blocks a path; one that can open leaves its cells
            // as they are.
            return static_cast<DoorOpenStyle>(m.doors[i].openStyle) == DoorOpenStyle::None ? &m.doors[i].rect : nullptr;
        case Sceneries:
            return &m.sceneries[i].rect;
        case Turrets:
            return &m.turrets[i].rect;
        case Items: {
            const MapItem& item = m.mapItems[i];
            return item.passable == 0 && item.look >= 0 ? &item.rect : nullptr;
        }
        case Blocking:
            // The first BorderWallCount rectangles paint nothing, yet they stay in the count so
            // that kept entries and map entries share their indices.
            return i >= BorderWallCount ? &m.blockingRects[i].rect : nullptr;
        case FixedListCount:
            break;
    }
    return nullptr;
}

// The kept grid and the one painted afresh must both use this rule for empty rectangles, or they
// would differ at the cells such a rectangle touches.
CellSpan pathCells(const TileGrid& grid, const Rect& rect) {
    return gridRectCells(grid.columns, grid.rows, rect, EmptyCover::Always);
}

void paintSpan(TileGrid& grid, const CellSpan& span, std::int32_t value) {
    // Only the low byte reaches the cell: 0x105 is painted as 5.
    const auto cell = static_cast<std::int16_t>(value & 0xFF);
    for (std::int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        for (std::int32_t column = span.firstColumn; column <= span.lastColumn; ++column) grid.at(column, row) = cell;
    }
}

// The painted vehicle as the grid saw it: the same signature paints the same cells.
struct VehiclePaint {
    bool painted = false;
    std::uint32_t x = 0;  // the float's bits: a vehicle stuck at NaN is not repainted every time
    std::uint32_t y = 0;
    std::uint32_t angle = 0;
    std::int32_t type = NoRecord;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Compared by address and size, so the check costs the same however many points the outline
    // has.
    const PolyPoint* outline = nullptr;
    std::size_t outlineSize = 0;

    friend bool operator==(const VehiclePaint&, const VehiclePaint&) = default;
};

VehiclePaint vehiclePaint(const Vehicle& v, const VehicleType* type) {
    // Vehicles that paint nothing all get this same signature, so one that moves while hidden is
    // not worked out again.
    if (type == nullptr) return VehiclePaint{};
    return VehiclePaint{true,
                        std::bit_cast<std::uint32_t>(v.x),
                        std::bit_cast<std::uint32_t>(v.y),
                        std::bit_cast<std::uint32_t>(v.angle),
                        v.vehicleType,
                        type->width,
                        type->height,
                        type->outline.data(),
                        type->outline.size()};
}

// A turned outline covers no plain rectangle, so its cells are listed one by one. The list lets
// the vehicle be taken off exactly where it was counted, even after it has moved or changed its
// type.
struct KeptVehicle {
    VehiclePaint paint;
    std::vector<std::int32_t> cells;
};

// A fixed entry as the grid saw it: an unchanged rectangle covers the same cells as long as the grid keeps its
// size, so a request compares rectangles and works the cells out only for those that changed.
struct KeptFixed {
    bool painted = false;
    Rect rect{};
    CellSpan span;
};

}  // namespace

// What is remembered of one map between requests. The counts in cover must match the kept spans
// and cell lists at all times outside a running step: whatever is added for an object is later
// taken off through the same kept record, not through the object's present position.
struct PathGridKeep {
    bool built = false;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    LargeArray<std::array<std::int32_t, LayerCount>> cover;  // per cell: how many objects of each layer
    std::vector<CellSpan> characters;                        // per character: the cells it covers
    // 1 while the character stands in notedCharacters, which keeps it from being listed twice.
    std::vector<std::uint8_t> characterNoted;
    std::vector<std::int32_t> notedCharacters;  // told of since the last request
    std::vector<KeptVehicle> vehicles;
    std::array<std::vector<KeptFixed>, FixedListCount> fixed;
    LargeArray<std::int16_t> scratch;  // all 0 but while a vehicle's outline is traced on it
    struct Change {
        std::int32_t cell;
        std::int16_t kept;
    };
    std::vector<Change> changes;  // what the last request changed, in order, with the kept values
    // The request's work so far, charged as it ends (see GridCellsPerUnit).
    std::int64_t recordsLooked = 0;
    std::int64_t cellsPainted = 0;
};

namespace {

// Handed to the map's pointer as its deleter, because deleting needs the full type, which is
// defined here.
void destroyKeep(PathGridKeep* keep) {
    delete keep;
}

std::int16_t keptValue(const PathGridKeep& k, const TileGrid& collision, std::size_t cell) {
    const auto& counts = k.cover[cell];
    // Runs from the last layer to the first, so the first count found is the kind painted last. A
    // cell under a character and a map item shows the item; when the item goes it shows the
    // character, and then the collision value.
    for (std::size_t layer = LayerCount; layer-- > 0;) {
        if (counts[layer] != 0) return LayerValues[layer];
    }
    return collision.cells[cell];
}

// Adds delta to the layer's count on each cell of the span; with grid, each cell takes its new value.
void coverSpan(PathGridKeep& k, const CellSpan& span, Layer layer, std::int32_t delta, TileGrid* grid,
               const TileGrid& collision) {
    if (!span.empty()) {
        k.cellsPainted +=
            static_cast<std::int64_t>(span.lastRow - span.firstRow + 1) * (span.lastColumn - span.firstColumn + 1);
    }
    for (std::int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(k.columns);
        for (std::int32_t column = span.firstColumn; column <= span.lastColumn; ++column) {
            const std::size_t cell = rowStart + static_cast<std::size_t>(column);
            // Counting, not marking, lets objects overlap: with two characters on a cell, one
            // leaving takes the count from 2 to 1 and the cell stays painted.
            k.cover[cell][layer] += delta;
            if (grid != nullptr) grid->cells[cell] = keptValue(k, collision, cell);
        }
    }
}

void coverCells(PathGridKeep& k, const std::vector<std::int32_t>& cells, std::int32_t delta, TileGrid* grid,
                const TileGrid& collision) {
    k.cellsPainted += static_cast<std::int64_t>(cells.size());
    for (const std::int32_t c : cells) {
        const auto cell = static_cast<std::size_t>(c);
        k.cover[cell][VehicleLayer] += delta;
        if (grid != nullptr) grid->cells[cell] = keptValue(k, collision, cell);
    }
}

// The cells PaintArrayPoly paints for the vehicle, found by tracing it on the blank scratch grid and reading
// them back from a box round the vehicle that the outline cannot leave.
std::vector<std::int32_t> vehicleCells(PathGridKeep& k, const WorldContext& world, const Vehicle& v,
                                       const VehicleType& type) {
    // A map without cells has nothing to trace on, and the clamping below needs at least one
    // column and row.
    if (k.scratch.empty()) return {};
    paintVehicle(world, MathYebTileGrid{k.scratch.data(), k.columns, k.rows}, v, type, 1);
    const float halfWidth = static_cast<float>(type.width) * 0.5f;
    const float halfHeight = static_cast<float>(type.height) * 0.5f;
    double reach = 0.0;
    for (const PolyPoint& p : type.outline) {
        // The farthest outline point from the box's centre bounds the vehicle at any angle. For a
        // box 80 by 60 with a point at its corner, that is the length of (40, 30), which is 50.
        reach =
            std::max(reach, std::hypot(static_cast<double>(p.x) - halfWidth, static_cast<double>(p.y) - halfHeight));
    }
    // The whole grid is read back unless the position proves usable below. A NaN would pass
    // through the clamp, and turning it into an integer is undefined.
    std::int32_t firstColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t lastColumn = k.columns - 1;
    std::int32_t lastRow = k.rows - 1;
    // Two cells of margin hold whatever the rounding of the turned outline adds.
    const double margin = reach + 2.0 * CellSize;
    const double extent = static_cast<double>(std::max(k.columns, k.rows)) * CellSize;
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(margin) && std::fabs(v.x) < 4.0 * extent &&
        std::fabs(v.y) < 4.0 * extent && margin < 4.0 * extent) {
        const auto cellAt = [](double coordinate, std::int32_t count) {
            // Clamping puts a box beyond the edge onto the outermost cells: with 50 columns, a
            // coordinate in column 60 gives 49 and a negative one gives 0.
            return static_cast<std::int32_t>(std::clamp(std::floor(coordinate / CellSize), 0.0, count - 1.0));
        };
        firstColumn = cellAt(v.x - margin, k.columns);
        lastColumn = cellAt(v.x + margin, k.columns);
        firstRow = cellAt(v.y - margin, k.rows);
        lastRow = cellAt(v.y + margin, k.rows);
    }
    std::vector<std::int32_t> cells;
    // The whole box is charged, not just the marked cells, since each of its cells is read.
    k.cellsPainted += static_cast<std::int64_t>(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
            const std::int32_t cell = row * k.columns + column;
            std::int16_t& mark = k.scratch[static_cast<std::size_t>(cell)];
            if (mark == 0) continue;
            // Wiped while reading, so the scratch grid is blank again for the next vehicle; a mark
            // left here would be counted as part of that one.
            mark = 0;
            cells.push_back(cell);
        }
    }
    return cells;
}

CellSpan characterSpan(const TileGrid& collision, const Character& c) {
    // A character that paints nothing has an empty span, so appearing and vanishing are handled as
    // a move from or to no cells.
    return paintsCharacter(c) ? pathCells(collision, c.reservedBox) : CellSpan{};
}

KeptFixed keptFixed(const TileGrid& collision, const Rect* rect) {
    if (rect == nullptr) return KeptFixed{};
    return KeptFixed{true, *rect, pathCells(collision, *rect)};
}

// Counts every object from the lists and paints the whole grid once.
void keepAfresh(PathGridKeep& k, const WorldContext& world, Map& m) {
    // Used for the first request and whenever the kept records no longer fit. No grid is passed
    // while counting, so cells are not worked out again for each object on them; the loop at the
    // end gives each cell its value once.
    const TileGrid& collision = m.collisionGrid;
    k.columns = collision.columns;
    k.rows = collision.rows;
    const std::size_t cellCount = collision.cells.size();
    k.cover.assign(cellCount, {});
    k.scratch.assign(cellCount, 0);
    k.changes.clear();
    k.characters.resize(m.characters.size());
    k.characterNoted.assign(m.characters.size(), 0);
    // Old notes can go, as every character is counted from its present state right below.
    k.notedCharacters.clear();
    for (std::size_t i = 0; i < m.characters.size(); ++i) {
        k.characters[i] = characterSpan(collision, m.characters[i]);
        coverSpan(k, k.characters[i], CharacterLayer, 1, nullptr, collision);
    }
    // Assigning empty entries drops the old cell lists, so a vehicle that paints nothing adds no
    // counts.
    k.vehicles.assign(m.vehicles.size(), {});
    for (std::size_t i = 0; i < m.vehicles.size(); ++i) {
        const VehicleType* type = paintedVehicleType(world, m.vehicles[i]);
        KeptVehicle& kept = k.vehicles[i];
        kept.paint = vehiclePaint(m.vehicles[i], type);
        if (type != nullptr) kept.cells = vehicleCells(k, world, m.vehicles[i], *type);
        coverCells(k, kept.cells, 1, nullptr, collision);
    }
    for (std::size_t list = 0; list < FixedListCount; ++list) {
        const auto which = static_cast<FixedList>(list);
        std::vector<KeptFixed>& kept = k.fixed[list];
        kept.resize(fixedCount(m, which));
        k.recordsLooked += static_cast<std::int64_t>(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            kept[i] = keptFixed(collision, fixedRect(m, which, i));
            coverSpan(k, kept[i].span, FixedLayers[list], 1, nullptr, collision);
        }
    }
    // The copy brings the path grid to the collision grid's size before its cells are filled.
    m.pathGrid = collision;
    k.cellsPainted += static_cast<std::int64_t>(cellCount);
    k.recordsLooked += static_cast<std::int64_t>(m.characters.size() + m.vehicles.size());
    for (std::size_t cell = 0; cell < cellCount; ++cell) m.pathGrid.cells[cell] = keptValue(k, collision, cell);
    k.built = true;
}

void moveSpan(PathGridKeep& k, CellSpan& kept, const CellSpan& now, Layer layer, Map& m) {
    // Moving within the same cells ends here and touches nothing. Otherwise the old span goes
    // first: from columns 3 to 5 to columns 4 to 6, column 3 falls back to what lies beneath, 4
    // and 5 are rewritten and 6 is newly covered.
    if (kept == now) return;
    coverSpan(k, kept, layer, -1, &m.pathGrid, m.collisionGrid);
    coverSpan(k, now, layer, 1, &m.pathGrid, m.collisionGrid);
    kept = now;
}

void repaintCharacters(PathGridKeep& k, Map& m) {
    // Charges only the noted and the new characters: 3 noted, with 40 kept and 42 now on the map,
    // makes 5. The difference cannot be negative, because a shrunken list has led to a fresh
    // count.
    k.recordsLooked += static_cast<std::int64_t>(k.notedCharacters.size() + m.characters.size() - k.characters.size());
    for (const std::int32_t i : k.notedCharacters) {
        const auto at = static_cast<std::size_t>(i);
        // Cleared so that the character's next move can be noted again.
        k.characterNoted[at] = 0;
        moveSpan(k, k.characters[at], characterSpan(m.collisionGrid, m.characters[at]), CharacterLayer, m);
    }
    k.notedCharacters.clear();
    // Characters appended since (a spawn, an arrival from another map) are painted as they come.
    for (std::size_t i = k.characters.size(); i < m.characters.size(); ++i) {
        // Starts from an empty span, so that moving it to the present one just adds the new
        // character.
        k.characters.push_back(CellSpan{});
        k.characterNoted.push_back(0);
        moveSpan(k, k.characters.back(), characterSpan(m.collisionGrid, m.characters[i]), CharacterLayer, m);
    }
}

void repaintVehicles(PathGridKeep& k, const WorldContext& world, Map& m) {
    // Surplus entries are taken off at the end. If the vehicle that left stood in the middle, the
    // ones after it now sit at other indices, and those whose signature differs are repainted
    // below.
    while (k.vehicles.size() > m.vehicles.size()) {
        coverCells(k, k.vehicles.back().cells, -1, &m.pathGrid, m.collisionGrid);
        k.vehicles.pop_back();
    }
    k.vehicles.resize(m.vehicles.size());
    k.recordsLooked += static_cast<std::int64_t>(m.vehicles.size());
    for (std::size_t i = 0; i < m.vehicles.size(); ++i) {
        const VehicleType* type = paintedVehicleType(world, m.vehicles[i]);
        KeptVehicle& kept = k.vehicles[i];
        const VehiclePaint now = vehiclePaint(m.vehicles[i], type);
        // Vehicles are not noted when they move; each request compares them all, and only a
        // changed signature leads to tracing.
        if (now == kept.paint) continue;
        coverCells(k, kept.cells, -1, &m.pathGrid, m.collisionGrid);
        // Emptied first, as a vehicle that no longer paints gets no new list and would otherwise
        // be counted again on its old cells.
        kept.cells.clear();
        if (type != nullptr) kept.cells = vehicleCells(k, world, m.vehicles[i], *type);
        coverCells(k, kept.cells, 1, &m.pathGrid, m.collisionGrid);
        kept.paint = now;
    }
}

void repaintFixed(PathGridKeep& k, Map& m) {
    for (std::size_t list = 0; list < FixedListCount; ++list) {
        const auto which = static_cast<FixedList>(list);
        std::vector<KeptFixed>& kept = k.fixed[list];
        const std::size_t count = fixedCount(m, which);
        while (kept.size() > count) {
            coverSpan(k, kept.back().span, FixedLayers[list], -1, &m.pathGrid, m.collisionGrid);
            kept.pop_back();
        }
        kept.resize(count);
        k.recordsLooked += static_cast<std::int64_t>(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Rect* rect = fixedRect(m, which, i);
            KeptFixed& entry = kept[i];
            // Unchanged means unpainted before and now, or painted with an equal rectangle. A door
            // that gains an opening style goes from painted to unpainted and so falls through to
            // be taken off.
            if (rect == nullptr ? !entry.painted : entry.painted && *rect == entry.rect) continue;
            KeptFixed now = keptFixed(m.collisionGrid, rect);
            moveSpan(k, entry.span, now.span, FixedLayers[list], m);
            entry = now;
        }
    }
}

void setChanged(PathGridKeep& k, TileGrid& grid, std::size_t cell, std::int16_t value) {
    std::int16_t& now = grid.cells[cell];
    // An equal value leaves no record, so a cell visited twice with the same result is logged
    // once.
    if (now == value) return;
    k.changes.push_back({static_cast<std::int32_t>(cell), now});
    now = value;
}

// Takes the request's left-out objects off their cells until the next request puts them back.
class LeftOut {
  public:
    LeftOut(PathGridKeep& k, Map& m) : k_(k), m_(m) {}

    // Each character once: the caller names none twice.
    void character(std::int32_t i) {
        // Callers pass -1 or another index outside the list to leave nobody out.
        if (i < 0 || static_cast<std::size_t>(i) >= k_.characters.size()) return;
        characters_.push_back(i);
    }
    void vehicle(std::int32_t i) {
        if (i < 0 || static_cast<std::size_t>(i) >= k_.vehicles.size()) return;
        // Both vehicle arguments may name the same one. Taken off twice, a count of 1 would become
        // -1, which still reads as covered, and the vehicle would stay on the grid.
        if (std::find(vehicles_.begin(), vehicles_.end(), i) != vehicles_.end()) return;
        vehicles_.push_back(i);
    }

    void apply() {
        // All left-out objects are taken off before any cell is worked out: where the mover and an
        // ally overlap, the count must go from 2 to 0 before the cell shows what lies beneath.
        count(-1);
        for (const std::int32_t i : characters_) {
            const CellSpan& span = k_.characters[static_cast<std::size_t>(i)];
            for (std::int32_t row = span.firstRow; row <= span.lastRow; ++row) {
                for (std::int32_t column = span.firstColumn; column <= span.lastColumn; ++column) {
                    refresh(static_cast<std::size_t>(row) * static_cast<std::size_t>(k_.columns) +
                            static_cast<std::size_t>(column));
                }
            }
        }
        for (const std::int32_t i : vehicles_) {
            for (const std::int32_t cell : k_.vehicles[static_cast<std::size_t>(i)].cells) {
                refresh(static_cast<std::size_t>(cell));
            }
        }
        // The counts go back at once and describe the whole map again. Only the grid's cells stay
        // changed, and the log of changes restores them at the next request.
        count(1);
    }

  private:
    void count(std::int32_t delta) {
        for (const std::int32_t i : characters_) {
            coverSpan(k_, k_.characters[static_cast<std::size_t>(i)], CharacterLayer, delta, nullptr, m_.collisionGrid);
        }
        for (const std::int32_t i : vehicles_) {
            coverCells(k_, k_.vehicles[static_cast<std::size_t>(i)].cells, delta, nullptr, m_.collisionGrid);
        }
    }
    void refresh(std::size_t cell) { setChanged(k_, m_.pathGrid, cell, keptValue(k_, m_.collisionGrid, cell)); }

    PathGridKeep& k_;
    Map& m_;
    std::vector<std::int32_t> characters_;
    std::vector<std::int32_t> vehicles_;
};

PathGridKeep& keepOf(Map& m) {
    PathGridKeepPtr& slot = pathGridKeepSlot(m);
    // Made at the map's first request; the map's slot owns it from then on.
    if (!slot) slot = PathGridKeepPtr{new PathGridKeep, destroyKeep};
    return *slot;
}

// The kept grid no longer fits the lists or the grids: a list shrank (an entry may have left the middle), or
// the collision or path grid was made anew.
bool keepOutdated(const PathGridKeep& k, const Map& m) {
    // Only the character list is checked for shrinking, because characters are looked at just when
    // noted, and shifted ones would go unseen. Vehicles and fixed objects are compared one by one
    // at each request, which finds a shift by itself.
    return !k.built || k.columns != m.collisionGrid.columns || k.rows != m.collisionGrid.rows ||
           m.pathGrid.columns != k.columns || m.pathGrid.rows != k.rows ||
           m.pathGrid.cells.size() != m.collisionGrid.cells.size() || m.characters.size() < k.characters.size();
}

void putBackChanges(PathGridKeep& k, TileGrid& grid) {
    // Undone from the last to the first, as a cell may be logged twice: changed from A to B and
    // then to C, it returns to B and then to A. In the other order it would end at B.
    for (auto change = k.changes.rbegin(); change != k.changes.rend(); ++change) {
        grid.cells[static_cast<std::size_t>(change->cell)] = change->kept;
    }
    k.changes.clear();
}

void paintCharacters(const WorldContext& world, const Map& m, TileGrid& grid, std::int32_t mover,
                     std::int32_t skipCharacter, bool passAllies) {
    // Without a valid mover there is no team to compare with, so allies are painted like everyone
    // else.
    const bool alliesPass = passAllies && mover >= 0 && static_cast<std::size_t>(mover) < m.characters.size();
    const std::int32_t moverTeam = alliesPass ? m.characters[static_cast<std::size_t>(mover)].team : NoRecord;
    for (std::size_t i = 0; i < m.characters.size(); ++i) {
        const Character& c = m.characters[i];
        const auto index = static_cast<std::int32_t>(i);
        if (index == mover || index == skipCharacter || !paintsCharacter(c)) continue;
        if (alliesPass && isAlly(world.state.teams, moverTeam, c.team)) continue;
        paintGridRect(grid, c.reservedBox, PathCharacter, EmptyCover::Always);
    }
}

#ifdef YEB_CHECKED_QUERIES
void checkAgainstPainted(const WorldContext& world, std::int32_t map, std::int32_t mover, std::int32_t skipCharacter,
                         std::int32_t skipVehicle, std::int32_t skipVehicle2, bool passAllies) {
    // Costs a full painting for each request, so it is compiled only with YEB_CHECKED_QUERIES. Any
    // differing cell ends the program, which shows a missed note or a wrong count at the request
    // where it first matters.
    const TileGrid painted = paintedPathGrid(world, map, mover, skipCharacter, skipVehicle, skipVehicle2, passAllies);
    const TileGrid& kept = world.state.maps[map].pathGrid;
    if (painted.columns == kept.columns && painted.rows == kept.rows && painted.cells == kept.cells) return;
    std::fprintf(stderr, "The kept path grid of map %d differs from the grid painted afresh.\n", map);
    std::abort();
}
#endif

}  // namespace

TileGrid paintedPathGrid(const WorldContext& world, std::int32_t map, std::int32_t mover, std::int32_t skipCharacter,
                         std::int32_t skipVehicle, std::int32_t skipVehicle2, bool passAllies) {
    const Map& m = world.state.maps[map];
    // Works on a copy of the collision grid and leaves the map as it is. Characters, vehicles and
    // the fixed lists are painted in layer order, so a later kind overwrites an earlier one, just
    // as the kept counts rank them.
    TileGrid grid = m.collisionGrid;
    paintCharacters(world, m, grid, mover, skipCharacter, passAllies);
    const MathYebTileGrid view = mathGrid(grid);
    for (std::size_t i = 0; i < m.vehicles.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (index == skipVehicle || index == skipVehicle2) continue;
        if (const VehicleType* type = paintedVehicleType(world, m.vehicles[i])) {
            paintVehicle(world, view, m.vehicles[i], *type, PathVehicle);
        }
    }
    for (std::size_t list = 0; list < FixedListCount; ++list) {
        const auto which = static_cast<FixedList>(list);
        for (std::size_t i = 0; i < fixedCount(m, which); ++i) {
            if (const Rect* rect = fixedRect(m, which, i)) {
                paintGridRect(grid, *rect, LayerValues[FixedLayers[list]], EmptyCover::Always);
            }
        }
    }
    return grid;
}

void buildPathGrid(const WorldContext& world, std::int32_t map, std::int32_t mover, std::int32_t skipCharacter,
                   std::int32_t skipVehicle, std::int32_t skipVehicle2, bool passAllies) {
    Map& m = world.state.maps[map];
    PathGridKeep& k = keepOf(m);
    if (keepOutdated(k, m)) {
        keepAfresh(k, world, m);
    } else {
        // Must come before the repainting. The logged values date from the last request, and
        // putting them back afterwards would overwrite cells that have since been given new ones.
        putBackChanges(k, m.pathGrid);
        repaintCharacters(k, m);
        repaintVehicles(k, world, m);
        repaintFixed(k, m);
    }
    LeftOut leftOut(k, m);
    leftOut.character(mover);
    // Named twice, the character would be taken off the counts twice, and its cells would still
    // read as covered.
    if (skipCharacter != mover) leftOut.character(skipCharacter);
    if (passAllies && mover >= 0 && static_cast<std::size_t>(mover) < m.characters.size()) {
        const std::int32_t moverTeam = m.characters[static_cast<std::size_t>(mover)].team;
        k.recordsLooked += static_cast<std::int64_t>(m.characters.size());
        for (std::size_t i = 0; i < m.characters.size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            // Allies that cover no cells have nothing to lift. The kept spans can be read by map
            // index here, as they have just been brought level with the character list.
            if (index == mover || index == skipCharacter || k.characters[i].empty()) continue;
            if (isAlly(world.state.teams, moverTeam, m.characters[i].team)) leftOut.character(index);
        }
    }
    leftOut.vehicle(skipVehicle);
    leftOut.vehicle(skipVehicle2);
    leftOut.apply();
    // Cells are charged in whole units: a remainder below GridCellsPerUnit is dropped, not carried
    // over, since both tallies restart at 0.
    world.state.workDone += k.recordsLooked * RecordUnits + k.cellsPainted / GridCellsPerUnit;
    k.recordsLooked = k.cellsPainted = 0;
#ifdef YEB_CHECKED_QUERIES
    checkAgainstPainted(world, map, mover, skipCharacter, skipVehicle, skipVehicle2, passAllies);
#endif
}

// Paints over the grid until the next request. While the kept records are valid, the cells go
// through the log so that the next request can put them back; otherwise they are written directly,
// as that request will build the grid anew.
void paintPathGridRect(Map& map, const Rect& rect, std::int32_t value) {
    const CellSpan span = pathCells(map.pathGrid, rect);
    const PathGridKeepPtr& slot = pathGridKeepSlot(map);
    if (!slot || keepOutdated(*slot, map)) {
        paintSpan(map.pathGrid, span, value);
        return;
    }
    const auto cell = static_cast<std::int16_t>(value & 0xFF);
    for (std::int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        for (std::int32_t column = span.firstColumn; column <= span.lastColumn; ++column) {
            setChanged(*slot, map.pathGrid,
                       static_cast<std::size_t>(row) * static_cast<std::size_t>(slot->columns) +
                           static_cast<std::size_t>(column),
                       cell);
        }
    }
}

void notePathGridPlaced(PathGridKeep& keep, IndexedKind kind, std::int32_t index) {
    // Other kinds need no note, since each request compares them. Before the first build there is
    // nothing to update, as the build reads every character.
    if (kind != IndexedKind::Character || !keep.built || index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    // An index past the kept ones is a character added since the last request, which the next one
    // paints anyway.
    if (at >= keep.characterNoted.size() || keep.characterNoted[at] != 0) return;
    keep.characterNoted[at] = 1;
    keep.notedCharacters.push_back(index);
}

}  // namespace yeb
