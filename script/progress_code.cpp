/*
 * Turns four 16-bit numbers into a 32-character code and back. Encoding complements each number,
 * writes it in hexadecimal, shifts and reverses the digits, and puts a checksum in front; decoding
 * undoes these steps in the opposite order and gives up at the first group that fails.
 */
#include "script/progress_code.h"

#include <algorithm>

namespace yeb {
namespace {

constexpr std::size_t GroupLength = 8;
constexpr std::size_t HalfLength = 4;

std::u16string hex4(std::uint16_t value) {
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    std::u16string text(HalfLength, u'0');
    // Fills from the last digit backwards, so small values keep their leading zeros.
    for (std::size_t i = HalfLength; i-- > 0; value = static_cast<std::uint16_t>(value >> 4)) {
        text[i] = Digits[value & 0xF];
    }
    return text;
}

// The hexadecimal digit a shifted character at position p came from; -1 for a character no shift makes.
int unshifted(char16_t c, std::size_t p) {
    // At position 0 digits were shifted to codes 65 to 74 and letters to 75 to 80; both ranges
    // move up by p together, so they never overlap.
    const int digit = static_cast<int>(c) - 17 - static_cast<int>(p) - u'0';
    if (digit >= 0 && digit <= 9) return digit;
    const int letter = static_cast<int>(c) - 10 - static_cast<int>(p) - u'A';
    if (letter >= 0 && letter <= 5) return 10 + letter;
    return -1;
}

std::optional<std::uint16_t> decodeGroup(std::u16string_view group) {
    const std::u16string_view checksum = group.substr(0, HalfLength);
    std::u16string body(group.substr(HalfLength, HalfLength));
    // The checksum covers the body as it stands in the code, so it is compared before the
    // reversal.
    if (codeChecksum(body) != checksum) return std::nullopt;
    reverseString(body);
    std::uint32_t complement = 0;
    for (std::size_t p = 0; p < body.size(); ++p) {
        const int digit = unshifted(body[p], p);
        if (digit < 0) return std::nullopt;
        complement = complement << 4 | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::uint16_t>(~complement & 0xFFFFu);
}

}  // namespace

void shiftChars(std::u16string& text) {
    for (std::size_t p = 0; p < text.size(); ++p) {
        const char16_t c = text[p];
        const bool digit = c >= u'0' && c <= u'9';
        text[p] = static_cast<char16_t>(c + (digit ? 17 : 10) + p);
    }
}

void reverseString(std::u16string& text) {
    std::reverse(text.begin(), text.end());
}

std::u16string codeChecksum(std::u16string_view text) {
    std::uint32_t sum = 0;
    for (std::size_t p = 0; p < text.size(); ++p) sum += static_cast<std::uint32_t>(text[p]) * (2 * p + 1);
    return hex4(static_cast<std::uint16_t>(~sum & 0xFFFFu));
}

// For 0 the complement FFFF shifts to PQRS and reverses to SRQP; the weighted sum 1294 (050E)
// complements to FAF1, giving FAF1SRQP.
std::u16string encodeInteger(std::uint16_t number) {
    std::u16string body = hex4(static_cast<std::uint16_t>(~number));
    shiftChars(body);
    reverseString(body);
    return codeChecksum(body) + body;
}

std::u16string encodeProgressCode(const ProgressNumbers& numbers) {
    std::u16string code;
    for (const std::uint16_t number : numbers) code += encodeInteger(number);
    return code;
}

std::optional<ProgressNumbers> decodeProgressCode(std::u16string_view code) {
    // The exact length guarantees that every group below has its full 8 characters.
    if (code.size() != ProgressCodeLength) return std::nullopt;
    ProgressNumbers numbers{};
    for (std::size_t g = 0; g < numbers.size(); ++g) {
        const auto number = decodeGroup(code.substr(g * GroupLength, GroupLength));
        if (!number) return std::nullopt;
        numbers[g] = *number;
    }
    return numbers;
}

}  // namespace yeb
