#pragma once
// Small records the whole runtime builds: rectangles in pixels and colours as four fractions.
#include <cstdint>

namespace yeb {

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

constexpr Rect makeRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return {left, top, right, bottom};
}
constexpr Rect makeRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return {x, y, x + width, y + height};
}
constexpr ColorValue makeColorValue(float r, float g, float b, float a) {
    return {r, g, b, a};
}

}  // namespace yeb
