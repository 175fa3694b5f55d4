// Reading records of a typical mix of fields from a byte buffer, against memcpy of the same bytes.
// Two mixes: data-file records that carry a small picture (most of a data file's bytes), and records of
// small fields only (map objects, saved-game lists), the hardest case for the ratio.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/paired_timing.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/stored_variant.h"

namespace yeb {
namespace {

constexpr int Records = 2000;

struct Record {
    RecordId id;
    std::u16string name;
    std::int32_t kind = 0;
    std::int32_t value = 0;
    std::int16_t flags = 0;
    std::uint8_t mode = 0;
    float x = 0, y = 0, z = 0;
    Currency price;
    std::vector<std::int32_t> stats;
    Variant variable;
    std::vector<std::uint8_t> picture;
};

std::vector<std::uint8_t> makeRecords(std::size_t pictureBytes) {
    ByteBuffer buffer;
    const std::vector<std::uint8_t> picture(pictureBytes, 0x5A);
    const std::int32_t stats[] = {10, 20, 30, 40, 50, 60};
    for (int i = 0; i < Records; ++i) {
        RecordId id;
        id.bytes[0] = static_cast<std::uint8_t>(i);
        buffer.appendIdentifier(id);
        buffer.appendString(i % 3 == 0 ? u"Iron sword of the north" : u"Guard");
        buffer.appendInt32(i);
        buffer.appendInt32(i * 7);
        buffer.appendInt16(-1);
        buffer.appendByte(3);
        buffer.appendFloat32(1.5f * static_cast<float>(i));
        buffer.appendFloat32(2.5f);
        buffer.appendFloat32(0);
        buffer.appendCurrency(Currency{i * 10000});
        buffer.appendArray(std::span<const std::int32_t>(stats),
                           [](ByteBuffer& b, std::int32_t v) { b.appendInt32(v); });
        writeVariant(buffer, i % 2 == 0 ? Variant::fromLong(i) : Variant::fromString(u"open"));
        buffer.appendBlob(picture);
    }
    return buffer.takeBytes();
}

// Into the records' own storage, as a reader that fills the same records again does, each number checked
// against what it is as the game's readers check theirs.
void readRecords(ByteBuffer& buffer, std::vector<Record>& records) {
    FieldReader in(buffer, {});
    for (Record& r : records) {
        r.id = buffer.readIdentifier();
        buffer.readString(r.name);
        in.field("kind", r.kind, AnyValue);
        in.field("value", r.value, Quantity::Amount);
        in.field("flags", r.flags, AnyValue);
        r.mode = buffer.readByte();
        in.field("x", r.x, Quantity::Coordinate);
        in.field("y", r.y, Quantity::Coordinate);
        in.field("z", r.z, Quantity::Coordinate);
        in.field("price", r.price, Quantity::Money);
        in.values("stats", r.stats, Quantity::Amount);
        readVariant(buffer, r.variable);
        buffer.readBlob(r.picture);
    }
}

void BM_ReadRecords(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = makeRecords(static_cast<std::size_t>(state.range(0)));
    // The records stay between rounds, as the copy's destination does: each round replaces their contents.
    std::vector<Record> records(Records);
    ByteBuffer buffer(bytes);
    for (auto _ : state) {
        buffer = ByteBuffer(buffer.takeBytes());  // back to offset 0, without copying
        readRecords(buffer, records);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_MemcpyBaseline(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = makeRecords(static_cast<std::size_t>(state.range(0)));
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The two alternately in every iteration, so that a busy machine slows both alike.
void BM_ReadAgainstMemcpy(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = makeRecords(static_cast<std::size_t>(state.range(0)));
    std::vector<Record> records(Records);
    std::vector<std::uint8_t> copy(bytes.size());
    ByteBuffer buffer(bytes);
    yeb::bench::timeAgainstBaseline(
        state, "read",
        [&] {
            buffer = ByteBuffer(buffer.takeBytes());
            readRecords(buffer, records);
            benchmark::DoNotOptimize(records.data());
        },
        "memcpy",
        [&] {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        },
        "us");
}

// Argument: picture bytes per record (a 32 x 32 picture is about 3 KB; 0 = small fields only).
BENCHMARK(BM_ReadRecords)->Arg(3126)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyBaseline)->Arg(3126)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAgainstMemcpy)->Arg(3126)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
