#include "render/objects/weather.h"

#include <algorithm>
#include <cmath>

#include "render/objects/dynamic_objects.h"

namespace yeb {

namespace {

bool validLook(const std::vector<DynamicObjectType>& types, std::int32_t look) {
    return look >= 0 && static_cast<std::size_t>(look) < types.size();
}

// The pixels a look's box covers.
double lookArea(const DynamicObjectType& type) {
    return static_cast<double>(type.boundsRight - type.boundsLeft) *
           static_cast<double>(type.boundsBottom - type.boundsTop);
}

// The upper bound a density gives on a map for particles whose largest look covers area pixels: -1 for none, at
// most the caps less one. A look larger than the map still has one particle.
std::int32_t lastParticle(const Map& map, float density, double area) {
    if (map.gridWidth < 0 || map.gridHeight < 0) return -1;  // interface maps have no cells
    const double columns = static_cast<double>(map.gridWidth) + 1.0;
    const double rows = static_cast<double>(map.gridHeight) + 1.0;
    const double last = std::nearbyint(columns * density * rows - 1.0);
    if (!(last >= 0.0)) return -1;
    double cap = std::min(static_cast<double>(MaxWeatherParticles), columns * rows * MaxWeatherParticlesPerCell);
    if (area > 0.0) {
        const double covering = std::floor(columns * rows * CellSize * CellSize * MaxWeatherCover / area);
        cap = std::min(cap, std::max(covering, 1.0));
    }
    return last >= cap - 1.0 ? static_cast<std::int32_t>(cap - 1.0) : static_cast<std::int32_t>(last);
}

// Resizes a list to 0..last and returns the first index to place anew; with last -1 only the bound changes.
template <typename Particle>
std::int32_t resizeList(std::vector<Particle>& list, std::int32_t& upper, std::int32_t last) {
    const std::int32_t first = upper + 1;
    upper = last;
    if (last < 0) return 0;
    list.resize(static_cast<std::size_t>(last) + 1);
    return first;
}

// The position of a look's origin so that the left (top) edge of its box falls uniformly over the map and
// one box beyond it.
struct Spot {
    float x, y;
};
Spot randomSpot(const Map& map, const DynamicObjectType& type, const RandomDraw& draw) {
    const auto mapWidth = static_cast<float>((map.gridWidth + 1) * CellSize);
    const auto mapHeight = static_cast<float>((map.gridHeight + 1) * CellSize);
    Spot s{};
    s.x = draw() * (mapWidth + type.boundsRight - type.boundsLeft) - type.boundsLeft;
    s.y = draw() * (mapHeight + type.boundsBottom - type.boundsTop) - type.boundsTop;
    return s;
}

float randomSpeed(float least, float most, const RandomDraw& draw) {
    return least + (most - least) * draw();
}

// The map's ambient colour with an alpha from least to most.
std::int32_t randomTint(const Map& map, std::uint8_t least, std::uint8_t most, const RandomDraw& draw) {
    const float span = static_cast<float>((most - least) & 255) + 1.0f;
    const auto alpha = static_cast<std::uint32_t>(std::floor(draw() * span + static_cast<float>(least))) & 255u;
    return static_cast<std::int32_t>((alpha << 24) | (static_cast<std::uint32_t>(map.ambientColour) & 0xFFFFFFu));
}

std::uint8_t randomFlip(const RandomDraw& draw) {
    return std::nearbyint(draw()) != 0.0f ? 1 : 0;
}

// Both return the number of particles placed anew.
std::int32_t placeClouds(Map& map, const std::vector<DynamicObjectType>& types, const RandomDraw& draw) {
    bool anyLook = false;
    double largest = 0.0;
    for (std::int32_t look : map.cloudLooks) {
        if (!validLook(types, look)) continue;
        anyLook = true;
        largest = std::max(largest, lookArea(types[static_cast<std::size_t>(look)]));
    }
    const std::int32_t last = anyLook ? lastParticle(map, map.cloudDensity, largest) : -1;
    const std::int32_t first = resizeList(map.cloudParticles, map.cloudParticlesUpper, last);
    for (std::int32_t i = first; i <= last; ++i) {
        CloudParticle& c = map.cloudParticles[static_cast<std::size_t>(i)];
        do {
            c.look = map.cloudLooks[static_cast<std::size_t>(std::floor(draw() * 3.0f)) % 3];
        } while (!validLook(types, c.look));
        const Spot spot = randomSpot(map, types[static_cast<std::size_t>(c.look)], draw);
        c.x = spot.x;
        c.y = spot.y;
        c.speed = randomSpeed(map.cloudSpeedMin, map.cloudSpeedMax, draw);
        c.colour = randomTint(map, map.cloudAlphaMin, map.cloudAlphaMax, draw);
        if (map.cloudRandomFlipH != 0) c.flipX = randomFlip(draw);
        if (map.cloudRandomFlipV != 0) c.flipY = randomFlip(draw);
    }
    return std::max(last - first + 1, 0);
}

std::int32_t placeRain(Map& map, const std::vector<DynamicObjectType>& types, const RandomDraw& draw) {
    const bool hasLook = validLook(types, map.rainLook);
    const std::int32_t last =
        hasLook ? lastParticle(map, map.rainDensity, lookArea(types[static_cast<std::size_t>(map.rainLook)])) : -1;
    const std::int32_t first = resizeList(map.rainParticles, map.rainParticlesUpper, last);
    for (std::int32_t i = first; i <= last; ++i) {
        RainParticle& r = map.rainParticles[static_cast<std::size_t>(i)];
        const Spot spot = randomSpot(map, types[static_cast<std::size_t>(map.rainLook)], draw);
        r.x = spot.x;
        r.y = spot.y;
        r.speed = randomSpeed(map.rainSpeedMin, map.rainSpeedMax, draw);
        r.colour = randomTint(map, map.rainAlphaMin, map.rainAlphaMax, draw);
    }
    return std::max(last - first + 1, 0);
}

// Whether a look's box about a screen position overlaps the visible screen.
bool onScreen(const DynamicObjectType& type, float sx, float sy, const Rect& screen) {
    return sx + type.boundsLeft < static_cast<float>(screen.right) &&
           sy + type.boundsTop < static_cast<float>(screen.bottom) &&
           sx + type.boundsRight > static_cast<float>(screen.left) &&
           sy + type.boundsBottom > static_cast<float>(screen.top);
}

// Draws a particle's look when its box meets the screen.
void drawParticle(FrameContext& frame, std::int32_t look, float x, float y, LookPose pose) {
    const DynamicObjectType& type = frame.data.dynamicObjectTypes[static_cast<std::size_t>(look)];
    pose.x = x - static_cast<float>(frame.view.cameraOffsetX);
    pose.y = y - static_cast<float>(frame.view.cameraOffsetY);
    if (onScreen(type, pose.x, pose.y, frame.view.screenRect)) drawDynamicObject(frame, look, pose);
}

// The map's own area in screen pixels, as the particles are placed: outside it lies no map to drift over.
ClipRect mapArea(const FrameContext& frame, const Map& map) {
    const std::int32_t left = -frame.view.cameraOffsetX, top = -frame.view.cameraOffsetY;
    return {.on = true,
            .left = left,
            .top = top,
            .right = left + (map.gridWidth + 1) * CellSize,
            .bottom = top + (map.gridHeight + 1) * CellSize};
}

void drawParticles(FrameContext& frame, const Map& map) {
    const auto& types = frame.data.dynamicObjectTypes;
    LookPose pose;
    pose.mode = LookMode::Screen;
    const auto clouds = static_cast<std::size_t>(std::max(map.cloudParticlesUpper + 1, 0));
    for (std::size_t i = 0; i < clouds && i < map.cloudParticles.size(); ++i) {
        const CloudParticle& c = map.cloudParticles[i];
        if (!validLook(types, c.look)) continue;
        pose.timeMs = c.animationMs;
        pose.flipX = c.flipX != 0;
        pose.flipY = c.flipY != 0;
        pose.colour = c.colour;
        drawParticle(frame, c.look, c.x, c.y, pose);
    }
    if (!validLook(types, map.rainLook)) return;
    pose.flipX = pose.flipY = false;
    pose.angle = -std::atan(std::cos(map.cloudDirection));
    const auto drops = static_cast<std::size_t>(std::max(map.rainParticlesUpper + 1, 0));
    for (std::size_t i = 0; i < drops && i < map.rainParticles.size(); ++i) {
        const RainParticle& r = map.rainParticles[i];
        pose.timeMs = r.animationMs;
        pose.colour = r.colour;
        drawParticle(frame, map.rainLook, r.x, r.y, pose);
    }
}

}  // namespace

std::int32_t placeWeather(Map& map, const std::vector<DynamicObjectType>& types, const RandomDraw& draw) {
    const std::int32_t clouds = placeClouds(map, types, draw);
    return clouds + placeRain(map, types, draw);
}

void drawWeather(FrameContext& frame, std::int32_t mapIndex) {
    const Map& map = frame.state.maps[mapIndex];
    if (map.fogOn != 0) frame.device().setRenderState(RenderState::FogEnable, 0);
    frame.graphics.vertexFormat = ScreenVertexFormat;
    frame.device().setVertexShader(ScreenVertexFormat);
    // A world map smaller than the screen keeps its weather off the black around it.
    const ClipRect before = frame.device().clipRect();
    if (map.isInterface == 0) frame.device().setClipRect(mapArea(frame, map));
    drawParticles(frame, map);
    frame.device().setClipRect(before);
}

}  // namespace yeb
