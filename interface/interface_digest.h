#pragma once
// What a player sees of the interface, as text for headless runs: the size the screens were made for, the
// reveal's pace, the open screen, the message log's lines and every shown window with its place, its size in
// cells, the text its glyphs show (with the line breaks it is drawn with), its typed text and its reveal. One
// line per record, "name=value" pairs, texts in double quotes with quotes, backslashes and line breaks escaped;
// hidden windows are left out, so the text changes only when the screen does.
#include <string>

#include "interface/interface_context.h"

namespace yeb {

std::string describeInterface(const InterfaceContext& context);

}  // namespace yeb
