#include "save/saved_game_frame.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/error.h"
#include "base/memory_limit.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/resources.h"

namespace yeb {

std::vector<std::uint8_t> frameSavedGame(std::vector<std::uint8_t> raw) {
    if (raw.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        raise(err::Overflow, u"Saved game too large: " + toText(static_cast<long long>(raw.size())) + u" bytes");
    }
    const auto rawSize = static_cast<std::int32_t>(raw.size());
    compressBytes(raw);
    ByteBuffer file;
    file.appendInt32(rawSize);
    file.appendBytes(raw);
    return file.takeBytes();
}

std::vector<std::uint8_t> unframeSavedGame(std::vector<std::uint8_t> file, const std::u16string& source) {
    return unframeSavedGame(std::move(file), source, std::min(processMemoryLimit(), MaxSavedGameRawSize));
}

std::vector<std::uint8_t> unframeSavedGame(std::vector<std::uint8_t> file, const std::u16string& source,
                                           std::uint64_t rawLimit) {
    ByteBuffer frame(std::move(file), source);
    const std::int32_t rawSize = frame.readInt32();
    std::vector<std::uint8_t> stream = frame.takeBytes();
    stream.erase(stream.begin(), stream.begin() + sizeof(std::int32_t));
    try {
        decompressBytesWithin(stream, rawSize, rawLimit);
    } catch (const Error& e) {
        raise(e.number(), source + u", offset 4: " + e.description());
    }
    return stream;
}

}  // namespace yeb
