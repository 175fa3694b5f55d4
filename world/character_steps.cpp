#include "world/character_steps.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "data/held_sums.h"
#include "mathlib/binding/poly_rect_meeting.h"
#include "world/collision_queries.h"
#include "world/object_filters.h"
#include "world/path_reach.h"
#include "world/query_reach.h"
#include "world/spatial_index.h"
#include "world/tile_grid.h"
#include "world/world_numbers.h"

namespace yeb {

namespace {

// The unit move of each PathDirection along x and y.
constexpr std::int32_t StepX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr std::int32_t StepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// A pixel's cell along one axis and its fraction across the cell; `on` when the cell is on the map. Pixels left
// of or above the grid by less than a cell still use cell 0, with a negative fraction.
struct GroundAxis {
    std::int32_t cell;
    float fraction;
    bool on;
};

GroundAxis groundAxis(std::int32_t pixel, std::int32_t lastCell) {
    const std::int32_t cell = pixel / CellSize;
    const float fraction = static_cast<float>(pixel - cell * CellSize) / static_cast<float>(CellSize);
    return {cell, fraction, cell >= 0 && cell <= lastCell};
}

// The bilinear ground height at the pixel whose column and row are given; false when its cell is not on the
// map. A footing reads four corners that share two columns and two rows, so each is worked out once.
bool groundAt(const Map& m, const GroundAxis& column, const GroundAxis& row, float& height) {
    if (!column.on || !row.on) return false;
    const std::int32_t i = column.cell;
    const std::int32_t j = row.cell;
    const HeightGrid& h = m.cornerHeights;
    if (i + 1 >= h.columns || j + 1 >= h.rows) raise(err::Subscript);
    const float fx = column.fraction;
    const float fy = row.fraction;
    height = (1.0f - fx) * (1.0f - fy) * h.at(i, j) + fx * fy * h.at(i + 1, j + 1) + fx * (1.0f - fy) * h.at(i + 1, j) +
             (1.0f - fx) * fy * h.at(i, j + 1);
    return true;
}

// The vehicle whose outline holds box whole, -1 none. The queries meet a vehicle only where an edge of its
// outline crosses the shape, so a walker the outline holds would meet nothing and could not walk out across it.
std::int32_t vehicleHolding(const WorldContext& world, std::int32_t map, std::int32_t character, const Rect& box,
                            float z) {
    const Map& m = world.state.maps[map];
    const Character& c = element(m.characters, character);
    // A walker the queries pass movers over for (riding, dead, gone or without a box) meets no vehicle.
    if (c.vehicleIndex >= 0 || c.noRect == 1 || c.state == CharacterDead || c.nonExistent == 1) return -1;
    const MathYebRect shape = mathRect(box);
    for (std::size_t i = 0; i < m.vehicles.size(); ++i) {
        const Vehicle& v = m.vehicles[i];
        if (!vehicleCounts(world.data, v, z)) continue;
        const PlacedOutline o = placeOutline(*solidVehicleType(world.data, v), v.x, v.y, v.angle);
        if (!around(centreX(o), centreY(o), outlineRadius(o)).mayMeet(box)) continue;
        if (polyMeetsRect(world.math, o.polygon, o.angle, o.left, o.top, o.width, o.height, shape) &&
            !world.math.intersectPolyRect(o.polygon, o.angle, o.left, o.top, o.width, o.height, shape, 0.0f)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Whether box meets a solid at height z that a walker has to find its way out of. Characters are none: they move
// on, and walkers pressing on each other in a crowd would look for ways out every frame.
bool inSolid(const WorldContext& world, std::int32_t map, std::int32_t character, const Rect& box, float z) {
    const QueryKinds solids = without(QueryKinds::All, QueryKinds::Characters);
    return findRectCollision(world, map, box, 0.0f, z, solids, QueryIgnore{.character = character}).hit ||
           vehicleHolding(world, map, character, box, z) >= 0;
}

// Whether the middle of box lies in a solid: the walker stands at least half inside it.
bool middleInSolid(const WorldContext& world, std::int32_t map, std::int32_t character, const Rect& box, float z) {
    // The thinnest box the collision grid sees.
    constexpr std::int32_t Half = 1;
    const std::int32_t x = box.left + (box.right - box.left) / 2;
    const std::int32_t y = box.top + (box.bottom - box.top) / 2;
    return inSolid(world, map, character, makeRect(x - Half, y - Half, x + Half, y + Half), z);
}

// Whether the step from `from` to `to` goes along the shift, no further than it.
bool alongShift(const StepShift& shift, const Rect& from, const Rect& to) {
    const auto within = [](std::int64_t moved, std::int32_t way) {
        return moved != 0 && (moved < 0) == (way < 0) && std::llabs(moved) <= std::abs(way);
    };
    const std::int64_t dx = static_cast<std::int64_t>(to.left) - from.left;
    const std::int64_t dy = static_cast<std::int64_t>(to.top) - from.top;
    return (shift.y == 0 && dy == 0 && within(dx, shift.x)) || (shift.x == 0 && dx == 0 && within(dy, shift.y));
}

// How much ground a way out of solids leads to: the open region of the cell under the box at its end, where
// its side toward the way lies (a door's leaves are thinner than a cell: the middle of a box stepped out from
// between them may still lie in their cell), on the map's collision grid with every door's leaves shut where
// they stand (across the opening of a shut door, locked or not), counted up to SealedGoalBudget, which open
// ground reaches; 0 off the grid or on a cell the grid blocks. A shut room, or a yard behind a shut gate, is a
// small region: a walker stepped out into it could not go on with the party.
std::int32_t groundReached(const WorldContext& world, std::int32_t map, const Rect& box, const StepShift& way) {
    Map& m = world.state.maps[map];
    const auto toward = [](std::int32_t low, std::int32_t high, std::int32_t shift) {
        return shift < 0 ? low : (shift > 0 ? high - 1 : low + (high - low) / 2);
    };
    const std::int32_t x = toward(box.left, box.right, way.x);
    const std::int32_t y = toward(box.top, box.bottom, way.y);
    if (x < 0 || y < 0) return 0;
    const auto leafOver = [&](std::int32_t col, std::int32_t row) {
        const Rect cell = makeRect(col * CellSize, row * CellSize, (col + 1) * CellSize, (row + 1) * CellSize);
        for (const Door& d : m.doors) {
            if (doorCounts(world.data, d) && rectsMeet(d.rect, cell)) return true;
        }
        return false;
    };
    return openRegionSize(m.collisionGrid, x / CellSize, y / CellSize, leafOver);
}

}  // namespace

StepShift wayOut(const WorldContext& world, std::int32_t map, std::int32_t character, const Rect& box, float z) {
    // No map reaches this far, and the boxes searched stay clear of the integers' ends.
    constexpr std::int64_t Far = std::int64_t{1} << 30;
    if (std::llabs(box.left) > Far || std::llabs(box.top) > Far || std::llabs(box.right) > Far ||
        std::llabs(box.bottom) > Far) {
        return {};
    }
    if (!inSolid(world, map, character, box, z)) return {};
    const auto shifted = [&box](const StepShift& way) {
        return makeRect(box.left + way.x, box.top + way.y, box.right + way.x, box.bottom + way.y);
    };
    const auto freeAt = [&](const StepShift& way) { return !inSolid(world, map, character, shifted(way), z); };
    // West, north, east, south: the order among ways as long.
    constexpr StepShift Sides[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const auto along = [](const StepShift& side, std::int32_t d) { return StepShift{side.x * d, side.y * d}; };
    // Each side's way is its nearest free shift, looked for a stride at a time, then each distance of the stride
    // where it first opened: a walker buried in solids asks a few dozen queries a step, not hundreds. A gap
    // narrower than the stride may be passed over for a farther way. The first way found onto open ground is
    // taken; one into a shut room only when no side leads to more ground.
    constexpr std::int32_t Stride = 4;
    bool sideFound[std::size(Sides)] = {};
    StepShift best;
    std::int32_t bestGround = -1;
    for (std::int32_t far = Stride; far <= WayOutReach; far += Stride) {
        std::int32_t nearest = far + 1;
        std::size_t opened[std::size(Sides)];
        std::size_t openedCount = 0;
        for (std::size_t side = 0; side < std::size(Sides); ++side) {
            if (sideFound[side] || !freeAt(along(Sides[side], far))) continue;
            sideFound[side] = true;
            opened[openedCount++] = side;
        }
        if (openedCount == 0) continue;
        // The ways of this stride, nearest first, each side's at the first distance it is free.
        std::int32_t distance[std::size(Sides)] = {};
        for (std::size_t k = 0; k < openedCount; ++k) {
            const StepShift side = Sides[opened[k]];
            std::int32_t d = far - Stride + 1;
            while (d < far && !freeAt(along(side, d))) ++d;
            distance[opened[k]] = d;
            nearest = std::min(nearest, d);
        }
        for (std::int32_t d = nearest; d <= far; ++d) {
            for (std::size_t k = 0; k < openedCount; ++k) {
                if (distance[opened[k]] != d) continue;
                const StepShift way = along(Sides[opened[k]], d);
                const std::int32_t ground = groundReached(world, map, shifted(way), way);
                if (ground == SealedGoalBudget) return way;
                if (ground > bestGround) {
                    best = way;
                    bestGround = ground;
                }
            }
        }
    }
    return best;
}

Rect characterBox(float x, float y) {
    const std::int32_t px = floorPixel(x);
    const std::int32_t py = floorPixel(y);
    return makeRect(wholeDifference(px, 12), wholeDifference(py, 8), wholeSum(px, 12), wholeSum(py, 16));
}

QueryHit findStepCollision(const WorldContext& world, std::int32_t map, std::int32_t character, const Rect& from,
                           const Rect& to, float z) {
    const QueryIgnore walker{.character = character};
    const QueryHit found = findRectCollision(world, map, to, z, walker);
    if (!found.hit || !rectsMeet(from, to)) return found;
    // A vehicle holding the walker whole is left to the rule for vehicles below: its outline lies across every
    // way out. Only a step that meets an outline can be one out of a vehicle.
    const std::int32_t holder = found.vehicle >= 0 ? vehicleHolding(world, map, character, from, z) : -1;
    if (holder < 0 && !findRectCollision(world, map, from, z, walker).hit) return found;
    const QueryIgnore inHolder{.character = character, .vehicle = holder};
    // The parts of `to` beyond each edge of `from`. A rectangle one pixel thin meets no cell of the collision
    // grid, so a thinner part takes in the pixels of `from` next to it: those are where a solid the walker
    // stands in would lie, were the step to go deeper into it.
    const Rect leading[] = {
        makeRect(to.left, to.top, std::max(from.left, to.left + 2), to.bottom),
        makeRect(std::min(from.right, to.right - 2), to.top, to.right, to.bottom),
        makeRect(to.left, to.top, to.right, std::max(from.top, to.top + 2)),
        makeRect(to.left, std::min(from.bottom, to.bottom - 2), to.right, to.bottom),
    };
    const bool beyond[] = {(to.left < from.left), (to.right > from.right), (to.top < from.top),
                           (to.bottom > from.bottom)};
    for (std::size_t i = 0; i < std::size(leading); ++i) {
        if (!beyond[i]) continue;
        const QueryHit part = findRectCollision(world, map, leading[i], z, inHolder);
        if (!part.hit) continue;
        // A walker at least half inside solids may go its way out through them; one at their edge is let no
        // deeper, nor into another beside it.
        const bool out = (to.left == from.left || to.top == from.top) &&
                         middleInSolid(world, map, character, from, z) &&
                         alongShift(wayOut(world, map, character, from, z), from, to);
        return out ? QueryHit{} : part;
    }
    // A vehicle stops a shape only where the shape crosses its outline, so a thin part wholly inside it meets
    // nothing: a step toward the middle of a vehicle the walker stands in goes deeper.
    if (const Vehicle* v = entryOrNull(world.state.maps[map].vehicles, found.vehicle)) {
        const auto away = [v](const Rect& r) {
            const double dx = (static_cast<double>(r.left) + r.right) / 2.0 - v->x;
            const double dy = (static_cast<double>(r.top) + r.bottom) / 2.0 - v->y;
            return dx * dx + dy * dy;
        };
        if (away(to) < away(from)) return found;
    }
    return QueryHit{};
}

QueryHit testCharacterStep(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t direction,
                           float distance, Rect& rect, bool useLeash) {
    const Character& c = element(world.state.maps[map].characters, character);
    float x = c.x;
    float y = c.y;
    if (direction >= 0 && direction < 8) {
        if (StepX[direction] != 0) x = StepX[direction] > 0 ? x + distance : x - distance;
        if (StepY[direction] != 0) y = StepY[direction] > 0 ? y + distance : y - distance;
    }
    rect = characterBox(x, y);
    if (useLeash) {
        const Rect& leash = c.startArea;
        const bool overlaps =
            rect.left < leash.right && leash.left < rect.right && rect.top < leash.bottom && leash.top < rect.bottom;
        if (!overlaps) return QueryHit{.hit = true};
    }
    return findStepCollision(world, map, character, characterBox(c.x, c.y), rect, 0.0f);
}

namespace {
// How far past a walker's other side something must go on for the walker to slide round its far end: four cells.
constexpr std::int32_t WallRun = 4 * CellSize;
}  // namespace

std::int32_t cornerSlide(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t direction,
                         float distance, float z) {
    if (direction < 0 || direction > 6 || direction % 2 != 0) return 0;
    const Character& c = element(world.state.maps[map].characters, character);
    const float x = c.x;
    const float y = c.y;
    const bool across = StepX[direction] == 0;  // a step north or south slides along x
    const Rect here = characterBox(x, y);
    const auto passes = [&](std::int32_t shift) {
        const float asideX = across ? x + static_cast<float>(shift) : x;
        const float asideY = across ? y : y + static_cast<float>(shift);
        const Rect aside = characterBox(asideX, asideY);
        const float aheadX =
            StepX[direction] == 0 ? asideX : (StepX[direction] > 0 ? asideX + distance : asideX - distance);
        const float aheadY =
            StepY[direction] == 0 ? asideY : (StepY[direction] > 0 ? asideY + distance : asideY - distance);
        return !findStepCollision(world, map, character, aside, characterBox(aheadX, aheadY), z).hit &&
               !findStepCollision(world, map, character, here, aside, z).hit;
    };
    for (std::int32_t pixels = 1; pixels <= CornerSlide; ++pixels) {
        const bool before = passes(-pixels);
        const bool after = passes(pixels);
        if (before != after) return before ? -pixels : pixels;
        if (before) return 0;
    }
    // Farther, as far as across the walker's own box and CornerSlide beyond it, the slide goes round the end of a
    // wall: something that goes on past the walker's other side for WallRun more, as from a post the walker
    // stands over (a member the party's trail left there), which it slides off whole. What would free it on the
    // other side sooner (a post to man, a counter, a character, a lone door) is a thing to face, and stops it.
    const std::int32_t width = across ? here.right - here.left : here.bottom - here.top;
    const std::int32_t reach = width + CornerSlide;
    std::int32_t before = 0;
    std::int32_t after = 0;
    for (std::int32_t pixels = CornerSlide + 1; pixels <= reach && before == 0 && after == 0; ++pixels) {
        if (passes(-pixels)) before = pixels;
        if (passes(pixels)) after = pixels;
    }
    if (before == after) return 0;
    const std::int32_t shift = before != 0 ? -before : after;
    for (std::int32_t pixels = std::abs(shift) + 1; pixels <= reach + WallRun; ++pixels) {
        if (passes(shift < 0 ? pixels : -pixels)) return 0;
    }
    return shift;
}

void centreOnCell(const WorldContext& world, std::int32_t map, std::int32_t character) {
    Maps& maps = world.state.maps;
    const Character& c = element(maps[map].characters, character);
    const float x = cellCentreOf(c.x);
    const float y = cellCentreOf(c.y);
    const Rect centred = characterBox(x, y);
    if (!findStepCollision(world, map, character, characterBox(c.x, c.y), centred, c.z + StepUp).hit) {
        Character& placed = element(maps[map].characters, character);
        placed.x = x;
        placed.y = y;
    }
    updateCharacterFloor(maps, map, character);
}

void updateCharacterFloor(Maps& maps, std::int32_t map, std::int32_t character) {
    if (map == PartySlot) {
        Character& c = element(maps[map].characters, character);
        c.floorHeight = 0.0f;
        c.collisionBox = c.reservedBox = characterBox(c.x, c.y);
        notePlaced(maps[map], IndexedKind::Character, character);
        return;
    }
    if (map < PartySlot || map > maps.upper()) return;
    updateCharacterFloor(element(maps[map].characters, character), maps[map]);
    notePlaced(maps[map], IndexedKind::Character, character);
}

void updateCharacterFloor(Character& c, const Map& m) {
    const Rect box = characterBox(c.x, c.y);
    const GroundAxis columns[] = {groundAxis(box.left, m.gridWidth), groundAxis(box.right - 1, m.gridWidth)};
    const GroundAxis rows[] = {groundAxis(box.top, m.gridHeight), groundAxis(box.bottom - 1, m.gridHeight)};
    float best = NoFloor;
    for (const GroundAxis& column : columns) {
        for (const GroundAxis& row : rows) {
            float height = 0.0f;
            if (groundAt(m, column, row, height) && height > best) best = height;
        }
    }
    c.floorHeight = best;
    c.collisionBox = c.reservedBox = box;
    c.characterFlags |= BoxChanged;
}

}  // namespace yeb
