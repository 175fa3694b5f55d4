/*
 * Turns a request to walk into planner calls on a map's path grid and hands back a step or fills
 * the character's command queue. The three public functions share one order: settle the mover's
 * own state, bring the grid up to date, then ask the planner from the mover's cell. A flood from
 * the goal side comes before the planner and spares its cost when the goal is shut in. The grid
 * belongs to the map, so what one request leaves off or clears holds only until the next build.
 */
#include "world/path_requests.h"

#include <cmath>
#include <cstdlib>

#include "base/text.h"
#include "script/run_budget.h"
#include "world/character_steps.h"
#include "world/command_word.h"
#include "world/path_grid.h"
#include "world/path_reach.h"
#include "world/tile_grid.h"
#include "world/world_numbers.h"
#include "world/world_objects.h"

namespace yeb {

namespace {

constexpr float BoardingReach = 32.0f;  // beyond half the vehicle's length

// Gives the start as the character's position and the goal as its cell's top-left corner, both in
// pixels: goal cell (3, 5) reads (96, 160).
[[noreturn]] void cannotWalk(const Character& c, std::int32_t goalCol, std::int32_t goalRow) {
    const auto whole = [](double v) { return toText(static_cast<long long>(v)); };
    raise(err::Custom, u"\"" + c.name + u"\" cannot walk from (" + whole(c.x) + u", " + whole(c.y) + u") to (" +
                           whole(32.0 * goalCol) + u", " + whole(32.0 * goalRow) + u").");
}

// A search is charged before it runs, as if it opened every cell of the grid (see PathCellUnits).
void chargeSearch(const WorldContext& world, const Map& m) {
    // Widened to 64 bits before the multiplication, so a large grid is not counted in a narrower
    // type.
    world.state.workDone += static_cast<std::int64_t>(m.pathGrid.cells.size()) * PathCellUnits;
}

// A sealed goal returns before the charge, so only a search that really runs adds to workDone.
std::int32_t firstStep(const WorldContext& world, Map& m, std::int32_t fromCol, std::int32_t fromRow,
                       std::int32_t toCol, std::int32_t toRow) {
    if (goalSealedOff(m.pathGrid, fromCol, fromRow, toCol, toRow)) return NoStep;
    chargeSearch(world, m);
    return world.math.aiFindNext(mathGrid(m.pathGrid), fromCol, fromRow, toCol, toRow);
}

std::int32_t firstStep(const WorldContext& world, Map& m, const Character& from, float toX, float toY) {
    return firstStep(world, m, cellOf(from.x), cellOf(from.y), cellOf(toX), cellOf(toY));
}

}  // namespace

std::int32_t walkCharacterTo(const WorldContext& world, std::int32_t map, std::int32_t character, bool stepOnly,
                             std::int32_t goalCol, std::int32_t goalRow, std::int32_t finalFacing, bool passAllies) {
    // Checked before anything changes, and for stepOnly too, though that never uses the facing.
    if (finalFacing < 0 || finalFacing > NoFinalFacing) raise(err::InvalidArgument);
    Maps& maps = world.state.maps;
    centreOnCell(world, map, character);
    Map& m = maps[map];
    const bool paths = map >= 0 && hasCells(m);
    if (paths) buildPathGrid(world, map, character, -1, -1, -1, passAllies);
    Character& c = element(m.characters, character);
    const std::int32_t cx = cellOf(c.x);
    const std::int32_t cy = cellOf(c.y);
    if (stepOnly) {
        return paths ? firstStep(world, m, cx, cy, goalCol, goalRow) : NoStep;
    }
    if (cx == goalCol && cy == goalRow) return 0;
    const bool searched = paths && !goalSealedOff(m.pathGrid, cx, cy, goalCol, goalRow);
    if (searched) chargeSearch(world, m);
    const std::vector<std::uint8_t> path =
        searched ? world.math.aiFindPath(mathGrid(m.pathGrid), cx, cy, goalCol, goalRow) : std::vector<std::uint8_t>{};
    // Covers a map without cells, a sealed goal and a failed search alike. It raises before the
    // queue is touched, so the old commands stay, but the character has already been centred.
    if (path.empty()) cannotWalk(c, goalCol, goalRow);
    const auto last = static_cast<std::int32_t>(path.size()) - 1;
    const std::int32_t top = last + (finalFacing != NoFinalFacing ? 1 : 0);
    // The queue is read from its top down, so the path goes in backwards. Three moves and a facing
    // give last 2 and top 3: the moves land in slots 3, 2 and 1, the facing in 0. Without a facing
    // top is 2 and the last move takes slot 0.
    c.commandQueue.assign(static_cast<std::size_t>(top) + 1, 0);
    for (std::int32_t i = 0; i <= last; ++i) {
        c.commandQueue[static_cast<std::size_t>(top - i)] = pathStepWord(path[static_cast<std::size_t>(i)]);
    }
    if (finalFacing != NoFinalFacing) c.commandQueue[0] = finalFacingWord(finalFacing);
    c.commandQueueTop = top;
    return NoStep;
}

std::int32_t stepTowardVehicle(const WorldContext& world, std::int32_t map, std::int32_t character,
                               std::int32_t vehicle) {
    Maps& maps = world.state.maps;
    updateCharacterFloor(maps, map, character);
    Map& m = maps[map];
    const Vehicle& v = element(m.vehicles, vehicle);
    if (map < 0 || !hasCells(m)) return NoStep;
    buildPathGrid(world, map, character, -1, vehicle, -1, false);
    const Character& c = element(m.characters, character);
    if (const VehicleType* type = entryOrNull(world.data.vehicleTypes, v.vehicleType)) {
        const float dx = c.x - v.x;
        const float dy = c.y - v.y;
        // The limit itself still walks: a type of height 96 gives 48 + 32 = 80, so 79 pixels away
        // stops and 80 searches. A vehicle whose type has no entry skips this test.
        if (std::sqrt(dx * dx + dy * dy) < static_cast<float>(type->height) / 2.0f + BoardingReach) return NoStep;
    }
    return firstStep(world, m, c, v.x, v.y);
}

std::int32_t stepTowardCharacter(const WorldContext& world, std::int32_t map, std::int32_t character,
                                 std::int32_t target) {
    Maps& maps = world.state.maps;
    updateCharacterFloor(maps, map, character);
    Map& m = maps[map];
    const Character& t = element(m.characters, target);
    if (map < 0 || !hasCells(m)) return NoStep;
    buildPathGrid(world, map, character, target, -1, -1, false);
    const Character& c = element(m.characters, character);
    // Two characters at opposite ends of the world lie 2^31 pixels apart, which no 32-bit whole holds: the
    // distance is held at its end, far enough either way.
    const std::int32_t apart = roundHeld(std::fabs(t.x - c.x)) / CellSize + roundHeld(std::fabs(t.y - c.y)) / CellSize;
    // Each axis is cut to whole cells before adding: with 32-pixel cells, 40 and 20 pixels apart
    // make 1 + 0, and the box is left alone. Clearing must follow buildPathGrid, which would put
    // the cells back, and it also opens walls or other objects under the box.
    if (apart >= 2) paintPathGridRect(m, t.collisionBox, 0);
    return firstStep(world, m, c, t.x, t.y);
}

}  // namespace yeb
