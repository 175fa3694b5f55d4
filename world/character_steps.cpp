#include "world/character_steps.h"

#include "world/collision_queries.h"
#include "world/spatial_index.h"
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

}  // namespace

Rect characterBox(float x, float y) {
    const std::int32_t px = floorPixel(x);
    const std::int32_t py = floorPixel(y);
    if (px < INT32_MIN + 12 || px > INT32_MAX - 12 || py < INT32_MIN + 8 || py > INT32_MAX - 16) raise(err::Overflow);
    return makeRect(px - 12, py - 8, px + 12, py + 16);
}

bool testCharacterStep(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t direction,
                       float distance, Rect& rect, std::int32_t& door, bool useLeash) {
    door = -1;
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
        if (!overlaps) return true;
    }
    const QueryHit found = findRectCollision(world, map, rect, 0.0f, {.character = character});
    door = found.door;
    return found.hit;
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
