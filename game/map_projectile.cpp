// Projectiles: shots, placed weapons and effects, which only saved games hold.
#include <array>

#include "game/map_io.h"
#include "game/map_objects.h"

namespace yeb {

// The names of references pass as views whose length is known when compiled: a view made from a bare literal
// counts its characters at run time, on every entry read.
using namespace std::string_view_literals;

namespace {

constexpr std::int32_t ShooterVersion = 100391;
constexpr std::int32_t LastZoneVersion = 100375;
constexpr std::int32_t FullProjectileVersion = 100400;

template <class Sync, class P>
void syncProjectile(Sync& sync, P& p, const GameData& data) {
    sync.field("x", p.x, Quantity::Coordinate);
    sync.field("y", p.y, Quantity::Coordinate);
    sync.field("z", p.z, Quantity::Coordinate);
    sync.field("angle", p.angle, Heading);
    sync.field("verticalSpeed", p.verticalSpeed, Quantity::Speed);
    if (sync.stores(ShooterVersion)) {
        sync.field("shooter", p.shooter, AnyValue);
    } else {
        sync.unused(4);
    }
    syncIndex(sync, "weapon", p.weapon, data.itemTypes.size(), u"Weapon"sv);
    sync.field("range", p.range, Quantity::Size);
    sync.field("speed", p.speed, Quantity::Speed);
    if (sync.stores(LastZoneVersion)) sync.field("lastZone", p.lastZone, AnyValue);
    if (!sync.stores(FullProjectileVersion)) return;
    // A look may also be unresolved (copied from its weapon).
    syncIndex(sync, "look", p.look, data.dynamicObjectTypes.size(), u"Look"sv, UnresolvedRecord);
    syncIndex(sync, "explosionLook", p.explosionLook, data.dynamicObjectTypes.size(), u"Look"sv, UnresolvedRecord);
    sync.field("kind", p.kind);
    sync.field("triggerMode", p.triggerMode);
    // Three bytes no reader looks at: two zeros and the weapon's lowest byte.
    const std::array<std::uint8_t, 3> filler{0, 0, static_cast<std::uint8_t>(p.weapon & 0xFF)};
    sync.unused(filler);
    sync.field("damage", p.damage, Quantity::Amount);
    sync.field("hitInterval", p.hitInterval, Quantity::Time);
    sync.field("passMode", p.passMode);
    sync.field("holdLastFrame", p.holdLastFrame);
    sync.field("ageMs", p.ageMs, Quantity::Time);
    sync.field("turret", p.turret, AnyValue);
    sync.field("scaleX", p.scaleX, Quantity::Size);
    sync.field("scaleY", p.scaleY, Quantity::Size);
    sync.field("scaleZ", p.scaleZ, Quantity::Size);
    sync.field("hitState", p.hitState);
}

}  // namespace

void readProjectile(ByteBuffer& buffer, std::int32_t version, Projectile& p, const MapContext& context) {
    const GameData& data = context.data;
    p = Projectile{};
    FieldReader sync(buffer, StoredForm{version, true});
    syncProjectile(sync, p, data);
    // A save that did not store who fired, the turret or the last zone means none: 0 would blame character,
    // turret or zone 0 for the shot.
    if (!sync.stores(ShooterVersion)) p.shooter = NoRecord;
    if (!sync.stores(LastZoneVersion)) p.lastZone = NoRecord;
    if (sync.stores(FullProjectileVersion)) return;
    p.turret = NoRecord;
    // Older saves take the rest from the weapon.
    p.scaleX = p.scaleY = p.scaleZ = 1.0f;
    if (p.weapon < 0) return;
    const ItemType& weapon = data.itemTypes[static_cast<std::size_t>(p.weapon)];
    p.look = weapon.bulletLook;
    p.explosionLook = weapon.explosionLook;
    p.kind = static_cast<std::uint8_t>(weapon.weaponKind);
    p.triggerMode = weapon.triggerMode;
}

void writeProjectile(ByteBuffer& buffer, const Projectile& p, std::int32_t version, const MapContext& context) {
    FieldWriter sync(buffer, StoredForm{version, true});
    syncProjectile(sync, p, context.data);
}

void describeProjectile(FieldDescriber& sync, const Projectile& p, const MapContext& context) {
    syncProjectile(sync, p, context.data);
}

}  // namespace yeb
