/*
 * Frames a raw saved-game stream as a file and opens such a file for reading. Writing goes either
 * through one call that compresses a whole buffer, or through a framer that takes parts: each add
 * runs zlib over its part into one growing output buffer, and finish ends the stream and fills in
 * the size at the front. Both writers check the size limit before compressing. Reading takes the
 * size off the front and hands the rest to an InflatedStream.
 */
#include "save/saved_game_frame.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "base/error.h"
#include "base/memory_limit.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/resources.h"

namespace yeb {

namespace {

// The frame states the raw size as an int32: every limit a save is given fits it.
static_assert(MaxSavedGameRawSize <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));

// Room for the raw size and a first run of compressed bytes; the file grows as the compressor asks.
constexpr std::size_t FirstFileBytes = std::size_t{64} << 10;

void refuseAbove(std::uint64_t rawSize, std::uint64_t rawLimit) {
    if (rawSize <= rawLimit) return;
    raise(err::Overflow, u"Saved game too large: the game takes more than " + toText(static_cast<long long>(rawLimit)) +
                             u" bytes, more than a saved game may hold");
}

[[noreturn]] void failCompression(int result) {
    raise(err::Custom, u"Compression failed (zlib " + toText(result) + u")");
}

}  // namespace

std::uint64_t savedGameRawLimit(std::uint64_t bound) {
    return std::min(processMemoryLimit(), bound);
}

std::vector<std::uint8_t> frameSavedGame(std::vector<std::uint8_t> raw) {
    // Must come before the cast below: a size within the limit fits an int32. The size is also
    // taken before compressBytes changes raw.
    refuseAbove(raw.size(), savedGameRawLimit());
    const auto rawSize = static_cast<std::int32_t>(raw.size());
    compressBytes(raw);
    ByteBuffer file;
    file.appendInt32(rawSize);
    file.appendBytes(raw);
    return file.takeBytes();
}

// The settings compress2 uses at level 9, so that the bytes are those of compressing the stream whole.
struct SavedGameFramer::Stream {
    z_stream z{};
    Stream() {
        const int result = deflateInit(&z, 9);
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        if (result != Z_OK) failCompression(result);
    }
    ~Stream() { deflateEnd(&z); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
};

// Capping the limit at the int32 maximum keeps the cast in finish from overflowing, whatever limit
// the caller passes.
SavedGameFramer::SavedGameFramer(std::uint64_t rawLimit)
    : stream_(std::make_unique<Stream>()),
      file_(FirstFileBytes),
      rawLimit_(std::min<std::uint64_t>(rawLimit, std::numeric_limits<std::int32_t>::max())) {}

// Defined here because unique_ptr needs the complete Stream type to delete it.
SavedGameFramer::~SavedGameFramer() = default;

void SavedGameFramer::deflateInput(bool finishing) {
    z_stream& z = stream_->z;
    for (;;) {
        // The first four bytes stay free for the raw size. With a 65536-byte buffer and total_out
        // at 65532, written is 65536, so the buffer doubles to 131072. As resize may move the
        // storage, next_out is set again on each pass.
        const std::size_t written = sizeof(std::int32_t) + z.total_out;
        if (written == file_.size()) file_.resize(file_.size() * 2);
        z.next_out = file_.data() + written;
        z.avail_out =
            static_cast<uInt>(std::min<std::size_t>(file_.size() - written, std::numeric_limits<uInt>::max()));
        const int result = deflate(&z, finishing ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress was possible, as when the previous call took the last
        // input while exactly filling the output. When finishing, Z_OK means more output room is
        // needed, so the loop goes on.
        if (finishing ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR) {
            // Without a flush every input byte is taken once the output has room left over.
            if (finishing || (z.avail_in == 0 && z.avail_out != 0)) return;
        } else if (!(finishing && result == Z_OK)) {
            failCompression(result);
        }
    }
}

void SavedGameFramer::add(std::span<const std::uint8_t> raw) {
    z_stream& z = stream_->z;
    refuseAbove(rawSize_ + raw.size(), rawLimit_);
    rawSize_ += raw.size();
    while (!raw.empty()) {
        const std::size_t part = std::min<std::size_t>(raw.size(), std::numeric_limits<uInt>::max());
        z.next_in = const_cast<Bytef*>(raw.data());
        z.avail_in = static_cast<uInt>(part);
        deflateInput(false);
        raw = raw.subspan(part);
    }
}

std::vector<std::uint8_t> SavedGameFramer::finish() {
    z_stream& z = stream_->z;
    z.next_in = nullptr;
    z.avail_in = 0;
    deflateInput(true);
    // Cuts off the unused room, so the file ends with the compressed stream.
    file_.resize(sizeof(std::int32_t) + z.total_out);
    const auto rawSize = static_cast<std::int32_t>(rawSize_);
    std::memcpy(file_.data(), &rawSize, sizeof(rawSize));
    return std::move(file_);
}

InflatedStream savedGameStream(std::vector<std::uint8_t> file, const std::u16string& source, std::uint64_t rawLimit) {
    ByteBuffer frame(std::move(file), source);
    const auto rawSize = FieldReader(frame, {}).number<std::int32_t>("rawSize", AnyValue);
    std::vector<std::uint8_t> stream = frame.takeBytes();
    stream.erase(stream.begin(), stream.begin() + sizeof(std::int32_t));
    try {
        return InflatedStream(std::move(stream), rawSize, rawLimit);
    } catch (const Error& e) {
        // Keeps the error number and adds the file and offset 4, where the compressed bytes begin
        // after the size.
        raise(e.number(), source + u", offset 4: " + e.description());
    }
}

}  // namespace yeb
