#pragma once
// The notices shown in the bottom-left corner of the game screen, oldest first. Each line is laid out once,
// when posted, and lives while its age is at most LogLifetimeMs; it is never saved with the game.
#include <cstdint>
#include <string>
#include <vector>

#include "game/map_records.h"

namespace yeb {

inline constexpr std::int32_t LogFullBrightMs = 10000;  // then fading out over the rest of its life
inline constexpr std::int32_t LogLifetimeMs = 15000;

struct MessageLogLine {
    std::u16string text;  // as posted, kept to the bound of a shown text; "¶" marks a line break
    GlyphCodes glyphs;    // in font 0, wrapped at the screen width of the moment of posting
    std::int32_t lineCount = 0;
    std::int32_t ageMs = 0;

    friend bool operator==(const MessageLogLine&, const MessageLogLine&) = default;
};

struct MessageLog {
    std::vector<MessageLogLine> lines;

    friend bool operator==(const MessageLog&, const MessageLog&) = default;
};

// Ages every line by the frame's milliseconds and removes those now older than LogLifetimeMs.
void ageMessageLog(MessageLog& log, std::int32_t frameElapsedMs);

}  // namespace yeb
