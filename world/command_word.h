#pragma once
// The 32-bit movement command words held in a character's command queue, its standing words and its route.
// Bit 0 walks one cell, bit 1 turns; the direction bits are tested in the order listed, the first present
// decides.
#include <cmath>
#include <cstdint>

namespace yeb {

namespace command {
inline constexpr std::int32_t Walk = 1;
inline constexpr std::int32_t Face = 2;
inline constexpr std::int32_t AbsoluteDirections = 1020;  // bits 2 .. 9: one-hot PathDirection d at bit d + 2
inline constexpr std::int32_t TurnLeft = 1024;
inline constexpr std::int32_t TurnRight = 2048;
inline constexpr std::int32_t Ahead = 4096;
inline constexpr std::int32_t Back = 8192;
inline constexpr std::int32_t RandomFacing = 16384;
inline constexpr std::int32_t RandomNewFacing = 32768;
inline constexpr std::int32_t TowardTarget = 65536;
inline constexpr std::int32_t AwayFromPlayer = 131072;
inline constexpr std::int32_t Home = 262144;
inline constexpr std::int32_t Force = 524288;  // step even when the step test reports an obstacle
inline constexpr std::int32_t Leash = 1048576;

inline constexpr std::int32_t Follow = TowardTarget | Face | Walk;  // 65539
inline constexpr std::int32_t AttackInPlace = TowardTarget | Face;  // 65538
inline constexpr std::int32_t ReturnHome = Home | Face | Walk;      // 262147
}  // namespace command

// One queued path step: walk and face in PathDirection d (0 .. 7).
constexpr std::int32_t pathStepWord(std::int32_t d) {
    return (1 << (d + 2)) + command::Walk + command::Face;
}
// The final facing f (0 .. 7) at the end of a path: turn only.
constexpr std::int32_t finalFacingWord(std::int32_t f) {
    return (1 << (f + 2)) + command::Face;
}

// The absolute PathDirection a word names: round(log2(word And 1020) - 2) modulo 8; meaningful when one of
// those bits is set. Several bits at the top round past the last direction, which the modulo turns to the first.
inline std::int32_t absoluteDirection(std::int32_t word) {
    return static_cast<std::int32_t>(
               std::nearbyint(std::log2(static_cast<double>(word & command::AbsoluteDirections)) - 2.0)) %
           8;
}

}  // namespace yeb
