/*
 * Converts text between UTF-16, UTF-8 and Windows-1252, and folds, compares, trims and formats it.
 * The conversions walk the input from left to right and substitute a character for what they
 * cannot map, so bad input is not reported to the caller. Case folding passes through lowerChar in
 * the header, which calls lowerBeyondAscii for units from 0x80 up. The functions share no state;
 * the trimming ones return views into the caller's characters, which must outlive the result.
 */
#include "base/text.h"

#include <array>

namespace yeb {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the same code point.
constexpr std::array<char16_t, 32> AnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Expects a code point up to 0x10FFFF that is no surrogate; toUtf8 sees to both. The lead byte
// carries the top bits and each later byte six more: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Above 0xFFFF, the 20 bits left after subtracting 0x10000 are split in two halves: 0x1F600 leaves
// 0xF600, which gives D83D DE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // falls through to the replacement.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            c = Replacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input: a sequence of one to three bytes gives one unit, one of four bytes
    // gives two.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        // The smallest code point that needs this length. Longer spellings of smaller ones are
        // refused: C0 80 decodes to 0, below 0x80.
        char32_t minimum;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte with no lead, or a byte from F8 up, costs one replacement and
            // one byte.
            out.push_back(Replacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Stops at the first byte that is no continuation and leaves it to be decoded by itself:
        // E2 82 41 gives one U+FFFD and then "A".
        for (; j < text.size() && j <= i + static_cast<size_t>(extra); ++j) {
            const auto cont = static_cast<unsigned char>(text[j]);
            if ((cont & 0xC0) != 0x80) break;
            cp = (cp << 6) | (cont & 0x3F);
        }
        if (j != i + 1 + static_cast<size_t>(extra) || cp < minimum || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(Replacement);
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        appendUtf16(out, cp);
        i = j;
    }
    return out;
}

char16_t ansiToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? AnsiHigh[byte - 0x80] : byte;
}

unsigned char unicodeToAnsi(char16_t c) {
    // These ranges have equal codes on both sides. The rest is searched for in the table, where
    // the undefined bytes stand for themselves, so every byte survives ansiToUnicode and back.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (size_t k = 0; k < AnsiHigh.size(); ++k) {
        if (AnsiHigh[k] == c) return static_cast<unsigned char>(0x80 + k);
    }
    return '?';
}

// Works unit by unit, so a surrogate pair becomes two question marks and the result has as many
// bytes as the text has units.
std::string toAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(static_cast<char>(unicodeToAnsi(c)));
    return out;
}

std::u16string fromAnsi(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char b : bytes) out.push_back(ansiToUnicode(static_cast<unsigned char>(b)));
    return out;
}

char16_t lowerBeyondAscii(char16_t c) {
    // 0xD7 is the multiplication sign, which has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower letters, shifted by one after the dotless i and the kra.
        if (c == 0x130) return u'i';
        if (c == 0x178) return 0xFF;
        // In these two runs the capitals are odd, so 0x139 becomes 0x13A; in the rest of the block
        // they are even, so 0x100 becomes 0x101.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
        // Letters without a partner in this block. 0x138 is even and would otherwise be taken for
        // a capital.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c & 1) ? c : static_cast<char16_t>(c + 1);
    }
    // 0x3A2 is unassigned; shifting it would give the final sigma, 0x3C2.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

std::u16string toLower(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = lowerChar(c);
    return out;
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    // Folding maps one unit to one unit, so texts of different lengths cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && lowerChar(a[i]) != lowerChar(b[i])) return false;
    }
    return true;
}

std::u16string_view trimRight(std::u16string_view text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    return text.substr(0, end);
}

std::u16string_view trimSpaces(std::u16string_view text) {
    size_t begin = 0;
    while (begin < text.size() && text[begin] == u' ') ++begin;
    return trimRight(text.substr(begin));
}

std::u16string toText(long long value) {
    std::u16string out;
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest long long has no positive counterpart in its own
    // type.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    // The body runs once even for 0, which gives "0". Digits come out last first, hence the
    // insertion at the front: 42 gives "2", then "42".
    do {
        out.insert(out.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) out.insert(out.begin(), u'-');
    return out;
}

}  // namespace yeb
