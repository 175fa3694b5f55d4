#pragma once
// The choices fuzz_frames makes of an input: each from the input's next bytes while there are any, then from a
// hash of the whole input, so that an input of any length plays as long as the choices ask and no choice falls
// to the first entry once the bytes run out.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

namespace yeb {

class FrameChoices {
  public:
    // The choices read bytes from first on; the hash is of them all.
    explicit FrameChoices(std::span<const std::uint8_t> bytes, std::size_t first = 0) : bytes_(bytes), at_(first) {
        // FNV-1a: inputs that differ anywhere go on differently.
        hash_ = 0xCBF29CE484222325ull;
        for (const std::uint8_t byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001B3ull;
    }

    // A number from 0 to count - 1 (0 for a count of 0), as many bytes as the count needs making it.
    std::size_t below(std::size_t count) {
        if (count <= 1) return 0;
        std::uint64_t raw = 0;
        for (std::size_t span = count - 1; span > 0; span >>= 8) raw = raw << 8 | nextByte();
        return static_cast<std::size_t>(raw % count);
    }
    bool oneIn(std::size_t count) { return below(count) == 0; }

    template <class List>
    const auto& pick(const List& list) {
        return list[below(std::size(list))];
    }

  private:
    std::uint8_t nextByte() {
        if (at_ < bytes_.size()) return bytes_[at_++];
        // SplitMix64 over the input's hash.
        std::uint64_t z = (hash_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint8_t>(z ^ (z >> 31));
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::uint64_t hash_ = 0;
};

}  // namespace yeb
