/*
 * Finds the program's folder, converts between UTF-16 text and paths, and screens names and paths
 * before use. childPath judges only the name's characters, while whyNotAFile asks the file system.
 */
#include "base/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "base/regular_file.h"
#include "base/text.h"

namespace yeb {

std::filesystem::path programFolder() {
    std::array<char, 4096> buffer{};
    // readlink adds no terminator, so the string is built from the count it returns.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::filesystem::current_path();
    return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(n))).parent_path();
}

std::optional<std::filesystem::path> childPath(const std::filesystem::path& folder, std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return std::nullopt;
    for (char16_t c : name) {
        // A leading slash, for one, would make the join below discard folder altogether.
        if (c == u'/' || c == u'\\' || c == u':' || c == 0) return std::nullopt;
    }
    return folder / toPath(name);
}

std::filesystem::path toPath(std::u16string_view text) {
    return std::filesystem::path(toUtf8(text));
}

std::u16string fromPath(const std::filesystem::path& path) {
    return fromUtf8(path.string());
}

std::optional<std::string> whyNotAFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string();
        return std::string(std::strerror(errno));
    }
    std::string why = whyNotRead(info.st_mode);
    // An empty reason here means the file can be read, while an empty string returned to the
    // caller means nothing is there.
    if (why.empty()) return std::nullopt;
    return why;
}

}  // namespace yeb
