/*
 * Looks up the type entry behind a character's or vehicle's index and derives heights and outlines
 * from it. Lookups go through entryOrNull, so a bad index yields null or 0, not an error.
 */
#include "world/world_objects.h"

#include "world/world_numbers.h"

namespace yeb {

const CharacterPiece* bodyPieceOf(const GameData& data, const Character& c) {
    return entryOrNull(data.characterPieces[BodyPiece], c.pieces[BodyPiece]);
}

std::int32_t standingHeight(const GameData& data, const Character& c) {
    const CharacterPiece* body = bodyPieceOf(data, c);
    if (body == nullptr) return 0;
    for (const int block : {3, 1, 2}) {
        // A height of 0 passes the search on: 0, 20 and 24 in blocks 3, 1 and 2 give 20.
        const std::int32_t height = body->directions[static_cast<std::size_t>(block)].frames[0].sliceHeight;
        if (height != 0) return height;
    }
    return 0;
}

const VehicleType* solidVehicleType(const GameData& data, const Vehicle& v) {
    const VehicleType* type = entryOrNull(data.vehicleTypes, v.vehicleType);
    if (type == nullptr || type->outline.size() < 2) return nullptr;
    return type;
}

PlacedOutline placeOutline(const VehicleType& type, float x, float y, float angle) {
    static_assert(sizeof(PolyPoint) == sizeof(MathYebPolyPoint));
    const auto width = static_cast<float>(type.width);
    const auto height = static_cast<float>(type.height);
    // The polygon refers to the type's own points, so the type must outlive the result. The assert
    // above compares sizes, not field order.
    return PlacedOutline{{reinterpret_cast<const MathYebPolyPoint*>(type.outline.data()),
                          static_cast<std::int32_t>(type.outline.size())},
                         angle,
                         x - width / 2.0f,
                         y - height / 2.0f,
                         width,
                         height};
}

}  // namespace yeb
