#include "interface/window_reveal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/stored_flag.h"
#include "render/text/glyph_layout.h"

namespace yeb {
namespace {

// The index of the line break that ends the last visible line; the last glyph when every line shows.
std::int32_t visibleEnd(const InterfaceWindow& w) {
    const auto lastIndex = static_cast<std::int32_t>(w.glyphs.size()) - 1;
    if (w.textRows <= 0) return lastIndex;
    const std::int64_t endingBreak = static_cast<std::int64_t>(w.firstLine) + w.textRows;  // counted from 1
    const std::vector<std::int32_t>& breaks = w.glyphs.lineBreaks();
    if (endingBreak < 1 || endingBreak > static_cast<std::int64_t>(breaks.size())) return lastIndex;
    return breaks[static_cast<std::size_t>(endingBreak - 1)];
}

bool lineShown(const InterfaceWindow& w, std::int64_t line) {
    return w.textRows <= 0 || (line >= w.firstLine && line < static_cast<std::int64_t>(w.firstLine) + w.textRows);
}

std::int64_t roundedGlyph(double clock, double glyphTime) {
    return static_cast<std::int64_t>(std::nearbyint(clock / glyphTime));
}

}  // namespace

RevealStep advanceReveal(InterfaceWindow& w, std::int32_t textInterval, std::int32_t frameElapsedMs) {
    RevealStep step;
    const auto lastIndex = static_cast<std::int32_t>(w.glyphs.size()) - 1;
    if (lastIndex < 0) {
        w.textComplete = w.waitingForAction = -1;
        return step;
    }
    const double glyphTime = static_cast<double>(w.revealSpeed) * textInterval;
    const std::int64_t clockBefore = w.revealClock;
    const std::int64_t clock = clockBefore + frameElapsedMs;
    const bool instant = !(glyphTime > 0.0);
    const std::int64_t reached = instant ? lastIndex : roundedGlyph(static_cast<double>(clock), glyphTime);
    const std::int64_t reachedBefore = instant ? lastIndex : roundedGlyph(static_cast<double>(clockBefore), glyphTime);
    const auto drawTo = static_cast<std::int32_t>(std::min<std::int64_t>({reached, lastIndex, visibleEnd(w)}));

    // The reveal stops at the last glyph drawn or the last line break passed, whichever comes later: drawTo
    // itself when it is a break or a glyph of a shown line, else the break before it (or the first glyph).
    const std::vector<std::int32_t>& breaks = w.glyphs.lineBreaks();
    const auto passed = std::upper_bound(breaks.begin(), breaks.end(), drawTo) - breaks.begin();
    step.breaks = static_cast<std::int32_t>(passed);
    const std::int32_t breakBefore = passed > 0 ? breaks[static_cast<std::size_t>(passed - 1)] : -1;
    std::int32_t k = std::max(breakBefore, 0);
    if (passed > 0 && breakBefore == drawTo) {
        k = drawTo;
    } else if (lineShown(w, passed)) {
        // Laid-out glyphs have no other codes without a glyph: this finds drawTo at once.
        for (std::int32_t i = drawTo; i > breakBefore; --i) {
            if (w.glyphs[static_cast<std::size_t>(i)] < GlyphCount) {
                k = i;
                break;
            }
        }
    }
    step.last = drawTo;

    if (instant) {
        w.revealClock = 0;
    } else if (reached > reachedBefore || k < reached) {
        w.revealClock = static_cast<std::int32_t>(std::nearbyint(glyphTime * k));
    } else {
        w.revealClock =
            static_cast<std::int32_t>(std::min<std::int64_t>(clock, std::numeric_limits<std::int32_t>::max()));
    }
    w.waitingForAction = storedFlag(w.glyphs[static_cast<std::size_t>(k)] == LineBreakCode);
    w.textComplete = storedFlag(k == lastIndex);
    if (w.textComplete != 0) w.waitingForAction = -1;
    return step;
}

}  // namespace yeb
