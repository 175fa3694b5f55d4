#include "base/random_source.h"

namespace yeb {

void RandomSource::reseed(std::uint32_t seed) {
    state_ = seed;
}

float RandomSource::draw() {
    // splitmix64: a full-period 64-bit walk with a strong output mix, cheap enough for every draw.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const auto bits24 = static_cast<std::uint32_t>(z >> 40);
    return static_cast<float>(bits24) * (1.0f / 16777216.0f);
}

}  // namespace yeb
