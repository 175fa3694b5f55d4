#include "world/area_strikes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/error.h"
#include "data/held_sums.h"
#include "world/combat_access.h"
#include "world/damage.h"
#include "world/object_filters.h"
#include "world/query_reach.h"
#include "world/spatial_index.h"
#include "world/tile_grid.h"
#include "world/vehicle_damage.h"

namespace yeb {

namespace {

constexpr std::int32_t DamageScript = 3;
constexpr std::int32_t VehicleTarget = -2;
constexpr std::int32_t ItemIsAttacker = -3;

struct Strike {
    std::int32_t map;
    MathYebRect rect;
    float angle;
    Attacker by;
    float z;
    std::int32_t damage;
    std::int32_t projectile;
    bool hitAll;
    std::int32_t attackerHeight = 0;
    std::int32_t attackerTeam = -1;
    QueryReach reach{};
};

// Visits, in ascending order below `upper` (the list's length when the strike began), the objects of a kind
// that the index files near the strike, and the one `also()` names (-1 none). `visit` returns whether it ran a script:
// the script may have moved anything, so the index is asked again for what follows. Nothing outside the reach can be
// struck, so the visits are exactly those of a scan that skips what it cannot hit.
template <class Also, class Visit>
void forEachNear(const WorldContext& world, const Strike& s, IndexedKind kind, std::int32_t upper, Also also,
                 Visit visit) {
    std::vector<std::int32_t> near;
    const auto gather = [&] {
        near = candidates(world.state.maps[s.map], kind, s.reach);
        if (const std::int32_t extra = also(); extra >= 0) {
            near.insert(std::lower_bound(near.begin(), near.end(), extra), extra);
        }
    };
    gather();
    for (std::size_t k = 0; k < near.size();) {
        const std::int32_t i = near[k];
        if (i >= upper) break;
        if (k > 0 && near[k - 1] == i) {  // `also` was a candidate too
            ++k;
            continue;
        }
        if (!visit(i)) {
            ++k;
            continue;
        }
        gather();
        k = static_cast<std::size_t>(std::upper_bound(near.begin(), near.end(), i) - near.begin());
    }
}

// The game's damage script decides every hit once an attacker or a weapon is known. What it returns must
// be a number, made whole and held at the largest amount either way as the world's own sums are (a guard far
// below zero makes a hit past 32 bits, which is still a hit); anything else is logged and the hit does nothing,
// so a faulty script cannot end the game.
std::int32_t hitDamage(const WorldContext& world, const Strike& s, std::int32_t target) {
    if (s.by.character < 0 && s.by.weapon < 0) return s.damage;
    const std::int32_t related = s.by.character >= 0 ? s.by.character : ItemIsAttacker;
    const Variant result = raiseEvent(world, {.ownerKind = ScriptOwnerKind::system,
                                              .ownerIndex = DamageScript,
                                              .event = target,
                                              .map = s.map,
                                              .relateCharacter = related,
                                              .relateItem = s.by.weapon});
    if (result.isEmpty()) return 0;
    try {
        return wholeFromNumber(result.toDouble());
    } catch (const Error&) {
        logWorldError(world, u"The damage script returned no number; the hit does no damage.");
        return 0;
    }
}

bool withinReach(const WorldContext& world, const Strike& s, const Character& c) {
    const float d = c.z - s.z;
    if (d >= 0.0f && d <= static_cast<float>(s.attackerHeight)) return true;
    return -d >= 0.0f && -d <= static_cast<float>(standingHeight(world.data, c));
}

bool strikeCharacters(const WorldContext& world, const Strike& s) {
    bool struck = false;
    const auto count = static_cast<std::int32_t>(world.state.maps[s.map].characters.size());
    forEachNear(
        world, s, IndexedKind::Character, count, [] { return -1; },
        [&](std::int32_t i) {
            const Character& c = characterOf(world, s.map, i);
            if (!s.hitAll && (i == s.by.character || (c.team != -1 && c.team == s.attackerTeam))) return false;
            if (c.nonExistent != 0 || c.noRect != 0 || c.vehicleIndex != -1 || c.state == CharacterDead) return false;
            if (!withinReach(world, s, c)) return false;
            if (!world.math.intersectRectRect(mathRect(c.collisionBox), 0.0f, s.rect, s.angle)) return false;
            const std::int32_t amount = hitDamage(world, s, i);
            damageCharacter(world, s.map, i, amount, s.by);
            struck = true;
            return true;
        });
    return struck;
}

bool strikeVehicles(const WorldContext& world, const Strike& s) {
    bool struck = false;
    const auto count = static_cast<std::int32_t>(world.state.maps[s.map].vehicles.size());
    for (std::int32_t v = 0; v < count; ++v) {
        const Vehicle& vehicle = vehicleOf(world, s.map, v);
        if (!s.hitAll && v == s.by.vehicle) continue;
        if (!vehicleCounts(world.data, vehicle, s.z)) continue;
        PlacedOutline outline =
            placeOutline(*solidVehicleType(world.data, vehicle), vehicle.x, vehicle.y, vehicle.angle);
        if (!world.math.intersectPolyRect(outline.polygon, outline.angle, outline.left, outline.top, outline.width,
                                          outline.height, s.rect, s.angle)) {
            continue;
        }
        const std::int32_t amount = hitDamage(world, s, VehicleTarget);
        damageVehicle(world, s.map, v, amount, s.by);
        struck = true;
    }
    return struck;
}

// A zone raises its hit event once per entry of a projectile (again after the projectile left it or the zone
// was switched off) and at every melee strike.
void touchZones(const WorldContext& world, const Strike& s) {
    const auto count = static_cast<std::int32_t>(world.state.maps[s.map].zones.size());
    auto lastZone = [&]() -> std::int32_t* {
        if (s.projectile < 0) return nullptr;
        return &element(world.state.maps[s.map].projectiles, s.projectile).lastZone;
    };
    // The zone the projectile was last in is visited wherever it lies, so that leaving it is seen.
    const auto left = [&] {
        const std::int32_t* last = lastZone();
        return last != nullptr ? *last : -1;
    };
    forEachNear(world, s, IndexedKind::Zone, count, left, [&](std::int32_t j) {
        const Zone& zone = element(world.state.maps[s.map].zones, j);
        const bool touched =
            zone.noRect == 0 && world.math.intersectRectRect(mathRect(zone.rect), 0.0f, s.rect, s.angle);
        std::int32_t* last = lastZone();
        if (!touched) {
            if (last != nullptr && *last == j) *last = -1;
            return false;
        }
        if (last != nullptr && *last == j) return false;
        const bool byParty = characterOf(world, s.map, s.by.character).playerIndex >= 0;
        raiseEvent(world, aboutAttack({.ownerKind = ScriptOwnerKind::zone,
                                       .ownerIndex = j,
                                       .event = byParty ? ZoneHitByPartyEvent : ZoneHitByOtherEvent,
                                       .map = s.map},
                                      s.by));
        if (std::int32_t* after = lastZone()) *after = j;
        return true;
    });
}

}  // namespace

std::int16_t strikeArea(const WorldContext& world, std::int32_t map, const Rect& rect, float angle, const Attacker& by,
                        float z, std::int32_t damage, std::int32_t projectile, bool hitAll) {
    Strike s{map, mathRect(rect), angle, by, z, damage, projectile, hitAll};
    s.reach = reachOf(rect, angle);
    if (by.character >= 0) {
        const Character& attacker = characterOf(world, map, by.character);
        s.attackerHeight = standingHeight(world.data, attacker);
        s.attackerTeam = attacker.team;
        if (s.by.weapon < 0 && !attacker.equipment.empty()) s.by.weapon = attacker.equipment[WeaponSlot].itemType;
    }
    const bool charactersStruck = strikeCharacters(world, s);
    const bool vehiclesStruck = strikeVehicles(world, s);
    if (by.character >= 0) touchZones(world, s);
    return (charactersStruck || vehiclesStruck) ? std::int16_t{-1} : std::int16_t{0};
}

}  // namespace yeb
