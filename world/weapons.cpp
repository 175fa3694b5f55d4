#include "world/weapons.h"

#include <optional>

#include "data/held_sums.h"
#include "world/combat_access.h"
#include "world/equipment.h"
#include "world/inventories.h"
#include "world/projectiles.h"
#include "world/world_numbers.h"

namespace yeb {

namespace {

constexpr std::int32_t SouthBlock = 3;
constexpr std::int32_t AimingFrame = 1;
constexpr std::size_t MuzzlePoint = 4;
constexpr std::int32_t MuzzleCentre = 16;

struct Offset {
    float x;
    float y;
};

// Where the shot leaves the character's arms piece, from its muzzle point in the facing block; none without
// an arms piece or with a facing that names no block.
std::optional<Offset> muzzleOffset(const WorldContext& world, const Character& c) {
    const std::int32_t block = c.state == CharacterSoftFall ? SouthBlock : c.direction / 2;
    const CharacterPiece* arms = entryOrNull(world.data.characterPieces[ArmsPiece], c.pieces[ArmsPiece]);
    if (arms == nullptr || block < 0 || block > SouthBlock) return std::nullopt;
    const FramePoint& point = arms->directions[static_cast<std::size_t>(block)].frames[AimingFrame].points[MuzzlePoint];
    const auto fromCentre = [](std::int32_t v) { return static_cast<float>(std::int64_t{v} - MuzzleCentre); };
    if (block == 1 || block == SouthBlock) return Offset{fromCentre(point.x), 0.0f};
    return Offset{0.0f, fromCentre(point.y)};
}

std::int32_t heldWeapon(const Character& c) {
    return c.equipment.empty() ? -1 : c.equipment[WeaponSlot].itemType;
}

// The fire button of the Player that steers the shooter: a held button, and for all but automatic weapons
// a press not yet used. The press is used up here.
bool buttonAllows(const WorldContext& world, std::int32_t player, const ItemType& weapon) {
    Player& p = playerOf(world, player);
    if (p.useItemButton == 0) return false;
    if (p.useItemLatch != 0 && weapon.weaponKind != AutomaticWeapon) return false;
    p.useItemLatch = -1;
    return true;
}

// Takes what the shot uses from the party's inventory: the thrown or placed item itself (the held one when no
// spare is left, which empties the slot), or the ammunition. False when there is nothing to take.
bool spend(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t player,
           std::int32_t weaponIndex) {
    const ItemType& w = itemTypeOf(world, weaponIndex);
    const bool spendsItself = w.kind == UsableItem ||
                              (w.kind == WeaponItem && (w.weaponKind == UsedUpWeapon || w.weaponKind == PlacedWeapon));
    if (spendsItself) {
        if (changeInventoryCount(world, player, weaponIndex, -1, false) != 0) return true;
        equipItem(world, map, character, 0, -1, false);
        return changeInventoryCount(world, player, weaponIndex, -1, false) != 0;
    }
    const bool firesAmmunition =
        w.kind == WeaponItem && (w.weaponKind == SingleShotWeapon || w.weaponKind == AutomaticWeapon);
    if (firesAmmunition && w.ammunition >= 0) {
        return changeInventoryCount(world, player, w.ammunition, wholeDifference(0, w.shots), false) != 0;
    }
    return true;
}

// The next wait: the interval scaled, lengthened by what the countdown went past zero; held at the 32-bit ends,
// for a character's interval factor, which its map or saved game gives, may stretch it past what they hold.
std::int32_t nextCooldown(const ItemType& w, float intervalFactor, std::int32_t cooldown) {
    return roundHeld(static_cast<float>(w.interval) * intervalFactor - static_cast<float>(cooldown));
}

}  // namespace

void fireCharacterWeapon(const WorldContext& world, std::int32_t map, std::int32_t character, float angle,
                         bool skipButtonTest, float intervalFactor) {
    const Character& shooter = characterOf(world, map, character);
    if (!(shooter.z > LowestFiringZ)) return;
    const std::int32_t weaponIndex = heldWeapon(shooter);
    const ItemType* weapon = entryOrNull(world.data.itemTypes, weaponIndex);
    if (weapon == nullptr || shooter.weaponCooldown > 0) return;
    const std::int32_t player = shooter.playerIndex;
    if (player != -1 && shooter.followTarget == -1 && !skipButtonTest && !buttonAllows(world, player, *weapon)) return;
    // Without a muzzle there is no shot, and nothing is spent for one.
    if (!muzzleOffset(world, characterOf(world, map, character))) return;
    if (player != -1 && !spend(world, map, character, player, weaponIndex)) return;

    Character& c = characterOf(world, map, character);
    const std::optional<Offset> offset = muzzleOffset(world, c);
    if (!offset) return;
    c.weaponCooldown = nextCooldown(*weapon, intervalFactor, c.weaponCooldown);
    // A piece's file may put the muzzle anywhere: a shot that would leave beyond 32 bits leaves from their end,
    // outside the world, where the projectile stage drops it.
    const std::int32_t x = roundHeld(c.x + offset->x);
    const std::int32_t y = roundHeld(c.y + offset->y);
    const std::int32_t z = roundPixel(c.z + static_cast<float>(MuzzleHeight));
    spawnProjectiles(world, weaponIndex, angle, map, x, y, z, intervalFactor, false, character, -1);
}

void fireTurret(const WorldContext& world, std::int32_t map, std::int32_t turret, std::int32_t player, float angle,
                float intervalFactor) {
    Turret& t = element(world.state.maps[map].turrets, turret);
    const ItemType* weapon = entryOrNull(world.data.itemTypes, t.weapon);
    const TurretType* type = entryOrNull(world.data.turretTypes, t.turretType);
    if (weapon == nullptr || type == nullptr || t.cooldown > 0) return;
    if (player != -1 && !buttonAllows(world, player, *weapon)) return;
    t.cooldown = nextCooldown(*weapon, intervalFactor, t.cooldown);
    // The type's file gives its rectangle and muzzle any 32-bit value, and the sums below may pass 32 bits: a
    // shot that would leave beyond them leaves from their end, outside the world, where the projectile stage
    // drops it.
    const float halfWidth = static_cast<float>(std::int64_t{t.rect.right} - t.rect.left) / 2.0f;
    const float halfHeight = static_cast<float>(std::int64_t{t.rect.bottom} - t.rect.top) / 2.0f;
    const std::int32_t x = roundHeld(halfWidth + static_cast<float>(t.rect.left));
    const std::int32_t y = roundHeld(halfHeight + static_cast<float>(t.rect.top));
    const std::int32_t z = roundHeld(halfHeight + static_cast<float>(t.z) + static_cast<float>(type->rect.top) -
                                     static_cast<float>(type->muzzleOffset));
    spawnProjectiles(world, t.weapon, angle, map, x, y, z, intervalFactor, false, t.mannedBy, turret);
}

}  // namespace yeb
