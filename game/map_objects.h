#pragma once
// The readers, writers and describers of the object lists of a map, one entry at a time, each driven by one
// description of the entry's stored fields. A reader fills the entry from the buffer's offset on in the given
// form and moves the offset past it; the saved form adds the run-time state fields and keeps the scripts'
// running flag. A writer appends a const entry in the form given: the runtime writes the current version's
// saved form (CurrentMapVersion, saved), the only form whose scripts it can write. A describer tells the
// fields of a const entry to a FieldSink, as the game state's digest prints them. References are stored as
// identifiers and resolved at once; old versions' plain indices outside their table are read as none and
// noted in the context. Errors name the buffer's source, the offset and the buffer's open scope.
#include <cstdint>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/map.h"

namespace yeb {

// The map loader passes stored blocking rectangle k as entry k + 4: entries 0 to 3 are the border walls, which
// stop anything at any height.
inline constexpr std::int32_t BorderWallCount = 4;
inline constexpr std::int32_t Unlimited = 2147483135;
inline constexpr float BorderWallHeight = static_cast<float>(Unlimited);

void readDynamicObject(ByteBuffer& buffer, StoredForm form, DynamicObject& entry, const MapContext& context);
void readDoor(ByteBuffer& buffer, StoredForm form, Door& entry, const MapContext& context);
// The same into a door just made (Door{}, as a list appends it), filled without being cleared first.
void readNewDoor(ByteBuffer& buffer, StoredForm form, Door& entry, const MapContext& context);
void readZone(ByteBuffer& buffer, StoredForm form, Zone& entry, const MapContext& context);
// Entries 0 to 3 are the border walls, any other is a stored rectangle.
void readBlockingRect(ByteBuffer& buffer, StoredForm form, BlockingRect& entry, std::int32_t index,
                      const MapContext& context);
void readVehicle(ByteBuffer& buffer, StoredForm form, Vehicle& entry, const MapContext& context);
void readScenery(ByteBuffer& buffer, StoredForm form, Scenery& entry, const MapContext& context);
void readMapItem(ByteBuffer& buffer, StoredForm form, MapItem& entry, const MapContext& context);
// Lights of old versions are named after their index.
void readLight(ByteBuffer& buffer, StoredForm form, Light& entry, std::int32_t index, const MapContext& context);
void readWallBlock(ByteBuffer& buffer, StoredForm form, WallBlock& entry, const MapContext& context);
void readTurret(ByteBuffer& buffer, StoredForm form, Turret& entry, const MapContext& context);
void readSpawn(ByteBuffer& buffer, StoredForm form, Spawn& entry, const MapContext& context);
void readField(ByteBuffer& buffer, StoredForm form, Field& entry, const MapContext& context);
// Projectiles occur only in saved games, so there is no other form.
void readProjectile(ByteBuffer& buffer, std::int32_t version, Projectile& entry, const MapContext& context);

void writeDynamicObject(ByteBuffer& buffer, const DynamicObject& entry, StoredForm form, const MapContext& context);
void writeDoor(ByteBuffer& buffer, const Door& entry, StoredForm form, const MapContext& context);
void writeZone(ByteBuffer& buffer, const Zone& entry, StoredForm form, const MapContext& context);
// The 16 bytes of the rectangle, whatever the form.
void writeBlockingRect(ByteBuffer& buffer, const BlockingRect& entry, StoredForm form, const MapContext& context);
void writeVehicle(ByteBuffer& buffer, const Vehicle& entry, StoredForm form, const MapContext& context);
void writeScenery(ByteBuffer& buffer, const Scenery& entry, StoredForm form, const MapContext& context);
void writeMapItem(ByteBuffer& buffer, const MapItem& entry, StoredForm form, const MapContext& context);
void writeLight(ByteBuffer& buffer, const Light& entry, StoredForm form, const MapContext& context);
void writeWallBlock(ByteBuffer& buffer, const WallBlock& entry, StoredForm form, const MapContext& context);
void writeTurret(ByteBuffer& buffer, const Turret& entry, StoredForm form, const MapContext& context);
void writeSpawn(ByteBuffer& buffer, const Spawn& entry, StoredForm form, const MapContext& context);
void writeField(ByteBuffer& buffer, const Field& entry, StoredForm form, const MapContext& context);
void writeProjectile(ByteBuffer& buffer, const Projectile& entry, std::int32_t version, const MapContext& context);

// Tell the describer the stored fields of an entry in its form, by the description the entry's reader and
// writer follow.
void describeDynamicObject(FieldDescriber& sync, const DynamicObject& entry, const MapContext& context);
void describeDoor(FieldDescriber& sync, const Door& entry, const MapContext& context);
void describeZone(FieldDescriber& sync, const Zone& entry, const MapContext& context);
void describeBlockingRect(FieldDescriber& sync, const BlockingRect& entry, const MapContext& context);
void describeVehicle(FieldDescriber& sync, const Vehicle& entry, const MapContext& context);
void describeScenery(FieldDescriber& sync, const Scenery& entry, const MapContext& context);
void describeMapItem(FieldDescriber& sync, const MapItem& entry, const MapContext& context);
void describeLight(FieldDescriber& sync, const Light& entry, const MapContext& context);
void describeWallBlock(FieldDescriber& sync, const WallBlock& entry, const MapContext& context);
void describeTurret(FieldDescriber& sync, const Turret& entry, const MapContext& context);
void describeSpawn(FieldDescriber& sync, const Spawn& entry, const MapContext& context);
void describeField(FieldDescriber& sync, const Field& entry, const MapContext& context);
void describeProjectile(FieldDescriber& sync, const Projectile& entry, const MapContext& context);

// Lays a text field's value out again (fields of other kinds are left alone): an array shows no text, and a
// field without a font or text gets no glyphs and keeps its line count.
void wrapFieldText(Field& field, const MapContext& context);

}  // namespace yeb
