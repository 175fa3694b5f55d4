#pragma once
// The progress code: four 16-bit numbers (seconds of play, the controlled character's maximum and current
// hit points, the number of saves) as 32 characters that an outside checker reads back. Each group of 8 is a
// 4-character checksum followed by the number's complement in hexadecimal, shifted and reversed, so a
// changed character is told apart from a real code.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yeb {

inline constexpr std::size_t ProgressCodeLength = 32;
using ProgressNumbers = std::array<std::uint16_t, 4>;

// At position p (from 0) a digit's code is raised by 17 + p and a letter's by 10 + p.
void shiftChars(std::u16string& text);
void reverseString(std::u16string& text);
// The complement of the 16-bit sum of each code times (2p + 1), as 4 upper-case hexadecimal digits.
std::u16string codeChecksum(std::u16string_view text);
// The 8-character group of one number.
std::u16string encodeInteger(std::uint16_t number);

std::u16string encodeProgressCode(const ProgressNumbers& numbers);
// The four numbers back; none when the code was altered (length, checksum or a character no group makes).
std::optional<ProgressNumbers> decodeProgressCode(std::u16string_view code);

}  // namespace yeb
