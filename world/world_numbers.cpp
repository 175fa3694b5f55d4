/*
 * Turns float and double positions into 32-bit whole numbers by two routes: checked raises when
 * the value does not fit, held stops at an end of the range. Both test in double, which holds
 * every 32-bit integer exactly, before they cast. Cells take the first route, grid levels the
 * second, and segmentFrom shortens its offset beforehand so that the end fits.
 */
#include "world/world_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/geometry.h"

namespace yeb {

namespace {

constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
constexpr double Highest = std::numeric_limits<std::int32_t>::max();

std::int32_t checked(double whole) {
    // The test is negated because NaN fails both comparisons: it raises here instead of reaching
    // the cast, which would be undefined.
    if (!(whole >= Lowest && whole <= Highest)) raise(err::Overflow);
    return static_cast<std::int32_t>(whole);
}

std::int32_t held(double whole) {
    // NaN fails this comparison too and so comes out as the lowest value.
    if (!(whole >= Lowest)) return std::numeric_limits<std::int32_t>::min();
    if (whole > Highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t floorPixel(float v) {
    return checked(std::floor(static_cast<double>(v)));
}
std::int32_t roundPixel(float v) {
    return checked(std::nearbyint(static_cast<double>(v)));
}

std::int32_t roundWhole(double v) {
    return checked(std::nearbyint(v));
}

std::int32_t addHeld(std::int32_t value, std::int32_t by) {
    return held(static_cast<double>(value) + static_cast<double>(by));
}

std::int32_t roundHeld(double v) {
    return held(std::nearbyint(v));
}

float checkedPosition(float v) {
    if (!(std::fabs(v) <= FarthestPosition)) raise(err::Overflow);
    return v;
}

bool withinWorld(double x, double y, double z) {
    constexpr double Farthest = FarthestPosition;
    return std::fabs(x) <= Farthest && std::fabs(y) <= Farthest && std::fabs(z) <= Farthest;
}

std::int32_t checkedPosition(std::int32_t v) {
    constexpr auto Farthest = static_cast<std::int64_t>(FarthestPosition);
    // Tested against both ends, since the absolute value of the lowest 32-bit integer would
    // overflow.
    if (v < -Farthest || v > Farthest) raise(err::Overflow);
    return v;
}

MathYebLineSegment segmentFrom(std::int32_t x, std::int32_t y, double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return {x, y, x, y};
    // One pixel inside the plane's edge, so that rounding the cut end stays on it.
    constexpr double Edge = Highest - 1.0;
    double share = 1.0;
    const auto keepWithin = [&share](std::int32_t from, double by) {
        // The upper clamp is the current share, so the second axis can only shorten further. From
        // x 2147483000 with dx 1292, 646 remain to the edge: share becomes 0.5 and dy is halved
        // too.
        if (by > 0.0) share = std::clamp((Edge - from) / by, 0.0, share);
        if (by < 0.0) share = std::clamp((-Edge - from) / by, 0.0, share);
    };
    keepWithin(x, dx);
    keepWithin(y, dy);
    // The offset is rounded apart from the start, so that a segment that is not cut ends where it always did.
    const auto end = [share](std::int32_t from, double by) {
        return static_cast<std::int32_t>(from + static_cast<std::int64_t>(std::nearbyint(by * share)));
    };
    return {x, y, end(x, dx), end(y, dy)};
}

std::int32_t cellOf(float v) {
    // Truncation makes cell 0 span pixels -31 to 31.
    return roundPixel(v) / CellSize;
}
float cellCentreOf(float v) {
    return static_cast<float>(cellOf(v) * CellSize + CellSize / 2);
}

std::int32_t floorLevel(float z) {
    return held(std::floor(static_cast<double>(z)));
}
std::int32_t roundLevel(float z) {
    return held(std::nearbyint(static_cast<double>(z)));
}

}  // namespace yeb
