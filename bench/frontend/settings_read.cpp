// The start menu's reads of SETTINGS.INI (its first load and a showing: every key of the player's options), timed
// alternately with reading the file's bytes alone. Every size is taken from the bound a settings file may hold
// (IniFile::MaxBytes), so that a new bound changes what is timed, never what it means:
//   - a file as the game writes it, its keys alone;
//   - a file at the bound, its keys at the end of [Render] after a padding of key lines, the worst place for them:
//     every [Render] key looks through it;
//   - a file of twice the bound, which the reads refuse before reading a byte of it (its keys keep their
//     defaults): a damaged file of any size holds the menu no longer than a small one.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/frontend/settings.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "data/ini_file.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

constexpr const char* Keys =
    "Adapter=0\r\nDevice=1\r\nWidth=1024\r\nHeight=768\r\nFormat=22\r\nRefresh=60\r\nWindowed=-1\r\n"
    "[Detail]\r\nShade=0\r\nTextInterval=20\r\n[Sound2]\r\nVolume=80\r\n[Voice]\r\nRate=2\r\n";

// Writes a SETTINGS.INI of at most bytes (and at least the keys): [Render], padding lines, then the keys.
void writeSettings(const std::filesystem::path& file, std::uint64_t bytes) {
    std::ofstream out(file, std::ios::binary);
    const std::string header = "[Render]\r\n", keys = Keys;
    out << header;
    const std::string padding = "Padding=a line a hand-edited or damaged file may hold, many times over\r\n";
    const std::uint64_t room = bytes > header.size() + keys.size() ? bytes - header.size() - keys.size() : 0;
    for (std::uint64_t i = 0; i < room / padding.size(); ++i) out << padding;
    out << keys;
}

enum class Verdict { Read, Refused };

void settingsRead(benchmark::State& state, std::uint64_t bytes, Verdict expected) {
    test::TempFolder folder;
    writeSettings(folder / "SETTINGS.INI", bytes);
    Settings settings;
    settings.gameFolder = folder.path();
    const GameConfig config;
    const ValueReport quiet = [](std::u16string_view) {};
    std::size_t fileBytes = 0;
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
            fileBytes = text.size();
            benchmark::DoNotOptimize(text.data());
        },
        "us");
    const bool read = settings.screenWidth == 1024 && settings.textInterval == 20;
    if (read != (expected == Verdict::Read))
        state.SkipWithError(read ? "the file over the bound was read" : "the keys were not read");
    bench::proveWork(state, {{"file_kb", static_cast<double>(fileBytes) / 1024.0}});
}

BENCHMARK_CAPTURE(settingsRead, AsWritten, 0, Verdict::Read)->MinTime(bench::minTime(1.0));
BENCHMARK_CAPTURE(settingsRead, AtTheBound, IniFile::MaxBytes, Verdict::Read)->MinTime(bench::minTime(2.0));
BENCHMARK_CAPTURE(settingsRead, RefusedAtTwiceTheBound, 2 * IniFile::MaxBytes, Verdict::Refused)
    ->MinTime(bench::minTime(2.0));

}  // namespace
}  // namespace yeb
