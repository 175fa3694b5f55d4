#pragma once
// Settings files with the private-profile rules games and players expect: sections and keys compared without
// regard to case, blanks around names and values ignored, defaults for whatever is absent, and texts in the
// 8-bit code page on disk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace yeb {

// The key's text (at most 254 characters), or defaultValue when the file, section or key is absent.
std::u16string iniReadString(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
                             std::u16string_view defaultValue);

// The leading integer of the key's text (0 when it has none), or defaultValue when the key is absent.
std::int32_t iniReadInt(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
                        std::int32_t defaultValue);

// The same two reads over a file's bytes held in memory, such as an entry of the resource container.
std::u16string iniTextReadString(std::string_view bytes, std::u16string_view section, std::u16string_view key,
                                 std::u16string_view defaultValue);
std::int32_t iniTextReadInt(std::string_view bytes, std::u16string_view section, std::u16string_view key,
                            std::int32_t defaultValue);

// Sets the key, creating the file, the section and the key as needed. The file is replaced through a
// temporary file in the same folder, so an interrupted write never loses what was there.
void iniWrite(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
              std::u16string_view value);

}  // namespace yeb
