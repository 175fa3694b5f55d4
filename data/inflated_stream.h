#pragma once
// A zlib stream inflated only as far as it is read. A reader over it (ByteBuffer::readSupplied) makes the bytes
// its records take and no more, so bytes that follow the records are never inflated, and a claimed size is
// only ever memory once the stream delivers it: the room for the claim is taken at once but touched only as
// bytes are made, and it never moves, so nothing is copied to grow it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "data/byte_buffer.h"

namespace yeb {

// Raises for a raw size that is negative or that storedSize compressed bytes cannot inflate to: deflate
// shrinks by no more than about 1032 to 1.
void checkRawSize(std::int32_t rawSize, std::size_t storedSize);

class InflatedStream final : public ByteSupply {
  public:
    // The stream in compressed, which claims to inflate to rawSize bytes. Raises as checkRawSize does, and
    // error 7 for a raw size above limit, before anything is inflated.
    InflatedStream(std::vector<std::uint8_t> compressed, std::int32_t rawSize,
                   std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());
    ~InflatedStream();
    InflatedStream(InflatedStream&&) noexcept;
    InflatedStream& operator=(InflatedStream&&) noexcept;

    std::size_t size() const override;
    // Inflates the bytes asked for and a block more (as far as the claim). Raises for a stream that ends
    // before the bytes asked for, that is cut off, or that is damaged; a stream whose end is reached is
    // refused when its closing check value does not hold.
    std::span<const std::uint8_t> made(std::size_t bytes) override;
    // Whether the stream ends where its reader stopped: when bytesRead is all the stream claims, the stream
    // must end there with its check value (one that inflates to more, is cut off or damaged raises); when the
    // reader stopped before, what follows is neither inflated nor checked.
    void finishRead(std::size_t bytesRead);
    // The bytes made; the stream makes no more after it.
    std::vector<std::uint8_t> take();

  private:
    struct Inflater;
    // Inflates into the room behind the bytes made, up to out_'s size; the result of inflate.
    int inflateInto(std::size_t from);
    // Raises for a stream that stopped before its end with result; truncated when its input ran out.
    [[noreturn]] void failStopped(int result) const;
    // Takes note of the stream's end, refusing a check value that does not hold.
    void reachEnd();

    std::vector<std::uint8_t> compressed_;
    std::vector<std::uint8_t> out_;  // the bytes made, in room reserved for the whole claim
    std::unique_ptr<Inflater> inflater_;
    std::size_t rawSize_;
    std::uint32_t check_ = 1;  // the Adler-32 sum of the bytes made
    bool ended_ = false;
};

}  // namespace yeb
