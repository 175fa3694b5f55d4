#include "game/message_log.h"

#include <algorithm>

namespace yeb {

void ageMessageLog(MessageLog& log, std::int32_t frameElapsedMs) {
    std::erase_if(log.lines, [frameElapsedMs](MessageLogLine& line) {
        // Lines go at LogLifetimeMs, long before an age could overflow; a wild frame time still must not.
        const std::int64_t age = static_cast<std::int64_t>(line.ageMs) + frameElapsedMs;
        line.ageMs = static_cast<std::int32_t>(std::clamp<std::int64_t>(age, INT32_MIN, INT32_MAX));
        return line.ageMs > LogLifetimeMs;
    });
}

}  // namespace yeb
