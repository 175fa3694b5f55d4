#pragma once
// The game files the information and saved-game targets stand behind what they read: an empty stored script and
// a statistics file of three statistics.
#include <cstdint>
#include <vector>

#include "data/byte_buffer.h"

namespace yeb::fuzz {

inline void appendEmptyScript(ByteBuffer& out) {
    out.appendString(u"");
    out.appendInt32(100000);  // the oldest version: no blocks, no variables
    out.appendInt32(4);
    out.appendInt32(-1);  // no lines
}

// "STATS.ydt" with three statistics named "S", identifiers filled with 1, 2 and 3.
inline std::vector<std::uint8_t> threeStatistics() {
    ByteBuffer out;
    out.appendInt32(100445);
    out.appendInt32(2);
    for (std::uint8_t s = 0; s < 3; ++s) {
        RecordId id;
        id.bytes.fill(static_cast<std::uint8_t>(s + 1));
        out.appendIdentifier(id);
        out.appendBlob({});
        out.appendString(u"S");
        out.appendString(u"");
    }
    appendEmptyScript(out);
    appendEmptyScript(out);
    return out.takeBytes();
}

}  // namespace yeb::fuzz
