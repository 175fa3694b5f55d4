#pragma once
// Every shown window drawn in number order, a higher number over a lower one: its two-layer nine-slice frame,
// its text revealed glyph by glyph, and once the text is complete its input line and its list with entry
// frames and the gliding cursor; the message box adds the speaker's portrait, the party list its panel. Rows,
// columns, entries and input-box pieces that lie more than a screen's height or width off the screen are not
// queued, so that a window of any size queues about as much as the screen shows.
#include <cstdint>

#include "interface/interface_context.h"
#include "interface/window_painter.h"

namespace yeb {

inline constexpr float SkinCell = 0.125f;  // one 32-pixel cell of the 256-pixel skin

// A frame of (across + 1) x (down + 1) pieces of cell pixels (cell > 0) from the 3 x 3 skin cells at (u, v), with
// the texture set last. Of its edges and middle, the rows and columns of pieces far off view's screen are left out.
void drawWindowFrame(WindowPainter& painter, float x, float y, float across, float down, float cell, float u, float v,
                     float t, std::uint32_t colour, const View& view);

void drawInterfaceWindows(const InterfaceContext& context, WindowPainter& painter);

// The top-left pixel of a window's frame on the current screen, a whole number that may lie far past 32 bits.
double windowLeft(const InterfaceWindow& window, const View& view);
double windowTop(const InterfaceWindow& window, const View& view);

}  // namespace yeb
