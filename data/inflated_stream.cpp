#include "data/inflated_stream.h"

#include <zlib.h>

#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "data/stream_checksum.h"

namespace yeb {

namespace {

// Bounds of deflate's ratio, with room for the stream's header and a tiny input.
constexpr std::int64_t MaxDeflateRatio = 1032;
constexpr std::int64_t DeflateSlack = 64;
// The stream is inflated a block at a time, and a block past the bytes asked for: a reader that asks for a few
// bytes at a time calls the inflater seldom, and memory is touched only a block ahead of what the stream makes.
constexpr std::size_t BlockBytes = std::size_t{256} << 10;

[[noreturn]] void failCompressedData(const std::u16string& why) {
    raise(err::Custom, u"Compressed data " + why);
}

}  // namespace

void checkRawSize(std::int32_t rawSize, std::size_t storedSize) {
    if (rawSize < 0) raise(err::Custom, u"Negative raw size " + toText(rawSize));
    if (rawSize > static_cast<std::int64_t>(storedSize) * MaxDeflateRatio + DeflateSlack) {
        raise(err::Custom, u"Raw size " + toText(rawSize) + u" cannot come from " +
                               toText(static_cast<long long>(storedSize)) + u" compressed bytes");
    }
}

struct InflatedStream::Inflater {
    z_stream z{};
    explicit Inflater(std::span<const std::uint8_t> input) {
        z.next_in = const_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(input.size());
        if (inflateInit(&z) != Z_OK) raise(err::OutOfMemory);
        // The check value is summed here as the bytes are made, in a faster pass than the library's.
        inflateValidate(&z, 0);
    }
    ~Inflater() { inflateEnd(&z); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

InflatedStream::InflatedStream(std::vector<std::uint8_t> compressed, std::int32_t rawSize, std::uint64_t limit)
    : compressed_(std::move(compressed)), rawSize_(0) {
    checkRawSize(rawSize, compressed_.size());
    if (static_cast<std::uint64_t>(rawSize) > limit) {
        raise(err::OutOfMemory, standardErrorText(err::OutOfMemory) + u" (the data claims to inflate to " +
                                    toText(rawSize) + u" bytes; at most " + toText(static_cast<long long>(limit)) +
                                    u" are taken)");
    }
    rawSize_ = static_cast<std::size_t>(rawSize);
    out_.reserve(rawSize_);
    inflater_ = std::make_unique<Inflater>(compressed_);
}

InflatedStream::~InflatedStream() = default;
InflatedStream::InflatedStream(InflatedStream&&) noexcept = default;
InflatedStream& InflatedStream::operator=(InflatedStream&&) noexcept = default;

std::size_t InflatedStream::size() const {
    return rawSize_;
}

int InflatedStream::inflateInto(std::size_t from) {
    z_stream& z = inflater_->z;
    z.next_out = out_.data() + from;
    z.avail_out = static_cast<uInt>(out_.size() - from);
    const int result = inflate(&z, Z_NO_FLUSH);
    const std::size_t made = out_.size() - z.avail_out;
    check_ = adler32Of(std::span<const std::uint8_t>(out_.data() + from, made - from), check_);
    out_.resize(made);
    return result;
}

void InflatedStream::failStopped(int result) const {
    if ((result == Z_OK || result == Z_BUF_ERROR) && inflater_->z.avail_in == 0) failCompressedData(u"is truncated");
    failCompressedData(u"is not valid (zlib " + toText(result) + u")");
}

void InflatedStream::reachEnd() {
    ended_ = true;
    // The stream's last four bytes, read past by now, are its check value, high byte first.
    const Bytef* stored = inflater_->z.next_in - 4;
    const std::uint32_t value = std::uint32_t{stored[0]} << 24 | std::uint32_t{stored[1]} << 16 |
                                std::uint32_t{stored[2]} << 8 | std::uint32_t{stored[3]};
    if (value != check_) failStopped(Z_DATA_ERROR);
}

std::span<const std::uint8_t> InflatedStream::made(std::size_t bytes) {
    if (bytes <= out_.size()) return out_;
    const std::size_t target = std::min(rawSize_, bytes + BlockBytes);
    while (!ended_ && out_.size() < target) {
        const std::size_t from = out_.size();
        const std::size_t blockEnd = std::min(target, from + BlockBytes);
        out_.resize(blockEnd);  // within the room reserved: the bytes made never move
        const int result = inflateInto(from);
        if (result == Z_STREAM_END) {
            reachEnd();
        } else if (out_.size() < blockEnd) {
            // Room left over: the input ran out, or the stream is damaged here.
            if ((result != Z_OK && result != Z_BUF_ERROR) || out_.size() < bytes) failStopped(result);
            break;
        }
    }
    if (out_.size() < bytes) {
        failCompressedData(u"inflates to " + toText(static_cast<long long>(out_.size())) + u" bytes, not " +
                           toText(static_cast<long long>(rawSize_)));
    }
    return out_;
}

void InflatedStream::finishRead(std::size_t bytesRead) {
    if (bytesRead < rawSize_ || ended_) return;
    z_stream& z = inflater_->z;
    std::uint8_t spare = 0;
    z.next_out = &spare;
    z.avail_out = 1;
    const int result = inflate(&z, Z_NO_FLUSH);
    if (z.avail_out == 0) {
        failCompressedData(u"inflates to more than " + toText(static_cast<long long>(rawSize_)) + u" bytes");
    }
    if (result != Z_STREAM_END) failStopped(result);
    reachEnd();
}

std::vector<std::uint8_t> InflatedStream::take() {
    return std::move(out_);
}

}  // namespace yeb
