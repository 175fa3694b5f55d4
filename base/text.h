#pragma once
// Game text is UTF-16 as stored; these helpers convert at the edges and compare the way the game does.
#include <cstddef>
#include <string>
#include <string_view>

namespace yeb {

// "¶": the line break of every text laid out for the screen (the message log's, a window's).
inline constexpr char16_t ParagraphMark = u'\u00B6';

// UTF-8 <-> UTF-16. Malformed input (bad UTF-8 sequences, unpaired surrogates) becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

// The 8-bit code page (Windows-1252). Characters without a byte in it become '?'.
std::string toAnsi(std::u16string_view text);
std::u16string fromAnsi(std::string_view bytes);
char16_t ansiToUnicode(unsigned char byte);
// One character's byte, '?' when it has none: for text formatted into a buffer that is kept.
unsigned char unicodeToAnsi(char16_t c);

// One fixed, locale-independent lower-casing (Latin, Greek and Cyrillic letters). ASCII, what names mostly
// are, is settled in line: names are folded unit by unit on every lookup.
char16_t lowerBeyondAscii(char16_t c);
inline char16_t lowerChar(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return lowerBeyondAscii(c);
}
std::u16string toLower(std::u16string_view text);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);

// Leading and trailing spaces (U+0020 only) removed.
std::u16string_view trimSpaces(std::u16string_view text);
std::u16string_view trimRight(std::u16string_view text);

// Decimal text of an integer.
std::u16string toText(long long value);

// The hash of the tables of words and names that scripts look up on every line (members, namespaces, the
// names of objects on maps): those texts are a few characters long, where the standard hash's set-up costs
// more than the characters themselves. foldedTextHash hashes each unit as fold gives it, so that a table of
// folded keys can be asked with a text as it stands.
template <class Fold>
std::size_t foldedTextHash(std::u16string_view text, Fold fold) {
    std::size_t hash = 14695981039346656037ull;
    for (const char16_t c : text) hash = (hash ^ fold(c)) * 1099511628211ull;
    return hash;
}

// Whether two short texts (a name, a member's word) are equal, unit by unit in line: for a few characters a
// call to compare them costs more than the comparison.
inline bool sameShortText(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

struct ShortTextHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
    std::size_t operator()(std::u16string_view text) const {
        return foldedTextHash(text, [](char16_t c) { return c; });
    }
};

}  // namespace yeb
