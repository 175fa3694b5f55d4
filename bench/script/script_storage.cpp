// Reading and writing 20,000 saved scripts against memcpy of their bytes, each paired with the copy in the same
// iterations.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/memory_limit.h"
#include "bench/paired_timing.h"
#include "bench/run_length.h"
#include "script/compiler.h"
#include "script/script_storage.h"

namespace yeb {
namespace {

constexpr int Scripts = 20000;

Script typicalScript(int n) {
    Script script;
    script.source =
        u"LOCAL answer\r\nSTATIC count\r\n:top\r\nSET damage = damage / 2\r\n"
        u"IF Char(\"main\").HP <= 0 And Not dead\r\n"
        u"MsgBox.Show(\"You have \" & Main.Money & \" gold.\", \"Yes\", \"No\")\r\n"
        u"SET Char(\"guard\").X = Char(\"main\").X + 64 * (count - 1)\r\nGOTO top\r\nENDIF";
    compileScript(script);
    script.blocks = {{0, 0, u"", u"", {1}, {}}, {40, 80, u"SET damage = damage / 2", u"halve it", {}, {u"damage"}}};
    script.staticVariables[0].value = Variant::fromLong(n);
    return script;
}

struct SavedScripts {
    SavedScripts() {
        ByteBuffer buffer;
        for (int i = 0; i < Scripts; ++i) {
            Script script = typicalScript(i);
            writeScript(buffer, script, true);
        }
        bytes = buffer.bytes();
        for (int i = 0; i < Scripts; ++i) scripts.push_back(typicalScript(i));
    }
    std::vector<std::uint8_t> bytes;
    std::vector<Script> scripts;
};

const SavedScripts& saved() {
    static const SavedScripts data;
    return data;
}

// Each side alternates with a memcpy of the same bytes within every iteration (bench/paired_timing.h), so that
// a busy machine slows both alike. A round of 20,000 records is long enough that few rounds are timed, so both
// warm up first.
void copyBytes(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& copy) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
}

// Reads into fresh records each round, as a load builds them, and copies into a fresh array; each round frees
// what it built, as the game a load replaces is freed, and the heap keeps it as the program's does
// (base/memory_limit.h).
void BM_ReadScripts(benchmark::State& state) {
    keepFreedMemoryInHeap();
    const auto& data = saved();
    ByteBuffer buffer(data.bytes);
    bench::timeAgainstBaseline(
        state, "read",
        [&] {
            std::vector<Script> scripts(Scripts);
            for (Script& script : scripts) readScript(buffer, script, true, false);
            benchmark::DoNotOptimize(scripts.data());
            buffer = ByteBuffer(buffer.takeBytes());  // back to offset 0 without copying
        },
        "memcpy",
        [&] {
            std::vector<std::uint8_t> copy(data.bytes.begin(), data.bytes.end());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.bytes.size()));
}
BENCHMARK(BM_ReadScripts)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::warmUp(1.0))
    ->MinTime(bench::minTime(2.0));

// Writing into a buffer that already has room, as the memcpy baseline does; how a buffer grows is the
// buffer's own cost.
void BM_WriteScripts(benchmark::State& state) {
    const auto& data = saved();
    std::vector<Script> scripts = data.scripts;
    ByteBuffer buffer(std::vector<std::uint8_t>(data.bytes.size()));
    std::vector<std::uint8_t> copy(data.bytes.size());
    bench::timeAgainstBaseline(
        state, "write",
        [&] {
            for (Script& script : scripts) writeScript(buffer, script, true);
            benchmark::DoNotOptimize(buffer.bytes().data());
            buffer = ByteBuffer(buffer.takeBytes());
        },
        "memcpy", [&] { copyBytes(data.bytes, copy); });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.bytes.size()));
}
BENCHMARK(BM_WriteScripts)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::warmUp(1.0))
    ->MinTime(bench::minTime(2.0));

// The copy alone, back to back: its bytes stay in the caches between rounds, which the paired copy's do not
// after 15 MB of records were read, so this is the faster of the two baselines.
void BM_MemcpyScriptBytes(benchmark::State& state) {
    const auto& bytes = saved().bytes;
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) copyBytes(bytes, copy);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_MemcpyScriptBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb
