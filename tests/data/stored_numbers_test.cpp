// Every number a description reads is checked against what it is as it is read: what no frame could work with is
// refused, naming the field where the file holds it; what sound files hold is kept, a heading wound round is
// kept as its remainder of a turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/numeric.h"
#include "support/buffer_writer.h"

namespace yeb {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();

// One number as a file holds it, read as what it is; kept is the value the reader keeps when it is taken, at the
// offset a refusal names.
struct Case {
    const char* what;
    std::function<void(test::BufferWriter&)> store;
    std::function<double(FieldReader&)> read;
    bool taken;
    double kept = 0.0;
    int at = 0;
};

std::function<double(FieldReader&)> readFloat(StoredNumber is) {
    return [is](FieldReader& sync) {
        float value = 0.0f;
        sync.field("x", value, is);
        return static_cast<double>(value);
    };
}
std::function<double(FieldReader&)> readWhole(StoredNumber is) {
    return [is](FieldReader& sync) {
        std::int32_t value = 0;
        sync.field("x", value, is);
        return static_cast<double>(value);
    };
}
std::function<void(test::BufferWriter&)> storedFloat(float value) {
    return [value](test::BufferWriter& out) { out.float32(value); };
}
std::function<void(test::BufferWriter&)> storedWhole(std::int32_t value) {
    return [value](test::BufferWriter& out) { out.int32(value); };
}

TEST(StoredNumbers, EachIsReadAsWhatItIs) {
    const Case cases[] = {
        {"a coordinate of NaN", storedFloat(NaN), readFloat(Quantity::Coordinate), false},
        {"a coordinate past the world", storedFloat(1.5e9f), readFloat(Quantity::Coordinate), false},
        {"a coordinate at the world's edge", storedFloat(-FarthestPosition), readFloat(Quantity::Coordinate), true,
         -FarthestPosition},
        {"a speed of an infinity", storedFloat(Infinity), readFloat(Quantity::Speed), false},
        {"the no-limits pair's first", storedFloat(-1.0f), readFloat(Quantity::Angle), true, -1.0},
        {"a heading wound round", storedFloat(1e7f), readFloat(Heading), true, reduceHeading(1e7)},
        {"a heading of NaN", storedFloat(NaN), readFloat(Heading), false},
        {"a heading of an infinity", storedFloat(-Infinity), readFloat(Heading), false},
        {"an amount whose negation does not fit", storedWhole(Smallest), readWhole(Quantity::Amount), false},
        {"the largest amount", storedWhole(Largest), readWhole(Quantity::Amount), true, Largest},
        {"a time at the low end, held where it is used", storedWhole(Smallest), readWhole(Quantity::Time), true,
         Smallest},
        {"a colour of every bit", storedWhole(Smallest), readWhole(AnyValue), true, Smallest},
        {"a value of a meaning of its own past the range", storedWhole(Smallest + 1),
         readWhole(StoredNumber{Quantity::Coordinate, Smallest + 1}), true, Smallest + 1},
        {"a cell past the world", storedWhole(1 << 26), readWhole(Quantity::Cell), false},
        {"an old whole coordinate past the world", storedWhole(Largest),
         [](FieldReader& sync) {
             float value = 0.0f;
             sync.integerField("x", value, Quantity::Coordinate);
             return static_cast<double>(value);
         },
         false},
        {"a purse full to its last cent, which sales reach",
         [](test::BufferWriter& out) { out.currency(std::numeric_limits<std::int64_t>::max()); },
         [](FieldReader& sync) {
             Currency value;
             sync.field("x", value, Quantity::Money);
             return static_cast<double>(value.scaled);
         },
         true, static_cast<double>(std::numeric_limits<std::int64_t>::max())},
        {"a rectangle with one edge past the world",
         [](test::BufferWriter& out) { out.int32(0).int32(0).int32(Largest).int32(32); },
         [](FieldReader& sync) {
             Rect value;
             sync.field("x", value, Quantity::Coordinate);
             return static_cast<double>(value.right);
         },
         false, 0.0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::BufferWriter out;
        c.store(out);
        ByteBuffer buffer(out.data(), u"town.ymp");
        FieldReader sync(buffer, StoredForm{100445, false});
        if (c.taken) {
            EXPECT_EQ(c.read(sync), c.kept);
            continue;
        }
        try {
            c.read(sync);
            ADD_FAILURE() << "taken";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::Overflow);
            EXPECT_EQ(toUtf8(e.description()), "town.ymp: x is out of range at offset " + std::to_string(c.at) + ".");
        }
    }
}

// A file an author made holds a finite number beyond its kind at the kind's bound, on its side, and notes it;
// only NaN and the infinities are refused. A heading wound round is its remainder of a turn, as everywhere, and
// nothing to note.
TEST(StoredNumbers, AnAuthorsFileHoldsAFiniteNumberAtItsKindsBound) {
    const struct {
        const char* what;
        std::function<void(test::BufferWriter&)> store;
        std::function<double(FieldReader&)> read;
        bool taken;
        double kept;
        bool noted;
    } cases[] = {
        {"a range of no limit", storedWhole(Largest), readWhole(Quantity::Size), true, FarthestPosition, true},
        {"an amount whose negation does not fit", storedWhole(Smallest), readWhole(Quantity::Amount), true,
         -LargestAmount, true},
        {"a coordinate past the world's other side", storedFloat(-1.5e9f), readFloat(Quantity::Coordinate), true,
         -FarthestPosition, true},
        {"a heading wound round", storedFloat(1e7f), readFloat(Heading), true, reduceHeading(1e7), false},
        {"a coordinate of NaN", storedFloat(NaN), readFloat(Quantity::Coordinate), false, 0.0, false},
        {"a speed of an infinity", storedFloat(-Infinity), readFloat(Quantity::Speed), false, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::BufferWriter out;
        c.store(out);
        ByteBuffer buffer(out.data(), u"town.ymp");
        HeldNumbers held;
        FieldReader sync(buffer, StoredForm{.version = 100445, .saved = false, .held = &held});
        if (c.taken) {
            EXPECT_EQ(c.read(sync), c.kept);
            EXPECT_EQ(held.count, c.noted ? 1 : 0);
            continue;
        }
        try {
            c.read(sync);
            ADD_FAILURE() << "taken";
        } catch (const Error& e) {
            EXPECT_EQ(toUtf8(e.description()), "town.ymp: x is out of range at offset 0.");
        }
    }
}

// A saved game names the field by the lists it stands in, as a load of the game reports it; a map file as its
// other faults are named, with the offset and the entry.
TEST(StoredNumbers, ARefusedNumberIsNamedWhereTheFileHoldsIt) {
    const struct {
        bool saved;
        const char* named;
    } forms[] = {{true, "Saved game: maps[0].turrets[2].rotationSpeed is out of range"},
                 {false, "town.ymp: rotationSpeed is out of range at offset 4 in maps[0].turrets[2]."}};
    for (const auto& form : forms) {
        test::BufferWriter out;
        out.int32(5).float32(NaN);
        ByteBuffer buffer(out.data(), u"town.ymp");
        const BufferScope map(buffer, u"maps", 0);
        const BufferScope turret(buffer, u"turrets", 2);
        FieldReader sync(buffer, StoredForm{100445, form.saved});
        std::int32_t before = 0;
        sync.field("before", before, AnyValue);
        float speed = 0.0f;
        try {
            sync.field("rotationSpeed", speed, Quantity::Speed);
            ADD_FAILURE() << "taken";
        } catch (const Error& e) {
            EXPECT_EQ(toUtf8(e.description()), form.named);
        }
    }
}

}  // namespace
}  // namespace yeb
