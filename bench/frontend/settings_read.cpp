// The start menu's reads of a large SETTINGS.INI (its first load and a showing: every key of the player's
// options), timed alternately with reading the file's bytes alone. The file holds its keys at the end of
// [Render] after a padding of key lines, the worst place for them: every [Render] key looks through it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/frontend/settings.h"
#include "bench/paired_timing.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

void settingsRead(benchmark::State& state) {
    test::TempFolder folder;
    {
        std::ofstream out(folder / "SETTINGS.INI", std::ios::binary);
        out << "[Render]\r\n";
        const std::string padding = "Padding=a line a hand-edited or damaged file may hold, many times over\r\n";
        const auto lines = static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / padding.size();
        for (std::size_t i = 0; i < lines; ++i) out << padding;
        out << "Adapter=0\r\nDevice=1\r\nWidth=1024\r\nHeight=768\r\nFormat=22\r\nRefresh=60\r\nWindowed=-1\r\n"
               "[Detail]\r\nShade=0\r\nTextInterval=20\r\n[Sound2]\r\nVolume=80\r\n[Voice]\r\nRate=2\r\n";
    }
    Settings settings;
    settings.gameFolder = folder.path();
    const GameConfig config;
    const ValueReport quiet = [](std::u16string_view) {};
    std::size_t bytes = 0;
    bench::timeAgainstBaseline(
        state, "menu_reads",
        [&] {
            readFirstSettings(settings, config, quiet);
            refreshScreenSettings(settings, config, quiet);
            benchmark::DoNotOptimize(settings.screenWidth);
        },
        "bytes_alone",
        [&] {
            std::ifstream in(settings.settingsFile(), std::ios::binary | std::ios::ate);
            std::string text(static_cast<std::size_t>(in.tellg()), '\0');
            in.seekg(0);
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        });
    if (settings.screenWidth != 1024 || settings.textInterval != 20) state.SkipWithError("the keys were not read");
    state.counters["file_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// 1 MB, and the 75 MB that once took 49 seconds to start the menu with.
BENCHMARK(settingsRead)->Arg(1)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace yeb
