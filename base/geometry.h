#pragma once
// The small geometric records and units every subsystem shares: rectangles in pixels, colours as four
// fractions, the size of a map cell and a full turn in single precision.
#include <cstdint>

namespace yeb {

// Map pixels per cell side (a tile, a collision cell, a light corner step).
inline constexpr std::int32_t CellSize = 32;

// The one pi. The game's angles are single precision and use the turns below; a computation that needs pi
// in double precision uses this.
inline constexpr double Pi = 3.14159265358979323846;
// 2 pi as the single-precision value the game's angles wrap at; its halves are exact in single precision.
inline constexpr float FullTurn = static_cast<float>(2 * Pi);
static_assert(FullTurn == 6.2831855f, "the single-precision turn the game's angles keep");
inline constexpr float HalfTurn = FullTurn / 2;
inline constexpr float QuarterTurn = FullTurn / 4;
inline constexpr float EighthTurn = FullTurn / 8;
inline constexpr float SixteenthTurn = FullTurn / 16;  // pi / 8
static_assert(SixteenthTurn == 0.3926991f, "the single-precision pi / 8 the game's spreads and steps use");

// Pixels; right and bottom lie one past the last pixel.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

constexpr Rect makeRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return {left, top, right, bottom};
}
constexpr Rect makeRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return {x, y, x + width, y + height};
}
// Whether the two rectangles share a pixel: their intersection is not empty. An empty rectangle (right not
// beyond left, or bottom not below top) meets nothing.
constexpr bool rectsMeet(const Rect& a, const Rect& b) {
    const std::int32_t left = a.left > b.left ? a.left : b.left;
    const std::int32_t right = a.right < b.right ? a.right : b.right;
    const std::int32_t top = a.top > b.top ? a.top : b.top;
    const std::int32_t bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    return left < right && top < bottom;
}
constexpr ColorValue makeColorValue(float r, float g, float b, float a) {
    return {r, g, b, a};
}

}  // namespace yeb
