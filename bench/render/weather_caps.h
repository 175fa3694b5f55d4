#pragma once
// The most clouds and drops the program lets a map hold, asked of the program itself: its lists placed at a
// density no script reaches. A benchmark that wants a given count asks for no more than these, so that a new cap
// changes the count it draws, never whether it runs.
#include <vector>

#include "game/map.h"
#include "render/objects/weather.h"

namespace yeb::bench {

inline constexpr float HugeDensity = 1e30f;

struct WeatherCounts {
    std::int32_t clouds = 0;
    std::int32_t drops = 0;
};

// The caps of a map of the same cells and looks as map.
inline WeatherCounts weatherCaps(const Map& map, const std::vector<DynamicObjectType>& types) {
    Map probe;
    probe.gridWidth = map.gridWidth;
    probe.gridHeight = map.gridHeight;
    probe.cloudLooks = map.cloudLooks;
    probe.rainLook = map.rainLook;
    probe.cloudDensity = probe.rainDensity = HugeDensity;
    placeWeather(probe, types, [] { return 0.5f; });
    return {probe.cloudParticlesUpper + 1, probe.rainParticlesUpper + 1};
}

}  // namespace yeb::bench
