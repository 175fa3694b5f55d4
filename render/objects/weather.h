#pragma once
// Clouds and rain: particles spread over a whole map, each one look with its own position, drift speed,
// animation time and colour. placeWeather sizes a map's two lists to its densities; the world update moves
// them; drawWeather draws those that touch the screen, in screen pixels, over the rest of the map.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/map.h"
#include "render/frame/frame_context.h"

namespace yeb {

// No list holds more particles than this, however large its map and whatever density a script sets: the world
// moves every particle of a list each frame and the drawing looks at each.
inline constexpr std::int32_t MaxWeatherParticles = 65536;
// Nor more than this many per cell of its map, nor more than cover the map MaxWeatherCover times over with the
// box of the list's largest look. Every particle over the screen is drawn each frame, a look blended over what
// lies beneath: the count a cell bounds what each drawing costs, the cover the pixels blended, so that a frame
// at the caps costs the same on every map (bench_weather_frame). Two particles a cell of the demo's clouds took
// a fifth of a second a frame. The density keeps the value it was given.
inline constexpr std::int32_t MaxWeatherParticlesPerCell = 2;
inline constexpr double MaxWeatherCover = 1.0;

// Draws a number uniform in [0, 1) from the program's shared sequence.
using RandomDraw = std::function<float()>;

// Resizes both lists to round(cells x density - 1) + 1 particles (within the caps above), keeping those already
// there and placing
// the new ones at random, in the draw order the replays rely on. A list without a valid look, or whose count
// is not positive (NaN included), only has its upper bound set to -1: its records stay, so a list that grows
// again keeps their animation times and the flips its map does not randomise. Cloud looks below 0 or beyond
// the table count as none. Returns the number of particles placed anew.
std::int32_t placeWeather(Map& map, const std::vector<DynamicObjectType>& types, const RandomDraw& draw);

// The layer: fog off when the map has it, the screen vertex format set (and left set for the layers after),
// then the clouds and the drops that overlap the screen, each list in order, cut to the map's own area on the
// screen (a world map's; interface maps have no weather).
void drawWeather(FrameContext& frame, std::int32_t map);

}  // namespace yeb
