#pragma once
// The ways a door opens, by the number door records hold; the script words name them in this order and the
// world and the drawing branch on them.
#include <cstdint>

namespace yeb {

enum class DoorOpenStyle : std::uint8_t {
    None = 0,
    RotateLeft = 1,
    RotateRight = 2,
    RotateLeftUpOnly = 3,
    RotateLeftDownOnly = 4,
    RotateRightUpOnly = 5,
    RotateRightDownOnly = 6,
    SqueezeLeft = 7,
    SqueezeUp = 8,
    SqueezeRight = 9,
    SqueezeDown = 10,
    HideLeft = 11,
    HideUp = 12,
    HideRight = 13,
    HideDown = 14,
    SlideLeft = 15,
    SlideUp = 16,
    SlideRight = 17,
    HideSplitVertical = 18,
    HideSplitHorizontal = 19,
    SlideSplitHorizontal = 20,
};

inline constexpr int DoorOpenStyleCount = 21;

}  // namespace yeb
