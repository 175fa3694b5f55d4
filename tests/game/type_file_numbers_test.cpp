// A type file's numbers are checked as they are read, wherever its reader takes them: field by field, or from a
// run of fixed fields it walks itself (the plain tiles of a tile set, an animation step of the current layout,
// a frame's points, the glyph columns). A finite number beyond its kind is held at the kind's bound and noted;
// NaN and the infinities are refused, naming the file, the field and where the file holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "base/error.h"
#include "data/byte_buffer_sync.h"
#include "game/character_piece_file.h"
#include "game/dynamic_object_type_file.h"
#include "game/font_sound_files.h"
#include "game/object_type_files.h"
#include "game/tileset_file.h"
#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

// One float of a type file: write gives the file with it set to a value, read reads the file as the game's load
// does and gives the value kept.
struct FloatPlace {
    const char* what;
    const char* file;
    const char* field;
    double bound;  // of its kind
    std::function<Bytes(float)> write;
    std::function<float(ByteBuffer&, HeldNumbers*)> read;
};

std::vector<FloatPlace> places() {
    const auto tile = [](std::size_t t, std::int32_t version) {
        return [t, version](float value) {
            TilesetSpec plan;
            plan.version = version;
            plan.tiles[5].image = pictureBytes(5);
            plan.tiles[t].sinkDivisor = value;
            return writeTilesetFile(plan);
        };
    };
    const auto sinkOf = [](std::size_t t) {
        return [t](ByteBuffer& file, HeldNumbers* held) {
            Tileset tileset;
            readTilesetFile(file, tileset, held);
            return tileset.tiles[t].sinkDivisor;
        };
    };
    const auto step = [](std::int32_t version) {
        return [version](float value) {
            DynamicObjectTypeSpec plan;
            plan.version = version;
            AnimationStepSpec moved;
            moved.scale = value;
            plan.keyframes = {{moved}};
            return writeDynamicObjectTypeFile(plan);
        };
    };
    const auto scaleOf = [](ByteBuffer& file, HeldNumbers* held) {
        DynamicObjectType look;
        readDynamicObjectTypeFile(file, firstColour, look, held);
        return look.keyAnimations[0].steps[0].scale;
    };
    return {
        {"a plain tile, walked", "0.yt0", "sinkDivisor", 1073741824.0, tile(9, CurrentVersion), sinkOf(9)},
        {"a tile with its own picture", "0.yt0", "sinkDivisor", 1073741824.0, tile(5, CurrentVersion), sinkOf(5)},
        {"a tile of an old file, walked", "0.yt0", "sinkDivisor", 1073741824.0, tile(9, 100355), sinkOf(9)},
        {"a step of the current layout", "0.ydy", "scale", 1073741824.0, step(CurrentVersion), scaleOf},
        {"a step read field by field", "0.ydy", "scale", 1073741824.0, step(100400), scaleOf},
        {"a frame's point", "0.yc1", "angle", 1048576.0,
         [](float value) {
             CharacterPieceSpec plan;
             plan.kind = 1;
             plan.pictures.directions[2][1].points[3].angle = value;
             return writeCharacterPieceFile(plan);
         },
         [](ByteBuffer& file, HeldNumbers* held) {
             CharacterPiece piece;
             readCharacterPieceFile(file, 1, {}, piece, nullptr, held);
             return piece.directions[2].frames[1].points[3].angle;
         }},
        {"a glyph's width", "0.yfo", "glyphWidth", 2147483647.0,
         [](float value) {
             FontSpec plan;
             plan.glyphs[2][7] = value;
             return writeFontFile(plan);
         },
         [](ByteBuffer& file, HeldNumbers* held) {
             FontFile font;
             readFontFile(file, font.font, font.glyphs, held);
             return font.glyphs.glyphWidth[7];
         }},
        {"a vehicle's turn rate", "0.yve", "turnRate", 1048576.0,
         [](float value) {
             VehicleTypeSpec plan;
             plan.turnRate = value;
             return writeVehicleTypeFile(plan);
         },
         [](ByteBuffer& file, HeldNumbers* held) { return readVehicleTypeFile(file, held).turnRate; }},
    };
}

// Where the file holds the float: the first byte of the file written with 1 that differs in its lowest byte.
std::size_t offsetOf(const FloatPlace& place) {
    return firstDifference(place.write(1.0f), place.write(1.0000001f));
}

TEST(TypeFileNumbers, NaNAndTheInfinitiesAreRefusedNamingTheFileTheFieldAndItsOffset) {
    for (const FloatPlace& place : places()) {
        SCOPED_TRACE(place.what);
        const std::u16string expected = fromUtf8(std::string(place.file) + ": " + place.field +
                                                 " is out of range at offset " + std::to_string(offsetOf(place)) + ".");
        for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()}) {
            ByteBuffer file(place.write(value), fromUtf8(place.file));
            HeldNumbers held;
            expectError([&] { place.read(file, &held); }, err::Overflow, expected);
        }
    }
}

TEST(TypeFileNumbers, AFiniteNumberBeyondItsKindIsHeldAtTheBoundAndNoted) {
    constexpr float Far = 1099511627776.0f;  // 2^40, beyond every kind a float of these files is
    for (const FloatPlace& place : places()) {
        SCOPED_TRACE(place.what);
        for (const float value : {Far, -Far}) {
            ByteBuffer file(place.write(value), fromUtf8(place.file));
            HeldNumbers held;
            const float kept = place.read(file, &held);
            const double bound = std::copysign(place.bound, value);
            EXPECT_EQ(kept, static_cast<float>(bound));
            EXPECT_EQ(held.count, 1);
            EXPECT_EQ(toUtf8(held.first), std::string(place.file) + ": " + place.field + " " +
                                              std::to_string(static_cast<long long>(value)) +
                                              " is out of range, held at " +
                                              std::to_string(static_cast<long long>(bound)) + ", at offset " +
                                              std::to_string(offsetOf(place)) + ".");
        }
    }
}

}  // namespace
}  // namespace yeb
