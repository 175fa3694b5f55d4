#pragma once
// The program's one source of random numbers. Scripts, world operations, the map loader, wait screens,
// weather and AI all draw from the same instance, in call order, so a run seeded alike replays alike.
#include <cstdint>

namespace yeb {

class RandomSource {
  public:
    explicit RandomSource(std::uint32_t seed = 0) { reseed(seed); }

    void reseed(std::uint32_t seed);

    // A float in [0, 1): a 24-bit integer times 2^-24, so every value is exact in single precision and
    // 1.0 never comes out.
    float draw();

    std::uint64_t state() const { return state_; }  // for the game-state digest

  private:
    std::uint64_t state_ = 0;
};

}  // namespace yeb
