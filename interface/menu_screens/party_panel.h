#pragma once
// The party status panel drawn over window 9: one band of 112 pixels per present member of the local
// player's party, from the top of the screen, with the portrait, name, level, experience, state and the first
// two statistics. Its texts are formatted every frame into one buffer the panel keeps, so a frame allocates
// nothing once the longest text has been seen; a line keeps only what the screen's width can show of it, so a
// name as long as a script can make it costs a frame what a short one does.
#include <cstdint>
#include <string_view>

#include "interface/interface_context.h"
#include "interface/window_painter.h"

namespace yeb {

inline constexpr std::int32_t PartyBandHeight = 112;

class PartyPanel {
  public:
    void draw(const InterfaceContext& context, WindowPainter& painter);

  private:
    PartyPanel& text(std::u16string_view text);
    PartyPanel& number(std::int64_t value);
    // Adds a glyph while the line has room; false once it has none.
    bool add(std::uint8_t code);
    void drawLine(WindowPainter& painter, std::int32_t x, std::int32_t y, const TextColours& colours);

    GlyphCodes line_;
    const GlyphTable* font_ = nullptr;
    std::int32_t width_ = 0;  // the screen's, which no line that starts on it passes
    std::int32_t pen_ = 0;    // the line's width so far, a glyph narrower than a pixel counted as one
};

}  // namespace yeb
