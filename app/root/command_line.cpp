#include "app/root/command_line.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "base/text.h"

namespace yeb {
namespace {

[[noreturn]] void badArguments(const std::string& why) {
    raise(err::InvalidArgument, fromUtf8(why));
}

template <typename Number>
Number numberOf(const std::string& option, const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) badArguments(option + " needs a number, not " + text);
    return value;
}

// A settings folder that is not there would have the run play on defaults, its saves with nowhere to go.
void requireFolder(const std::string& option, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::directory) return;
    if (status.type() == std::filesystem::file_type::not_found) {
        badArguments(option + " names a folder that does not exist: " + folder.string());
    }
    if (error) badArguments(option + " cannot reach " + folder.string() + ": " + error.message());
    badArguments(option + " needs a folder, and " + folder.string() + " is not one");
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool containerGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) badArguments(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--frames") {
            line.frames = numberOf<std::int64_t>(argument, value());
            if (line.frames < 0) badArguments("--frames cannot be negative");
        } else if (argument == "--step") {
            line.step = numberOf<std::uint32_t>(argument, value());
        } else if (argument == "--seed") {
            line.seed = numberOf<std::uint32_t>(argument, value());
        } else if (argument == "--input") {
            line.inputFile = value();
        } else if (argument == "--digest") {
            line.digestFile = value();
        } else if (argument == "--trace") {
            line.traceFile = value();
        } else if (argument == "--load") {
            line.saveFile = value();
        } else if (argument == "--settings") {
            line.settingsFolder = value();
        } else if (argument.starts_with("--")) {
            badArguments("unknown option " + argument);
        } else if (containerGiven) {
            badArguments("only one resource container can be played");
        } else {
            line.container = argument;
            containerGiven = true;
        }
    }
    if (!line.headless &&
        (line.frames >= 0 || !line.inputFile.empty() || !line.digestFile.empty() || !line.traceFile.empty() ||
         !line.saveFile.empty() || !line.settingsFolder.empty() || line.seed)) {
        badArguments("--frames, --seed, --input, --digest, --trace, --load and --settings belong to --headless runs");
    }
    if (line.headless && line.frames < 0) badArguments("a headless run needs --frames");
    if (line.headless && !containerGiven) badArguments("a headless run needs its resource container");
    if (!line.settingsFolder.empty()) requireFolder("--settings", line.settingsFolder);
    return line;
}

}  // namespace yeb
