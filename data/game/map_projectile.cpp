// Projectiles: shots, placed weapons and effects, which only saved games hold.
#include "data/game/map_io.h"
#include "data/game/map_objects.h"

namespace yeb {

namespace {

// From each of these versions on, the value it governs is used or present. They do not act alike:
// ShooterVersion only decides whether a value that is read anyway is kept, while LastZoneVersion
// decides whether any bytes are read.
constexpr std::int32_t ShooterVersion = 100391;
constexpr std::int32_t LastZoneVersion = 100375;
constexpr std::int32_t FullProjectileVersion = 100400;  // older saves take the rest from the weapon

// A look index as the projectile holds it: none, unresolved (copied from its weapon) or in the table.
std::int32_t readLook(ByteBuffer& buffer, const GameData& data) {
    // Passing unresolvedRecord admits that marker next to the ordinary indexes. The weapon index
    // in readProjectile is read without such an extra value.
    return readStoredIndex(buffer, data.dynamicObjectTypes.size(), u"Look", unresolvedRecord);
}

}  // namespace

void readProjectile(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                    const MapContext& context) {
    const GameData& data = context.data;
    Projectile& p = listEntry(maps[map].projectiles, index);
    p = Projectile{};
    p.x = buffer.readFloat32();
    p.y = buffer.readFloat32();
    p.z = buffer.readFloat32();
    p.angle = buffer.readFloat32();
    p.verticalSpeed = buffer.readFloat32();
    // Consumed in every version to keep the position, but before 100391 the value is dropped and
    // the default shooter stays.
    const std::int32_t shooter = buffer.readInt32();
    if (version >= ShooterVersion) p.shooter = shooter;
    p.weapon = readStoredIndex(buffer, data.itemTypes.size(), u"Weapon");
    p.range = buffer.readFloat32();
    p.speed = buffer.readFloat32();
    if (version >= LastZoneVersion) p.lastZone = buffer.readInt32();
    // Older saves end the record here, so reading on would run into the next one. Scale becomes 1,
    // and looks, kind and trigger mode are copied from the weapon. Without a weapon these four
    // keep their defaults, as damage, age and the other later fields do in either case.
    if (version < FullProjectileVersion) {
        p.scaleX = p.scaleY = p.scaleZ = 1.0f;
        if (p.weapon < 0) return;
        const ItemType& weapon = data.itemTypes[static_cast<std::size_t>(p.weapon)];
        p.look = weapon.bulletLook;
        p.explosionLook = weapon.explosionLook;
        p.kind = static_cast<std::uint8_t>(weapon.weaponKind);
        p.triggerMode = weapon.triggerMode;
        return;
    }
    p.look = readLook(buffer, data);
    p.explosionLook = readLook(buffer, data);
    p.kind = buffer.readByte();
    p.triggerMode = buffer.readByte();
    std::array<std::uint8_t, 3> filler;
    // Skips the three bytes that writeProjectile puts between trigger mode and damage. The sizes
    // must agree or the damage would be misread.
    buffer.readBytes(filler);
    p.damage = buffer.readInt32();
    p.hitInterval = buffer.readInt32();
    p.passMode = buffer.readByte();
    p.holdLastFrame = buffer.readByte();
    p.ageMs = buffer.readInt32();
    p.turret = buffer.readInt32();
    p.scaleX = buffer.readFloat32();
    p.scaleY = buffer.readFloat32();
    p.scaleZ = buffer.readFloat32();
    p.hitState = buffer.readByte();
}

// Writes the full layout, in the order in which readProjectile takes it from 100400 on. There is
// no flag for state as in the other writers.
void writeProjectile(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index) {
    const Projectile& p = listEntry(maps[map].projectiles, index);
    for (float v : {p.x, p.y, p.z, p.angle, p.verticalSpeed}) buffer.appendFloat32(v);
    buffer.appendInt32(p.shooter);
    // Weapon and looks are stored as bare indexes without identifiers, so they point to the same
    // records only while the tables keep their order.
    buffer.appendInt32(p.weapon);
    buffer.appendFloat32(p.range);
    buffer.appendFloat32(p.speed);
    buffer.appendInt32(p.lastZone);
    buffer.appendInt32(p.look);
    buffer.appendInt32(p.explosionLook);
    buffer.appendByte(p.kind);
    buffer.appendByte(p.triggerMode);
    // Three bytes no reader looks at: two zeros and the weapon's lowest byte.
    for (std::uint8_t b : {std::uint8_t{0}, std::uint8_t{0}, static_cast<std::uint8_t>(p.weapon & 0xFF)}) {
        // For a projectile without a weapon, an index of -1 gives 255 as the third byte.
        buffer.appendByte(b);
    }
    buffer.appendInt32(p.damage);
    buffer.appendInt32(p.hitInterval);
    buffer.appendByte(p.passMode);
    buffer.appendByte(p.holdLastFrame);
    buffer.appendInt32(p.ageMs);
    buffer.appendInt32(p.turret);
    for (float v : {p.scaleX, p.scaleY, p.scaleZ}) buffer.appendFloat32(v);
    buffer.appendByte(p.hitState);
}

}  // namespace yeb
