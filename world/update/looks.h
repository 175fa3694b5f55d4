#pragma once
// The picture type an object of a map is drawn with (its look), as the stages that play looks read it.
#include <cstdint>

#include "world/world_context.h"
#include "world/world_numbers.h"

namespace yeb {

// A look that names no type, or one with no pictures, has no extent and no animation: nullptr.
inline const DynamicObjectType* lookOf(const WorldContext& world, std::int32_t look) {
    const DynamicObjectType* type = entryOrNull(world.data.dynamicObjectTypes, look);
    return type == nullptr || type->frames.empty() ? nullptr : type;
}

}  // namespace yeb
