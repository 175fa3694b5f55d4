// Reading the doors of a large map through the entry reader, against memcpy of the same bytes: the one
// description of a door's fields should cost no more than the hand-written reader it replaced.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/map.h"
#include "game/map_objects.h"
#include "support/map_writer.h"
#include "support/stand_in_readers.h"

namespace yeb {
namespace {

constexpr int DoorCount = 2000;

std::vector<std::uint8_t> makeDoors() {
    test::BufferWriter out;
    for (int i = 0; i < DoorCount; ++i) {
        test::DoorSpec plan;
        plan.name = i % 3 == 0 ? u"Gate of the north tower" : u"Door";
        plan.x = static_cast<float>(i);
        plan.openAmount = 0.5f;
        plan.accessCode = i % 2 == 0 ? u"1234" : u"";
        test::writeDoorEntry(out, plan, {});
    }
    return out.data();
}

void BM_ReadDoors(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = makeDoors();
    GameData data;
    data.doorTypes.resize(1);
    data.itemTypes.resize(1);
    Maps maps;
    Map& map = maps.append();
    map.doors.resize(DoorCount);
    const test::StandInReaders services;  // each door keeps the rectangle it was read with
    UnknownIndices unknown;
    const MapContext context{data, services, unknown, &map};
    ByteBuffer buffer(bytes);
    for (auto _ : state) {
        buffer = ByteBuffer(buffer.takeBytes());
        for (Door& door : map.doors) readDoor(buffer, StoredForm{CurrentMapVersion, false}, door, context);
        benchmark::DoNotOptimize(map.doors.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_MemcpyDoors(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = makeDoors();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_ReadDoors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyDoors)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
