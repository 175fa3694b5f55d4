#pragma once
// Rounding to the nearest integer, halves to even, as the drawing's positions and colours round. Values a
// script or a file can push past 32 bits are held at the ends of the range (NaN gives 0), never converted
// undefined.
#include <cmath>
#include <cstdint>

namespace yeb {

inline std::int32_t nearestInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r <= -2147483648.0) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

}  // namespace yeb
