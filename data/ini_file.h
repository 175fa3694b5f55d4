#pragma once
// Settings files with the private-profile rules games and players expect: sections and keys compared without
// regard to case, blanks around names and values ignored, defaults for whatever is absent, and texts in the
// 8-bit code page on disk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace yeb {

// A settings file held in memory: read once, asked for any number of keys, changed key by key and written back
// once. Lines are kept as stored, so that a write changes no line but the keys it sets.
class IniFile {
  public:
    IniFile() = default;
    // A file's bytes: lines parted by LF, a CR before it dropped.
    explicit IniFile(std::string_view bytes);
    // A file that cannot be read (absent, or a folder in its place) reads as empty: every key takes its default.
    static IniFile read(const std::filesystem::path& file);

    // The key's text (at most 254 characters), or defaultValue when the section or key is absent.
    std::u16string readString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view defaultValue) const;
    // The leading integer of the key's text (0 when it has none), or defaultValue when the key is absent.
    std::int32_t readInt(std::u16string_view section, std::u16string_view key, std::int32_t defaultValue) const;

    // Sets the key, creating the section and the key as needed: a new key goes at its section's end (before
    // the blank lines that close it), a new section at the file's end.
    void set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    // Replaces file with the lines, each ended by CR LF, through a temporary file in the same folder, so an
    // interrupted write never loses what was there. Raises error 75 naming the file and the system's reason.
    void write(const std::filesystem::path& file) const;

  private:
    // The lines [header + 1, end) of the first section of that name; header is its header line.
    struct Span {
        std::size_t header;
        std::size_t end;
    };
    const Span* findSection(std::u16string_view section) const;
    const std::string* findKey(std::u16string_view section, std::u16string_view key) const;

    std::vector<std::string> lines_;  // as stored, without their line breaks
    std::vector<Span> sections_;      // every section in file order, duplicates too
};

// One key read from a file on disk, or written into it; for the files whose keys are asked one at a time.
std::u16string iniReadString(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
                             std::u16string_view defaultValue);
void iniWrite(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
              std::u16string_view value);

}  // namespace yeb
