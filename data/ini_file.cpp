#include "data/ini_file.h"

#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "base/error.h"
#include "base/file_calls.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "base/text.h"

namespace yeb {

namespace {

constexpr size_t MaxValueLength = 254;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The lines are looked through byte by byte, each byte taken as the character the 8-bit code page gives it
// (one byte, one character), so that a lookup in a large file makes nothing.
std::string_view trimBlanks(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool sameName(std::string_view stored, std::u16string_view name) {
    if (stored.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = ansiToUnicode(static_cast<unsigned char>(stored[i]));
        if (c != name[i] && lowerChar(c) != lowerChar(name[i])) return false;
    }
    return true;
}

// The name a header line opens ("[name]", blanks aside; an unclosed one runs to the line's end), or nothing when
// the line is no header.
std::optional<std::string_view> headerName(std::string_view line) {
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    const size_t close = trimmed.find(']');
    return trimBlanks(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The key of a line ("key=value", blanks aside), or nothing for a line without one or a comment (";key=...").
std::optional<std::string_view> keyOf(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = trimBlanks(line.substr(0, equals));
    if (key.empty() || key.front() == ';') return std::nullopt;
    return key;
}

// The value of a key's line, blanks aside and without the quotes around it.
std::u16string valueOf(std::string_view line) {
    std::string_view value = trimBlanks(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return fromAnsi(value);
}

[[noreturn]] void cannotWrite(const std::filesystem::path& file, int error) {
    raise(err::PathFileAccess, standardErrorText(err::PathFileAccess) + u" (" + fromPath(file) + u": " +
                                   fromUtf8(std::strerror(error)) + u")");
}

// The file as it stands, to merge keys into: empty when it is not there, and raising when it is there but
// cannot be read.
IniFile currentFile(const std::filesystem::path& file) {
    try {
        return IniFile::load(file);
    } catch (const Error& e) {
        if (e.number() != err::FileNotFound) throw;
        return {};
    }
}

}  // namespace

IniFile::IniFile(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string_view text = bytes_;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view stored = text.substr(start, end - start);
        if (!stored.empty() && stored.back() == '\r') stored.remove_suffix(1);
        if (headerName(stored)) {
            if (!sections_.empty()) sections_.back().end = lines_.size();
            sections_.push_back({lines_.size(), 0});
        }
        lines_.push_back({start, stored.size(), false});
        start = end + 1;
    }
    if (!sections_.empty()) sections_.back().end = lines_.size();
}

IniFile IniFile::load(const std::filesystem::path& file) {
    const RegularFile opened(file);
    if (opened.size() > MaxBytes) {
        raise(err::PathFileAccess, standardErrorText(err::PathFileAccess) + u" (" + fromPath(file) + u": " +
                                       toText(static_cast<long long>(opened.size())) + u" bytes, more than the " +
                                       toText(static_cast<long long>(MaxBytes)) + u" a settings file may hold)");
    }
    const std::vector<std::uint8_t> bytes = opened.readAll();
    return IniFile(std::string(bytes.begin(), bytes.end()));
}

IniFile IniFile::read(const std::filesystem::path& file) {
    try {
        return load(file);
    } catch (const Error&) {
        return {};
    }
}

std::string_view IniFile::line(std::size_t index) const {
    const Line& stored = lines_[index];
    if (stored.set) return setLines_[stored.at];
    return std::string_view(bytes_).substr(stored.at, stored.size);
}

IniFile::Line IniFile::addLine(std::string text) {
    setLines_.push_back(std::move(text));
    return {setLines_.size() - 1, 0, true};
}

const IniFile::Span* IniFile::findSection(std::u16string_view section) const {
    for (const Span& span : sections_) {
        if (sameName(*headerName(line(span.header)), section)) return &span;
    }
    return nullptr;
}

std::optional<std::size_t> IniFile::findKey(std::u16string_view section, std::u16string_view key) const {
    const Span* span = findSection(section);
    if (span == nullptr) return std::nullopt;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        const auto stored = keyOf(line(i));
        if (stored && sameName(*stored, key)) return i;
    }
    return std::nullopt;
}

std::u16string IniFile::readString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view defaultValue) const {
    const auto at = findKey(section, key);
    std::u16string value = at ? valueOf(line(*at)) : std::u16string(defaultValue);
    if (value.size() > MaxValueLength) value.resize(MaxValueLength);
    return value;
}

std::int32_t IniFile::readInt(std::u16string_view section, std::u16string_view key, std::int32_t defaultValue) const {
    const auto at = findKey(section, key);
    if (!at) return defaultValue;
    const std::u16string text = valueOf(line(*at));
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    std::uint32_t magnitude = 0;  // wraps like the 32-bit accumulator players' files were read with
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10u + static_cast<std::uint32_t>(text[i] - u'0');
    }
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

void IniFile::set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    const Line entry = addLine(toAnsi(std::u16string(key) + u"=" + std::u16string(value)));
    if (const auto existing = findKey(section, key)) {
        lines_[*existing] = entry;
        return;
    }
    const Span* span = findSection(section);
    if (span == nullptr) {
        std::u16string header(1, u'[');
        header.append(section).push_back(u']');
        sections_.push_back({lines_.size(), lines_.size() + 2});
        lines_.push_back(addLine(toAnsi(header)));
        lines_.push_back(entry);
        return;
    }
    size_t insertAt = span->end;
    while (insertAt > span->header + 1 && trimBlanks(line(insertAt - 1)).empty()) --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    // The section grows by the line, and every section after it moves down by one.
    for (Span& later : sections_) {
        if (later.header >= insertAt) ++later.header;
        if (later.end >= insertAt) ++later.end;
    }
}

std::string IniFile::text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) text.append(line(i)).append("\r\n");
    return text;
}

std::u16string iniReadString(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
                             std::u16string_view defaultValue) {
    return IniFile::read(file).readString(section, key, defaultValue);
}

namespace {

std::optional<std::u16string> writeChosenKeys(const std::filesystem::path& file, const IniKeyChoice& choose,
                                              const FileCalls& calls) {
    // The whole text goes to a temporary file of its own beside the old one, reaches the disk, and only then
    // takes the old one's name: a full disk, a crash or a kill leaves the old file whole.
    const FolderLock lock(calls, file);
    IniFile ini = currentFile(file);
    const std::vector<IniKey> keys = choose(ini);
    if (keys.empty()) return std::nullopt;
    for (const IniKey& entry : keys) ini.set(entry.section, entry.key, entry.value);
    const std::string text = ini.text();
    const Replacement result = replaceFileAtomically(
        calls, file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), ".tmp");
    if (result.step.empty()) return std::nullopt;
    if (result.unsynced()) return fromUtf8(unsyncedNotice(file, result));
    cannotWrite(file, result.error);
}

}  // namespace

std::optional<std::u16string> writeIniKeys(const std::filesystem::path& file, const std::vector<IniKey>& keys,
                                           const FileCalls& calls) {
    return writeChosenKeys(
        file, [&keys](const IniFile&) { return keys; }, calls);
}

std::optional<std::u16string> writeIniKeys(const std::filesystem::path& file, const std::vector<IniKey>& keys) {
    return writeIniKeys(file, keys, systemFileCalls());
}

std::optional<std::u16string> writeChosenIniKeys(const std::filesystem::path& file, const IniKeyChoice& choose) {
    return writeChosenKeys(file, choose, systemFileCalls());
}

}  // namespace yeb
