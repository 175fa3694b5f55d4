#include "app/root/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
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

// An output file that cannot be written would be found out only once the run has played. Nothing is opened
// or made here (a named pipe's reader would take the open for the output): a file there must be one the
// program may write, else the folder it would be made in must be one it may add to.
void requireWritable(const std::string& option, const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(file, error).type();
    if (type == std::filesystem::file_type::directory) {
        badArguments(option + " needs a file, and " + file.string() + " is a folder");
    }
    const bool absent = type == std::filesystem::file_type::not_found;
    const std::filesystem::path checked = !absent ? file : file.has_parent_path() ? file.parent_path() : ".";
    int why = 0;
    if (absent && !std::filesystem::is_directory(checked, error)) {
        why = error ? error.value() : ENOTDIR;
    } else if (::faccessat(AT_FDCWD, checked.c_str(), absent ? W_OK | X_OK : W_OK, AT_EACCESS) != 0) {
        why = errno;
    }
    if (why != 0) badArguments(option + " cannot write " + file.string() + ": " + std::strerror(why));
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool containerGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty value names nothing, and would read as the option not given at all.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) badArguments(argument + " needs a value");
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
        } else if (argument.empty()) {
            badArguments("the resource container needs a name");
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
    if (!line.digestFile.empty()) requireWritable("--digest", line.digestFile);
    if (!line.traceFile.empty()) requireWritable("--trace", line.traceFile);
    return line;
}

}  // namespace yeb
