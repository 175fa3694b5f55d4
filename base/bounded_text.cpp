#include "base/bounded_text.h"

#include <algorithm>

#include "base/text.h"

namespace yeb {
namespace {

bool endsLine(char16_t c) {
    return c == u'\n' || c == ParagraphMark;
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// A line's start, up to the length left for the note that says how long it was; a character of two units is
// never cut in half.
void appendCutLine(std::u16string& shown, std::u16string_view line) {
    const std::u16string note = u"... (" + toText(static_cast<long long>(line.size())) + u" characters)";
    std::u16string_view start = line.substr(0, MaxShownLineLength - note.size());
    if (isHighSurrogate(start.back())) start.remove_suffix(1);
    shown += start;
    shown += note;
}

}  // namespace

std::u16string boundedText(std::u16string_view text) {
    const std::size_t lines = 1 + static_cast<std::size_t>(std::count_if(text.begin(), text.end(), endsLine));
    const std::size_t kept = lines > MaxShownLines ? MaxShownLines - 1 : lines;
    std::u16string shown;
    std::size_t start = 0;
    for (std::size_t line = 0; line < kept; ++line) {
        const auto found = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), endsLine);
        const auto end = static_cast<std::size_t>(found - text.begin());
        // A "\r" before "\n" is part of the break, which stays as the text has it.
        std::size_t contentEnd = end;
        if (end < text.size() && text[end] == u'\n' && end > start && text[end - 1] == u'\r') --contentEnd;
        const std::u16string_view content = text.substr(start, contentEnd - start);
        if (content.size() > MaxShownLineLength) {
            appendCutLine(shown, content);
        } else {
            shown += content;
        }
        shown += text.substr(contentEnd, end + 1 - contentEnd);
        start = end + 1;
    }
    if (kept < lines) shown += u"... (" + toText(static_cast<long long>(lines)) + u" lines)";
    return shown;
}

}  // namespace yeb
