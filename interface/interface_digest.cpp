/*
 * Turns the state of the interface into text, one record per line: a header, then the message log,
 * then the shown windows in number order. Small helpers each return a fragment and
 * describeInterface joins them, only reading the context it is given. Window text goes from glyph
 * codes through shownText to UTF-16 and then through quotedText to escaped UTF-8, so a line break
 * inside a text cannot split a record.
 */
#include "interface/interface_digest.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"
#include "interface/window_drawing.h"
#include "render/text/glyph_layout.h"

namespace yeb {
namespace {

// The escaping can go byte by byte after the conversion, because every byte of a multi-byte UTF-8
// character is 0x80 or above and so never equals a quote, a backslash or a line break.
std::string quotedText(std::u16string_view text) {
    std::string out = "\"";
    for (const char c : toUtf8(text)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out + '"';
}

// The text a window's glyphs show, its line breaks (written or wrapped) as new lines.
std::u16string shownText(const GlyphCodes& glyphs) {
    std::u16string text;
    for (const std::uint8_t glyph : glyphs) {
        // A glyph code lies 32 below its ANSI character: 33 becomes 65, the letter A.
        // LineBreakCode has to be tested before that shift, or a break would come out as a
        // character.
        text += glyph == LineBreakCode ? u'\n' : ansiToUnicode(static_cast<unsigned char>(glyph + 32));
    }
    return text;
}

std::string number(const char* name, long long value) {
    return std::string(" ") + name + '=' + std::to_string(value);
}

// A list's entries as they read, one line each; nothing for a window without entries.
std::string listedText(const InterfaceWindow& window) {
    // itemsUpper is the index of the last entry, so -1 means none and gives a count of 0. The
    // smaller of the two counts keeps the loop inside the vector when itemsUpper runs past it.
    const std::size_t count =
        std::min(window.items.size(), static_cast<std::size_t>(std::max(window.itemsUpper + 1, 0)));
    if (count == 0) return {};
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += u'\n';
        text += shownText(window.items[i].glyphs);
    }
    return " items=" + quotedText(text);
}

// A whole number of pixels as its digits, however far past 64 bits (and 0 for -0).
std::string wholePixels(double value) {
    // The largest double has 309 digits before the point, so 400 bytes also hold the sign and the
    // terminator.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", value + 0.0);
    return digits;
}

// The indices of the entries shown greyed, in quotes.
std::string greyedEntries(const InterfaceWindow& window) {
    std::string list;
    for (std::size_t i = 0; i < window.items.size(); ++i) {
        if (window.items[i].disabled == 0) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(i);
    }
    return '"' + list + '"';
}

}  // namespace

std::string describeInterface(const InterfaceContext& context) {
    const MessageLog& log = context.state().messageLog;
    std::int32_t shownCount = 0;
    for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) shownCount += context.window(n).shown != 0 ? 1 : 0;
    std::string text =
        "interface" + number("gameVideoWidth", context.view.gameVideoWidth) +
        number("gameVideoHeight", context.view.gameVideoHeight) + number("textInterval", context.textInterval) +
        number("currentScreen", context.state().currentScreen) +
        number("messages", static_cast<long long>(log.lines.size())) + number("shownWindows", shownCount) + '\n';
    for (std::size_t i = 0; i < log.lines.size(); ++i) {
        const MessageLogLine& line = log.lines[i];
        text += "message[" + std::to_string(i) + ']' + number("ageMs", line.ageMs) +
                number("lineCount", line.lineCount) + " text=" + quotedText(line.text) + '\n';
    }
    // cols and rows hold the index of the last cell, so a window with cols 9 is written as 10
    // cells wide; the values are widened to 64 bits before the addition.
    for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) {
        const InterfaceWindow& window = context.window(n);
        if (window.shown == 0) continue;
        // The frame's place on the screen in pixels, its size in whole cells.
        text += "window[" + std::to_string(n) + ']' + number("shown", window.shown) +
                " place=" + wholePixels(windowLeft(window, context.view)) + ',' +
                wholePixels(windowTop(window, context.view)) +
                " cells=" + std::to_string(static_cast<std::int64_t>(window.cols) + 1) + 'x' +
                std::to_string(static_cast<std::int64_t>(window.rows) + 1) +
                " shows=" + quotedText(shownText(window.glyphs)) + " input=" + quotedText(window.inputText) +
                number("inputOffered", window.inputOffered) + number("reveal", window.revealClock) +
                number("selectedItem", window.selectedItem) + " greyed=" + greyedEntries(window) + listedText(window) +
                '\n';
    }
    return text;
}

}  // namespace yeb
