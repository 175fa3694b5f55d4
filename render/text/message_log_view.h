#pragma once
// Posting to the message log (the line kept to the bound of a shown text and laid out in font 0 for the screen of
// the moment, as far as it shows) and drawing it: newest line at the bottom-left of the screen, older ones
// stacked above, full colour for LogFullBrightMs, then fading out.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/font_sound_files.h"
#include "game/game_data.h"
#include "game/map.h"
#include "game/message_log.h"
#include "game/view.h"
#include "render/device/graphics.h"
#include "render/text/text_drawing.h"

namespace yeb {

// Keeps text to the bound of a shown text (base/bounded_text.h), and lays it out once, wrapped at the screen's width
// and no further than the lines the screen's height holds: a line taller than the screen shows its start. Never
// fails: without font 0 the line keeps no glyphs and no lines, and so draws nothing.
void postMessage(MessageLog& log, const GameData& data, const View& view, std::u16string_view text);

// The colours of a line of the given age: white over grey 144 with a half-alpha shadow, each alpha scaled by
// 1 - (age - LogFullBrightMs) / 5000 once the line is that old, fractions rounded to bytes halves to even.
TextColours messageLogColours(std::int32_t ageMs);

// Draws with the screen vertex format in force; nothing without font 0.
void drawMessageLog(Graphics& g, const MessageLog& log, const std::vector<Font>& fonts,
                    const std::vector<GlyphTable>& glyphTables, std::int32_t screenHeight);

// Text laid out in one of the game's fonts, as the map readers (fields) and the world ask for it; an unknown font
// lays out nothing.
LaidOutText layoutInFonts(const std::vector<GlyphTable>& fonts, std::int32_t font, std::u16string_view text,
                          std::int32_t wrapWidth);

}  // namespace yeb
