#pragma once
// Items carried or worn: the entry shared by characters' inventories and equipment, players' inventories and
// map items, and the equipment areas every character has one slot for.
#include <cstdint>
#include <string>

#include "data/record_id.h"
#include "game/type_common.h"

namespace yeb {

struct InventoryEntry {
    std::int32_t itemType = NoRecord;  // ItemTypes; -1 none, -2 unresolved
    RecordId itemId;
    std::uint8_t dropChance = 0;  // percent; players' entries carry 0
    std::int32_t count = 0;
    friend bool operator==(const InventoryEntry&, const InventoryEntry&) = default;
};

struct EquipmentArea {
    RecordId id;
    std::u16string name;
    ImageBytes icon;
    TextureRef iconTexture;
};

}  // namespace yeb
