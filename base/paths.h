#pragma once
// Folders of the running program and safe paths for names that come from game data.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace yeb {

// The folder of the running executable: where the scratch files and the error log live.
std::filesystem::path programFolder();

// The path of a file named by game data inside folder, or nothing when the name could reach outside it
// (a separator of either kind, a drive colon, "." or "..", an empty name or a NUL).
std::optional<std::filesystem::path> childPath(const std::filesystem::path& folder, std::u16string_view name);

// A UTF-16 path text (as the game and the command line carry it) as a filesystem path.
std::filesystem::path toPath(std::u16string_view text);
std::u16string fromPath(const std::filesystem::path& path);

// Why path cannot be read as a file (empty when nothing is there at all), or nothing when it names a regular
// file. Only regular files are read: a named pipe would block the reader and a device could give bytes for ever.
std::optional<std::string> whyNotAFile(const std::filesystem::path& path);

}  // namespace yeb
