#include "world/path_grid.h"

#include "data/game/map_objects.h"
#include "world/tile_grid.h"

namespace yeb {

namespace {

constexpr std::int32_t DeadState = 3;

// Whether the mover's team regards team as a friend; teams that are not in the table are nobody's allies.
bool isAlly(const std::vector<Team>& teams, std::int32_t moverTeam, std::int32_t team) {
    if (moverTeam < 0 || team < 0 || static_cast<std::size_t>(moverTeam) >= teams.size()) return false;
    const std::vector<std::int32_t>& relations = teams[static_cast<std::size_t>(moverTeam)].relations;
    return static_cast<std::size_t>(team) < relations.size() && relations[static_cast<std::size_t>(team)] >= Friendly;
}

void paintCharacters(const WorldContext& world, Map& m, std::int32_t mover, std::int32_t skipCharacter,
                     bool passAllies) {
    const bool alliesPass = passAllies && mover >= 0 && static_cast<std::size_t>(mover) < m.characters.size();
    const std::int32_t moverTeam = alliesPass ? m.characters[static_cast<std::size_t>(mover)].team : NoRecord;
    for (std::size_t i = 0; i < m.characters.size(); ++i) {
        const Character& c = m.characters[i];
        const auto index = static_cast<std::int32_t>(i);
        if (index == mover || index == skipCharacter) continue;
        if (c.noRect != 0 || c.vehicleIndex != -1 || c.state == DeadState || c.nonExistent != 0) continue;
        if (alliesPass && isAlly(world.state.teams, moverTeam, c.team)) continue;
        paintPathGridRect(m, c.reservedBox, PathCharacter);
    }
}

void paintVehicles(const WorldContext& world, Map& m, std::int32_t skipVehicle, std::int32_t skipVehicle2) {
    const MathYebTileGrid grid = mathGrid(m.pathGrid);
    for (std::size_t i = 0; i < m.vehicles.size(); ++i) {
        const Vehicle& v = m.vehicles[i];
        const auto index = static_cast<std::int32_t>(i);
        if (index == skipVehicle || index == skipVehicle2) continue;
        if (v.noRect != 0 || v.wrecked == 1 || v.nonExistent != 0) continue;
        if (v.vehicleType < 0 || static_cast<std::size_t>(v.vehicleType) >= world.data.vehicleTypes.size()) continue;
        const VehicleType& type = world.data.vehicleTypes[static_cast<std::size_t>(v.vehicleType)];
        static_assert(sizeof(PolyPoint) == sizeof(MathYebPolyPoint));
        const MathYebPolygon outline{reinterpret_cast<const MathYebPolyPoint*>(type.outline.data()),
                                     static_cast<std::int32_t>(type.outline.size())};
        const auto width = static_cast<float>(type.width);
        const auto height = static_cast<float>(type.height);
        world.math.paintArrayPoly(grid, outline, v.angle, v.x - width / 2.0f, v.y - height / 2.0f, width, height,
                                  PathVehicle);
    }
}

}  // namespace

void buildPathGrid(const WorldContext& world, std::int32_t map, std::int32_t mover, std::int32_t skipCharacter,
                   std::int32_t skipVehicle, std::int32_t skipVehicle2, bool passAllies) {
    Map& m = world.state.maps[map];
    m.pathGrid = m.collisionGrid;
    paintCharacters(world, m, mover, skipCharacter, passAllies);
    paintVehicles(world, m, skipVehicle, skipVehicle2);
    for (const Door& door : m.doors) {
        if (door.openStyle == 0) paintPathGridRect(m, door.rect, PathFixture);
    }
    for (const Scenery& scenery : m.sceneries) paintPathGridRect(m, scenery.rect, PathFixture);
    for (const Turret& turret : m.turrets) paintPathGridRect(m, turret.rect, PathFixture);
    for (const MapItem& item : m.mapItems) {
        if (item.passable == 0 && item.look >= 0) paintPathGridRect(m, item.rect, PathMapItem);
    }
    for (std::size_t i = BorderWallCount; i < m.blockingRects.size(); ++i) {
        paintPathGridRect(m, m.blockingRects[i].rect, PathBlockingRect);
    }
}

void paintPathGridRect(Map& map, const Rect& rect, std::int32_t value) {
    paintGridRect(map.pathGrid, rect, value, EmptyCover::Always);
}

}  // namespace yeb
