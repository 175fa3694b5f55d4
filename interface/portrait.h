#pragma once
// A still portrait of one character: the portrait pictures of its pieces layered in the fixed order of the
// piece kinds, each kind followed by what the items it wears in the areas from 2 on add to it, tinted by the
// piece colour and the caller's tint. Every piece is PortraitSize pixels square whatever size the caller names.
#include <cstdint>

#include "interface/interface_context.h"
#include "interface/window_painter.h"

namespace yeb {

// Pieces, items and bodies outside their tables are skipped; a character outside its map draws nothing.
void drawCharacterPortrait(const InterfaceContext& context, WindowPainter& painter, std::int32_t map,
                           std::int32_t character, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, std::int32_t tint);

}  // namespace yeb
