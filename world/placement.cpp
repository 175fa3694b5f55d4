#include "world/placement.h"

#include <optional>

#include "base/error.h"
#include "base/geometry.h"
#include "game/map_io.h"
#include "world/doors.h"
#include "world/world_numbers.h"

namespace yeb {

void objectPlaced(const WorldContext& world, std::int32_t map, IndexedKind kind, std::int32_t index) {
    Map& m = world.state.maps[map];
    switch (kind) {
        case IndexedKind::Door: {
            Door& door = element(m.doors, index);
            computeDoorRect(door, door.openAmount, door.rect);
            break;
        }
        case IndexedKind::Turret: {
            Turret& turret = element(m.turrets, index);
            // A turret of no type keeps the empty rectangle the load gave it (and one whose box would leave the
            // 32-bit plane the one it had: the script's member refuses such a place before it stores it).
            if (const std::optional<Rect> rect = turretRect(world, turret, turret.x, turret.y)) turret.rect = *rect;
            break;
        }
        default:
            break;
    }
    notePlaced(m, kind, index);
}

std::optional<Rect> turretRect(const WorldContext& world, const Turret& turret, std::int32_t x, std::int32_t y) {
    if (turret.turretType < 0) return std::nullopt;
    const TurretType& type = element(world.data.turretTypes, turret.turretType);
    return shiftedRect(type.rect, x, y);
}

}  // namespace yeb
