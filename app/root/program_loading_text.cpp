/*
 * Draws loading text with the first glyph table, cutting the position to whole pixels, so x 12.7
 * draws at 12.
 */
#include "app/root/program_loading_text.h"

#include "render/text/text_drawing.h"

namespace yeb {

void ProgramLoadingText::drawText(std::u16string_view text, float x, float y) {
    drawString(graphics_, data_.glyphTables[0], text, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
               TextColours{0xFFFFFFFFu, 0xFF909090u, 0x80000000u});
}

}  // namespace yeb
