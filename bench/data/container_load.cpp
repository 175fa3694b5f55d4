// Loading a large container against plain zlib inflation of the same entries from memory (both timed in
// every iteration), and the name lookups against the linear scans they replace.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>

#include "base/text.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "data/resources.h"
#include "support/container_writer.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

// About 50 MB in all; a brief run's container is smaller, for its compression takes most of a minute.
const int Entries = bench::fullOrBrief(2000, 100);
constexpr size_t EntrySize = 25 * 1024;

struct LargeContainer {
    LargeContainer() {
        std::mt19937 random(7);
        test::ContainerSpec plan;
        const std::string words[] = {"tile ", "door ", "x=12 ", "\x01\x02\x03\x04", "vehicle ", "0000", "script "};
        for (int i = 0; i < Entries; ++i) {
            test::Bytes data;
            data.reserve(EntrySize);
            while (data.size() < EntrySize) {
                const std::string& w = words[random() % std::size(words)];
                data.insert(data.end(), w.begin(), w.end());
                data.push_back(static_cast<std::uint8_t>(random()));
            }
            data.resize(EntrySize);
            plan.entries.push_back({std::to_string(i) + ".ydo", std::move(data)});
        }
        const test::Bytes file = test::writeContainer(plan);
        test::writeFileBytes(folder / "DATA.YRC", file);
        // The compressed streams, as the baseline inflates them straight from memory.
        for (const auto& entry : plan.entries) {
            uLongf length = compressBound(static_cast<uLong>(entry.data.size()));
            test::Bytes stream(length);
            compress2(stream.data(), &length, entry.data.data(), static_cast<uLong>(entry.data.size()), 9);
            stream.resize(length);
            streams.push_back(std::move(stream));
        }
    }
    test::TempFolder folder;
    std::vector<test::Bytes> streams;
};

const LargeContainer& large() {
    static const LargeContainer container;
    return container;
}

// The load and plain inflation of the same streams, timed alternately in every iteration.
void BM_LoadContainer(benchmark::State& state) {
    const auto& c = large();
    ConsoleMessageBoxes boxes;
    int loaded = 0;
    const auto load = [&] {
        Resources resources;
        if (loadResourceFile(resources, c.folder / "DATA.YRC", 50, boxes) != 0) state.SkipWithError("load failed");
        loaded = resources.size();
        benchmark::DoNotOptimize(loaded);
    };
    const auto uncompressAll = [&] {
        std::vector<test::Bytes> out(c.streams.size());
        for (size_t i = 0; i < c.streams.size(); ++i) {
            out[i].resize(EntrySize);
            uLongf length = EntrySize;
            uncompress(out[i].data(), &length, c.streams[i].data(), static_cast<uLong>(c.streams[i].size()));
        }
        benchmark::DoNotOptimize(out.data());
    };
    bench::timeAgainstBaseline(state, "load", load, "uncompress", uncompressAll);
    bench::proveWork(state, {{"entries", loaded}});
}
BENCHMARK(BM_LoadContainer)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(4));

Resources namedTable() {
    std::vector<ResourceEntry> entries;
    for (int i = 0; i < Entries; ++i) entries.push_back({toText(i) + u".ydo", {}});
    Resources resources;
    resources.assign(std::move(entries));
    return resources;
}

// The scans a lookup replaces: every entry compared without regard to case, the first match wins.
int linearFind(const Resources& resources, std::u16string_view name) {
    for (int i = 0; i < resources.size(); ++i) {
        if (equalsNoCase(resources[i].name, name)) return i;
    }
    return -1;
}

void BM_FindResource(benchmark::State& state) {
    const Resources resources = namedTable();
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(resources.findResource(toText(n++ % Entries) + u".YDO"));
}
BENCHMARK(BM_FindResource);

void BM_FindResourceLinearBaseline(benchmark::State& state) {
    const Resources resources = namedTable();
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(linearFind(resources, toText(n++ % Entries) + u".YDO"));
}
BENCHMARK(BM_FindResourceLinearBaseline);

void BM_CountNumberedResources(benchmark::State& state) {
    const Resources resources = namedTable();
    for (auto _ : state) benchmark::DoNotOptimize(resources.countNumberedResources(u"*.ydo"));
}
BENCHMARK(BM_CountNumberedResources)->Unit(benchmark::kMicrosecond);

void BM_CountNumberedResourcesLinearBaseline(benchmark::State& state) {
    const Resources resources = namedTable();
    for (auto _ : state) {
        int n = 0;
        while (linearFind(resources, toText(n) + u".ydo") >= 0) ++n;
        benchmark::DoNotOptimize(n - 1);
    }
}
BENCHMARK(BM_CountNumberedResourcesLinearBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
