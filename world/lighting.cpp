#include "world/lighting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/error.h"
#include "base/geometry.h"
#include "data/numeric.h"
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

// How much of its colour light gives point (x, y): 0 when it does not reach it. range, when given, is the
// light's angle range made ready for many points.
float lightShare(const WorldContext& world, std::int32_t map, const Light& light, const LightAngleRange* range,
                 std::int32_t x, std::int32_t y) {
    // A light of radius 0 reaches nothing; a negative one would brighten with distance.
    if (light.on == 0 || light.radius <= 0) return 0.0f;
    const float dx = static_cast<float>(x) - light.x;
    const float dy = static_cast<float>(y) - light.y;
    const float d2 = dx * dx + dy * dy;
    const auto reach = static_cast<double>(std::int64_t{light.radius} * light.radius);
    if (!(reach >= static_cast<double>(d2))) return 0.0f;
    std::int32_t lx = 0;
    std::int32_t ly = 0;
    if (!wholePixel(light.x, lx) || !wholePixel(light.y, ly)) return 0.0f;
    if (range != nullptr ? !range->takes(lx, ly, x, y)
                         : !angleRangeTakes(light.angleStart, light.angleEnd, lx, ly, x, y))
        return 0.0f;
    // The point moves one pixel toward the light so that the wall it lies on does not hide it.
    const MathYebLineSegment ray{lx, ly, x + signOf(light.x - static_cast<float>(x)),
                                 y + signOf(light.y - static_cast<float>(y))};
    if (rayBlocked(world, map, ray, light.z)) return 0.0f;
    return (1.0f - std::sqrt(d2) * (1.0f - light.falloff) / static_cast<float>(light.radius)) * light.brightness;
}

// The lights of a grid walk: each light's angle range made ready, and the lights that may reach the corners
// being lit, in their order.
struct ReadyLights {
    std::vector<LightAngleRange> ranges;
    std::vector<std::uint32_t> near;
};

// computeLightColor; with ready lights given, only the near ones are tried, through their ready ranges.
std::int32_t lightColour(const WorldContext& world, std::int32_t map, std::int32_t x, std::int32_t y, std::int32_t base,
                         std::int32_t alpha, const ReadyLights* ready) {
    const Colour baseValue = fromArgb(base);
    Colour acc = baseValue;
    if (map >= 0) {
        Map& m = world.state.maps[map];
        acc = fromArgb(m.ambientColour);
        acc.a = 1.0f;
        if (!m.lights.empty()) {
            const std::size_t count = ready != nullptr ? ready->near.size() : m.lights.size();
            for (std::size_t n = 0; n < count; ++n) {
                const std::size_t k = ready != nullptr ? ready->near[n] : n;
                const Light& light = m.lights[k];
                const float share = lightShare(world, map, light, ready != nullptr ? &ready->ranges[k] : nullptr, x, y);
                if (share == 0.0f) continue;
                const float sign = light.subtractive != 0 ? -1.0f : 1.0f;
                acc.r += sign * share * (static_cast<float>(light.red) / 255.0f);
                acc.g += sign * share * (static_cast<float>(light.green) / 255.0f);
                acc.b += sign * share * (static_cast<float>(light.blue) / 255.0f);
            }
            acc.r = std::clamp(acc.r, 0.0f, 1.0f);
            acc.g = std::clamp(acc.g, 0.0f, 1.0f);
            acc.b = std::clamp(acc.b, 0.0f, 1.0f);
        }
        acc = Colour{acc.r * baseValue.r, acc.g * baseValue.g, acc.b * baseValue.b, acc.a * baseValue.a};
    }
    acc.a *= static_cast<float>(alpha & 0xFF) / 255.0f;
    return toArgb(acc);
}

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
    const std::int32_t lastColumn = std::min(x2, grid.columns - 1);
    const std::int32_t lastRow = std::min(y2, grid.rows - 1);
    ReadyLights ready;
    ready.ranges.reserve(m.lights.size());
    for (const Light& light : m.lights) ready.ranges.emplace_back(light.angleStart, light.angleEnd);
    for (std::int32_t i = std::max(x1, 0); i <= lastColumn; ++i) {
        // A light further across than its radius from the column fails the reach test at every corner of it, so
        // leaving it out changes no sum. The bound allows for the rounding of the squared distance.
        const auto x = static_cast<float>(i * CellSize);
        ready.near.clear();
        for (std::size_t k = 0; k < m.lights.size(); ++k) {
            const Light& light = m.lights[k];
            if (light.on == 0 || light.radius <= 0) continue;
            const float dx = x - light.x;
            if (std::fabs(static_cast<double>(dx)) > static_cast<double>(light.radius) * (1.0 + 1e-6) + 1.0) continue;
            ready.near.push_back(static_cast<std::uint32_t>(k));
        }
        for (std::int32_t j = std::max(y1, 0); j <= lastRow; ++j) {
            grid.at(i, j) = lightColour(world, map, i * CellSize, j * CellSize, WhiteColour, 255, &ready);
        }
    }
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
    return lightColour(world, map, x, y, base, alpha, nullptr);
}

}  // namespace yeb
