#include "data/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/file_calls.h"
#include "base/paths.h"
#include "base/text.h"

namespace yeb {

namespace {

constexpr size_t MaxValueLength = 254;

struct IniLine {
    std::string text;  // as stored, without its line break
};

std::vector<IniLine> splitLines(std::string_view bytes) {
    std::vector<IniLine> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line(bytes.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back({std::move(line)});
        start = end + 1;
    }
    return lines;
}

// A file that cannot be read (absent, or a folder in its place) reads as empty: every key takes its default.
std::vector<IniLine> readLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    try {
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return splitLines(bytes);
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

std::u16string_view trimBlanks(std::u16string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.substr(begin, end - begin);
}

// The section a header line opens, or nothing when the line is no header.
std::optional<std::u16string> sectionOf(const IniLine& line) {
    const std::u16string text = fromAnsi(line.text);
    const std::u16string_view trimmed = trimBlanks(text);
    if (trimmed.empty() || trimmed.front() != u'[') return std::nullopt;
    const size_t close = trimmed.find(u']');
    const std::u16string_view name =
        trimmed.substr(1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1);
    return std::u16string(trimBlanks(name));
}

struct KeyValue {
    std::u16string key;
    std::u16string value;
};

std::optional<KeyValue> keyValueOf(const IniLine& line) {
    const std::u16string text = fromAnsi(line.text);
    const size_t equals = text.find(u'=');
    if (equals == std::u16string::npos) return std::nullopt;
    const std::u16string_view key = trimBlanks(std::u16string_view(text).substr(0, equals));
    if (key.empty() || key.front() == u';') return std::nullopt;
    std::u16string_view value = trimBlanks(std::u16string_view(text).substr(equals + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return KeyValue{std::u16string(key), std::u16string(value)};
}

// Index range [begin, end) of the lines inside the first section of that name; begin is the header's index.
struct SectionSpan {
    size_t header;
    size_t end;
};

std::optional<SectionSpan> findSection(const std::vector<IniLine>& lines, std::u16string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (!name || !equalsNoCase(*name, section)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !sectionOf(lines[end])) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<IniLine>& lines, const SectionSpan& span, std::u16string_view key) {
    for (size_t i = span.header + 1; i < span.end; ++i) {
        const auto kv = keyValueOf(lines[i]);
        if (kv && equalsNoCase(kv->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::u16string> lookUp(const std::vector<IniLine>& lines, std::u16string_view section,
                                     std::u16string_view key) {
    const auto span = findSection(lines, section);
    if (!span) return std::nullopt;
    const auto at = findKey(lines, *span, key);
    if (!at) return std::nullopt;
    return keyValueOf(lines[*at])->value;
}

[[noreturn]] void cannotWrite(const std::filesystem::path& file, int error) {
    raise(err::PathFileAccess, standardErrorText(err::PathFileAccess) + u" (" + fromPath(file) + u": " +
                                   fromUtf8(std::strerror(error)) + u")");
}

// The whole text goes to a temporary file beside the old one, reaches the disk, and only then takes the old
// one's name: a full disk, a crash or a kill leaves the old file whole. The temporary is made anew, so that
// neither one a killed write left nor a link planted under its name is written through; one that could not be
// completed is removed.
void replaceFile(const std::filesystem::path& file, const std::vector<IniLine>& lines) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::string text;
    for (const auto& line : lines) text += line.text + "\r\n";
    const int out = createFreshFile(systemFileCalls(), temporary);
    if (out < 0) cannotWrite(temporary, errno);
    std::size_t written = 0;
    int error = 0;
    while (written < text.size() && error == 0) {
        const ssize_t n = ::write(out, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        cannotWrite(file, error);
    }
    // The new name itself reaches the disk with its folder; a folder that cannot be synced changes nothing.
    const int folder = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::u16string readString(const std::vector<IniLine>& lines, std::u16string_view section, std::u16string_view key,
                          std::u16string_view defaultValue) {
    std::u16string value = lookUp(lines, section, key).value_or(std::u16string(defaultValue));
    if (value.size() > MaxValueLength) value.resize(MaxValueLength);
    return value;
}

std::int32_t readInt(const std::vector<IniLine>& lines, std::u16string_view section, std::u16string_view key,
                     std::int32_t defaultValue) {
    const auto text = lookUp(lines, section, key);
    if (!text) return defaultValue;
    size_t i = 0;
    const bool negative = i < text->size() && (*text)[i] == u'-';
    if (i < text->size() && ((*text)[i] == u'-' || (*text)[i] == u'+')) ++i;
    std::uint32_t magnitude = 0;  // wraps like the 32-bit accumulator players' files were read with
    for (; i < text->size() && (*text)[i] >= u'0' && (*text)[i] <= u'9'; ++i) {
        magnitude = magnitude * 10u + static_cast<std::uint32_t>((*text)[i] - u'0');
    }
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

std::u16string iniReadString(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
                             std::u16string_view defaultValue) {
    return readString(readLines(file), section, key, defaultValue);
}

std::int32_t iniReadInt(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
                        std::int32_t defaultValue) {
    return readInt(readLines(file), section, key, defaultValue);
}

std::u16string iniTextReadString(std::string_view bytes, std::u16string_view section, std::u16string_view key,
                                 std::u16string_view defaultValue) {
    return readString(splitLines(bytes), section, key, defaultValue);
}

std::int32_t iniTextReadInt(std::string_view bytes, std::u16string_view section, std::u16string_view key,
                            std::int32_t defaultValue) {
    return readInt(splitLines(bytes), section, key, defaultValue);
}

void iniWrite(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
              std::u16string_view value) {
    std::vector<IniLine> lines = readLines(file);
    const IniLine entry{toAnsi(std::u16string(key) + u"=" + std::u16string(value))};
    const auto span = findSection(lines, section);
    if (!span) {
        std::u16string header(1, u'[');
        header.append(section).push_back(u']');
        lines.push_back({toAnsi(header)});
        lines.push_back(entry);
    } else if (const auto at = findKey(lines, *span, key)) {
        lines[*at] = entry;
    } else {
        size_t insertAt = span->end;
        while (insertAt > span->header + 1 && trimBlanks(fromAnsi(lines[insertAt - 1].text)).empty()) --insertAt;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }
    replaceFile(file, lines);
}

}  // namespace yeb
