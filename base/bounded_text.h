#pragma once
// The one bound of a text that reaches a person: the message log, ERROR.LOG, a message box, the terminal. A
// script or a data file may hand any of them a text of millions of characters (a name, a value named in an error);
// where such a text enters one of them it is kept to its start, with how long it was. The system's own texts are
// far within the bound and pass unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace yeb {

// A line ends at "\n" (a "\r" before it belongs to the break) or at "¶", the message log's break.
inline constexpr std::size_t MaxShownLineLength = 1000;
inline constexpr std::size_t MaxShownLines = 50;

// text with each line longer than MaxShownLineLength cut to its start followed by "... (N characters)", N the
// line's length, the whole no longer than MaxShownLineLength; and of more than MaxShownLines lines the first
// MaxShownLines - 1 kept, followed by a line "... (N lines)". A text within both bounds is returned as it is, and
// a text returned is within both: bounding it again changes nothing. The work grows with the text's length.
std::u16string boundedText(std::u16string_view text);

}  // namespace yeb
