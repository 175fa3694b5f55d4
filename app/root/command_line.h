#pragma once
// The runtime's command line: a resource container, and for headless runs the frames, step, seed, input
// script, digest file, optional saved game, trace file and settings folder.
//   RunTimeYeb [DATA.YRC]
//   RunTimeYeb --headless --frames N --step MS --seed S --input FILE --digest FILE [--load SAVE] [--trace FILE]
//              [--settings FOLDER] DATA.YRC
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace yeb {

struct CommandLine {
    std::filesystem::path container;  // empty: DATA.YRC beside the program
    bool headless = false;
    std::int64_t frames = -1;
    std::uint32_t step = 16;
    std::optional<std::uint32_t> seed;
    std::filesystem::path inputFile;
    std::filesystem::path digestFile;
    std::filesystem::path traceFile;
    std::filesystem::path saveFile;
    // The folder whose SETTINGS.INI (and DATA.INI, when it holds one) a headless run plays with; empty: defaults.
    std::filesystem::path settingsFolder;
};

// Raises an error that says what is wrong with the arguments, a settings folder that is not a folder included.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace yeb
