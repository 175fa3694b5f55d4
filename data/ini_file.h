#pragma once
// Settings files with the private-profile rules games and players expect: sections and keys compared without
// regard to case, blanks around names and values ignored, defaults for whatever is absent, and texts in the
// 8-bit code page on disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_calls.h"

namespace yeb {

// A settings file held in memory: read once, asked for any number of keys, changed key by key and written back
// once. Lines are kept as stored, so that a write changes no line but the keys it sets.
class IniFile {
  public:
    IniFile() = default;
    // A file's bytes: lines parted by LF, a CR before it dropped.
    explicit IniFile(std::string bytes);
    // The file at file, read whole, once, no further than its size when opened. Raises as readRegularFile does
    // (53 when absent, 75 for a folder, a named pipe or a device in its place), and 75 before reading anything
    // for a file larger than MaxBytes.
    static IniFile load(const std::filesystem::path& file);
    // The same, but a file that cannot be read reads as empty: every key takes its default.
    static IniFile read(const std::filesystem::path& file);

    // No settings file comes near this size; a larger one is damage, and reading it would hold the start.
    static constexpr std::uint64_t MaxBytes = std::uint64_t{1} << 20;

    // The key's text (at most 254 characters), or defaultValue when the section or key is absent.
    std::u16string readString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view defaultValue) const;
    // The leading integer of the key's text (0 when it has none), or defaultValue when the key is absent.
    std::int32_t readInt(std::u16string_view section, std::u16string_view key, std::int32_t defaultValue) const;

    // Sets the key, creating the section and the key as needed: a new key goes at its section's end (before
    // the blank lines that close it), a new section at the file's end.
    void set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    // The lines as a file holds them, each ended by CR LF.
    std::string text() const;

  private:
    // The lines [header + 1, end) of a section; header is its header line.
    struct Span {
        std::size_t header;
        std::size_t end;
    };
    // A line without its line break: bytes [at, at + size) of the file as read, or set line number at.
    struct Line {
        std::size_t at;
        std::size_t size;
        bool set;
    };
    std::string_view line(std::size_t index) const;
    const Span* findSection(std::u16string_view section) const;
    // The index of the key's line, or nothing.
    std::optional<std::size_t> findKey(std::u16string_view section, std::u16string_view key) const;
    Line addLine(std::string text);

    std::string bytes_;                  // the file as read
    std::vector<std::string> setLines_;  // the lines set since
    std::vector<Line> lines_;
    std::vector<Span> sections_;  // every section in file order, duplicates too
};

// One key read from a file on disk; for the files whose keys are asked one at a time.
std::u16string iniReadString(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
                             std::u16string_view defaultValue);

// A key a writer changed, and its new text.
struct IniKey {
    std::u16string_view section;
    std::u16string key;
    std::u16string value;
};

// The one way a settings file is written: only the keys a writer changed, set into the file as it stands on the
// disk just before its replacement, every other line kept. The folder is locked (FolderLock) from the read to
// the rename, so two copies of the program writing one file at once each keep their keys. The file is replaced
// through replaceFileAtomically, so an interrupted write never loses what was there. A file not there starts
// empty; one there that cannot be read (a folder in its place, one past MaxBytes, one the player may not read)
// is left alone, since replacing it would lose its keys. Raises error 75 naming the file and the reason when
// the file stays as it was. Returns what the player is to be told when the new file is in place but its folder
// could not be synced (unsyncedNotice), else nothing. No key to set writes nothing.
std::optional<std::u16string> writeIniKeys(const std::filesystem::path& file, const std::vector<IniKey>& keys,
                                           const FileCalls& calls);
std::optional<std::u16string> writeIniKeys(const std::filesystem::path& file, const std::vector<IniKey>& keys);

// The keys a writer sets, chosen from the file as it stands.
using IniKeyChoice = std::function<std::vector<IniKey>(const IniFile& current)>;

// writeIniKeys with the keys chosen from the file as it stands: choose is asked of the file read under the lock,
// and its answer is what is set, so that a writer whose keys depend on what the file holds decides on what no
// other copy changes before the rename.
std::optional<std::u16string> writeChosenIniKeys(const std::filesystem::path& file, const IniKeyChoice& choose);

}  // namespace yeb
