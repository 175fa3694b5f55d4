#include "world/lighting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/error.h"
#include "base/geometry.h"
#include "data/numeric.h"
#include "script/run_budget.h"
#include "world/collision_queries.h"
#include "world/light_angles.h"

namespace yeb {

namespace {

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

Colour fromArgb(std::int32_t argb) {
    const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    return Colour{channel(16), channel(8), channel(0), channel(24)};
}

// 0 gives 0 and 1 gives 255; what lies outside, or is not a number, is held to the nearer end.
std::int32_t channelByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::int32_t>(std::nearbyint(v * 255.0f));
}

std::int32_t toArgb(const Colour& c) {
    const auto argb =
        (static_cast<std::uint32_t>(channelByte(c.a)) << 24) | (static_cast<std::uint32_t>(channelByte(c.r)) << 16) |
        (static_cast<std::uint32_t>(channelByte(c.g)) << 8) | static_cast<std::uint32_t>(channelByte(c.b));
    return static_cast<std::int32_t>(argb);
}

// v to the nearest whole pixel, halves to even; false when that is not an int32.
bool wholePixel(float v, std::int32_t& out) {
    const double rounded = std::nearbyint(static_cast<double>(v));
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    out = static_cast<std::int32_t>(rounded);
    return true;
}

std::int32_t signOf(float v) {
    return (v > 0.0f) - (v < 0.0f);
}

// Whether a door, a blocking rectangle or the collision grid stops the ray at height z: light passes every
// other kind of object.
bool rayBlocked(const WorldContext& world, std::int32_t map, const MathYebLineSegment& ray, float z) {
    return findLineCollision(world, map, ray, z, QueryKinds::Walls | QueryKinds::Doors).hit;
}

// Where a light stands in whole pixels, where its rays start; not whole when that is no int32.
struct LightPlace {
    bool whole = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

LightPlace placeOf(const Light& light) {
    LightPlace place;
    place.whole = wholePixel(light.x, place.x) && wholePixel(light.y, place.y);
    return place;
}

// How much of its colour light gives point (x, y): 0 when it does not reach it. place and range, when given,
// are the light's whole-pixel position and angle range made ready for many points.
float lightShare(const WorldContext& world, std::int32_t map, const Light& light, const LightPlace* place,
                 const LightAngleRange* range, std::int32_t x, std::int32_t y) {
    // A light of radius 0 reaches nothing; a negative one would brighten with distance.
    if (light.on == 0 || light.radius <= 0) return 0.0f;
    const float dx = static_cast<float>(x) - light.x;
    const float dy = static_cast<float>(y) - light.y;
    const float d2 = dx * dx + dy * dy;
    const auto reach = static_cast<double>(std::int64_t{light.radius} * light.radius);
    if (!(reach >= static_cast<double>(d2))) return 0.0f;
    const LightPlace at = place != nullptr ? *place : placeOf(light);
    if (!at.whole) return 0.0f;
    if (range != nullptr ? !range->takes(at.x, at.y, x, y)
                         : !angleRangeTakes(light.angleStart, light.angleEnd, at.x, at.y, x, y))
        return 0.0f;
    // The point moves one pixel toward the light so that the wall it lies on does not hide it.
    const MathYebLineSegment ray{at.x, at.y, x + signOf(light.x - static_cast<float>(x)),
                                 y + signOf(light.y - static_cast<float>(y))};
    if (rayBlocked(world, map, ray, light.z)) return 0.0f;
    return (1.0f - std::sqrt(d2) * (1.0f - light.falloff) / static_cast<float>(light.radius)) * light.brightness;
}

// The ambient colour of a map, opaque: where every sum of lights starts.
Colour ambientOf(const Map& m) {
    Colour acc = fromArgb(m.ambientColour);
    acc.a = 1.0f;
    return acc;
}

// Adds what light gives a point to its sum; a share of 0 adds nothing, not even a signed zero.
void addShare(Colour& acc, const Light& light, float share) {
    if (share == 0.0f) return;
    const float sign = light.subtractive != 0 ? -1.0f : 1.0f;
    acc.r += sign * share * (static_cast<float>(light.red) / 255.0f);
    acc.g += sign * share * (static_cast<float>(light.green) / 255.0f);
    acc.b += sign * share * (static_cast<float>(light.blue) / 255.0f);
}

// The colour of a point whose lights summed to acc: held to 0 .. 1 on a map with lights, modulating base,
// whose alpha is scaled by alpha / 255.
std::int32_t litColour(Colour acc, bool hasLights, const Colour& baseValue, std::int32_t alpha) {
    if (hasLights) {
        acc.r = std::clamp(acc.r, 0.0f, 1.0f);
        acc.g = std::clamp(acc.g, 0.0f, 1.0f);
        acc.b = std::clamp(acc.b, 0.0f, 1.0f);
    }
    acc = Colour{acc.r * baseValue.r, acc.g * baseValue.g, acc.b * baseValue.b, acc.a * baseValue.a};
    acc.a *= static_cast<float>(alpha & 0xFF) / 255.0f;
    return toArgb(acc);
}

// The corners first .. last along one axis of a grid walk.
struct CornerSpan {
    std::int32_t first = 0;
    std::int32_t last = -1;
};

// The corners of span a light at position (along that axis) may reach. Past them its reach test fails
// whatever the rounding: the squared distance is rounded in single precision (a few parts in ten million of
// the distance), and so is a corner's own position once it lies past 2^24; the slack covers both. A position
// that is not a number, or infinite, reaches nothing.
CornerSpan reachedCorners(float position, std::int32_t radius, const CornerSpan& span) {
    const double at = position;
    if (!std::isfinite(at)) return {};
    const double slack = static_cast<double>(radius) * (1.0 + 1e-6) + std::fabs(at) * 1e-6 + 2.0;
    const double first = std::max(std::ceil((at - slack) / CellSize), static_cast<double>(span.first));
    const double last = std::min(std::floor((at + slack) / CellSize), static_cast<double>(span.last));
    if (!(first <= last)) return {};
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
}

#ifdef YEB_CHECKED_QUERIES
// Stops the program where a corner lit by the walk differs from the colour a single query there gives.
void checkAgainstSingleQueries(const WorldContext& world, std::int32_t map, const CornerSpan& columns,
                               const CornerSpan& rows) {
    const ColourGrid& grid = world.state.maps[map].lightGrid;
    for (std::int32_t i = columns.first; i <= columns.last; ++i) {
        for (std::int32_t j = rows.first; j <= rows.last; ++j) {
            if (grid.at(i, j) == computeLightColor(world, map, i * CellSize, j * CellSize, WhiteColour, 255)) continue;
            std::fprintf(stderr, "Corner %d, %d of the light grid of map %d differs from its single query.\n", i, j,
                         map);
            std::abort();
        }
    }
}
#endif

void lightArea(const WorldContext& world, std::int32_t map, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2) {
    Map& m = world.state.maps[map];
    ColourGrid& grid = m.lightGrid;
    const bool whole = x1 == WholeGrid && y1 == WholeGrid && x2 == WholeGrid && y2 == WholeGrid;
    if (whole) {
        // The header reader only sizes a grid whose both bounds are 0 or more: anything else has one corner.
        if (m.gridWidth >= 0 && m.gridHeight >= 0) {
            grid.resize(m.gridWidth + 1, m.gridHeight + 1);
        } else {
            grid.resize(0, 0);
        }
        x1 = y1 = 0;
        x2 = y2 = std::numeric_limits<std::int32_t>::max();
    } else if (grid.cells.empty()) {
        raise(err::Subscript);
    }
    const CornerSpan columns{std::max(x1, 0), std::min(x2, grid.columns - 1)};
    const CornerSpan rows{std::max(y1, 0), std::min(y2, grid.rows - 1)};
    if (columns.first > columns.last || rows.first > rows.last) return;
    // Each light adds to the sums of the corners it may reach, the lights in their order, so that every
    // corner's sum takes the same steps as a single query there; a corner no light reached has the colour of
    // the ambient light alone.
    const auto width = static_cast<std::size_t>(columns.last - columns.first + 1);
    const auto height = static_cast<std::size_t>(rows.last - rows.first + 1);
    const Colour ambient = ambientOf(m);
    std::vector<Colour> sums;
    std::vector<std::uint8_t> reached;
    std::int64_t& work = world.state.workDone;
    work += static_cast<std::int64_t>(width * height) / GridCellsPerUnit +
            static_cast<std::int64_t>(m.lights.size()) * RecordUnits;
    for (const Light& light : m.lights) {
        if (light.on == 0 || light.radius <= 0) continue;
        const CornerSpan across = reachedCorners(light.x, light.radius, columns);
        const CornerSpan down = reachedCorners(light.y, light.radius, rows);
        if (across.first > across.last || down.first > down.last) continue;
        const LightPlace place = placeOf(light);
        if (!place.whole) continue;
        // A ray crosses no more cells than the grid's width and height together, however far the light reaches.
        const std::int64_t rayCells = std::min<std::int64_t>(light.radius / CellSize + 1, grid.columns + grid.rows);
        work += static_cast<std::int64_t>(across.last - across.first + 1) * (down.last - down.first + 1) *
                (RayUnits + RayCellUnits * rayCells);
        if (sums.empty()) {
            sums.assign(width * height, ambient);
            reached.assign(width * height, 0);
        }
        const LightAngleRange range(light.angleStart, light.angleEnd);
        for (std::int32_t j = down.first; j <= down.last; ++j) {
            const std::size_t row = static_cast<std::size_t>(j - rows.first) * width;
            for (std::int32_t i = across.first; i <= across.last; ++i) {
                const float share = lightShare(world, map, light, &place, &range, i * CellSize, j * CellSize);
                if (share == 0.0f) continue;
                const std::size_t at = row + static_cast<std::size_t>(i - columns.first);
                addShare(sums[at], light, share);
                reached[at] = 1;
            }
        }
    }
    const Colour white = fromArgb(WhiteColour);
    const bool hasLights = !m.lights.empty();
    const std::int32_t unlit = litColour(ambient, hasLights, white, 255);
    for (std::int32_t j = rows.first; j <= rows.last; ++j) {
        const std::size_t row = static_cast<std::size_t>(j - rows.first) * width;
        for (std::int32_t i = columns.first; i <= columns.last; ++i) {
            const std::size_t at = row + static_cast<std::size_t>(i - columns.first);
            grid.at(i, j) = !reached.empty() && reached[at] != 0 ? litColour(sums[at], hasLights, white, 255) : unlit;
        }
    }
#ifdef YEB_CHECKED_QUERIES
    checkAgainstSingleQueries(world, map, columns, rows);
#endif
}

}  // namespace

Rect relightArea(const Light& light) {
    const double x = light.x;
    const double y = light.y;
    const double r = light.radius;
    const auto down = [](double v) { return ceilingInt(std::floor(v / CellSize)); };
    const auto up = [](double v) { return ceilingInt(v / CellSize); };
    return makeRect(down(x - r), down(y - r), up(x + r + CellSize), up(y + r + CellSize));
}

void buildLightGrid(const WorldContext& world, std::int32_t map, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2) {
    if (map != EveryMap) {
        lightArea(world, map, x1, y1, x2, y2);
        return;
    }
    for (std::int32_t each = 0; each <= world.state.maps.upper(); ++each) lightArea(world, each, x1, y1, x2, y2);
}

std::int32_t computeLightColor(const WorldContext& world, std::int32_t map, std::int32_t x, std::int32_t y,
                               std::int32_t base, std::int32_t alpha) {
    const Colour baseValue = fromArgb(base);
    if (map < 0) {
        Colour acc = baseValue;
        acc.a *= static_cast<float>(alpha & 0xFF) / 255.0f;
        return toArgb(acc);
    }
    const Map& m = world.state.maps[map];
    Colour acc = ambientOf(m);
    for (const Light& light : m.lights) addShare(acc, light, lightShare(world, map, light, nullptr, nullptr, x, y));
    return litColour(acc, !m.lights.empty(), baseValue, alpha);
}

}  // namespace yeb
