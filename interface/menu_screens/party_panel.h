#pragma once
// The party status panel drawn over window 9: one band of 112 pixels per present member of the local
// player's party, from the top of the screen, with the portrait, name, level, experience, state and the first
// two statistics. Its texts are formatted every frame into one buffer the panel keeps, so a frame allocates
// nothing once the longest text has been seen.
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
    void drawLine(WindowPainter& painter, std::int32_t x, std::int32_t y, const TextColours& colours);

    GlyphCodes line_;
};

}  // namespace yeb
