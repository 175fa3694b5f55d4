#pragma once
// The readers and writers of the object lists of a map, one entry at a time. A reader fills entry index of
// the map's list, which the caller has sized, from the buffer's offset on, and moves the offset past it;
// fromSave reads the saved-game form (the run-time state fields, scripts with their running flag). A writer
// appends the entry in the current stored form; withState adds the state fields and writes the scripts in
// their saved form (the only form the runtime writes). References are stored as identifiers and resolved at
// once; errors name the buffer's source and the offset.
#include <cstdint>

#include "data/byte_buffer.h"
#include "data/game/map.h"

namespace yeb {

// The map loader passes stored blocking rectangle k as entry k + 4: entries 0 to 3 are the border walls, which
// stop anything at any height.
inline constexpr std::int32_t BorderWallCount = 4;
inline constexpr std::int32_t Unlimited = 2147483135;
inline constexpr float BorderWallHeight = static_cast<float>(Unlimited);

void readDynamicObject(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                       bool fromSave, const MapContext& context);
void readDoor(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
              bool fromSave, const MapContext& context);
void readZone(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
              bool fromSave, const MapContext& context);
void readBlockingRect(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                      bool fromSave, const MapContext& context);
void readVehicle(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                 bool fromSave, const MapContext& context);
void readScenery(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                 bool fromSave, const MapContext& context);
void readMapItem(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                 bool fromSave, const MapContext& context);
void readLight(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
               bool fromSave, const MapContext& context);
void readWallBlock(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                   bool fromSave, const MapContext& context);
void readTurret(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                bool fromSave, const MapContext& context);
void readSpawn(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
               bool fromSave, const MapContext& context);
void readField(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
               bool fromSave, const MapContext& context);
// Projectiles occur only in saved games, so there is no other form.
void readProjectile(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                    const MapContext& context);

void writeDynamicObject(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                        const MapContext& context);
void writeDoor(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
               const MapContext& context);
void writeZone(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
               const MapContext& context);
// The 16 bytes of the rectangle, whatever withState says.
void writeBlockingRect(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                       const MapContext& context);
void writeVehicle(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                  const MapContext& context);
void writeScenery(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                  const MapContext& context);
void writeMapItem(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                  const MapContext& context);
void writeLight(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                const MapContext& context);
void writeWallBlock(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                    const MapContext& context);
void writeTurret(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                 const MapContext& context);
void writeSpawn(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                const MapContext& context);
void writeField(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                const MapContext& context);
void writeProjectile(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index);

// Lays a text field's value out again (fields of other kinds are left alone): an array shows no text, and a
// field without a font or text gets no glyphs and keeps its line count.
void wrapFieldText(Maps& maps, std::int32_t map, std::int32_t index, const MapContext& context);

}  // namespace yeb
