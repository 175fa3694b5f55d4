/*
 * Turns a share of hit points into a whole number of wedges and draws it as a disc of at most two
 * triangle fans. The character and vehicle entry points check their index, get the count from the
 * wedge calculation and pass it on to the drawing. A count of -1 stops there, so an object without
 * a maximum gets no disc. The two fans share one rim boundary, so they meet without gap or
 * overlap.
 */
#include "render/objects/health_dials.h"

#include <cmath>
#include <vector>

#include "base/geometry.h"
#include "render/objects/nearest.h"

namespace yeb {

namespace {

// A fan from the centre over the rim boundaries first .. last, clockwise on the screen.
void drawFan(GraphicsDevice& device, float x, float y, float radius, std::int32_t segments, std::int32_t first,
             std::int32_t last, std::uint32_t centre, std::uint32_t rim) {
    std::vector<ScreenVertex> fan;
    // The centre plus both end boundaries: n wedges need n + 2 vertices, and the draw call below
    // counts the n triangles.
    fan.reserve(static_cast<std::size_t>(last - first) + 2);
    fan.push_back({x, y, 0.0f, 1.0f, centre, 0, 0.0f, 0.0f});
    for (std::int32_t k = first; k <= last; ++k) {
        // Boundary 0 is turned back a quarter so that it points up; y grows downwards, so rising
        // angles run clockwise. With 20 segments, boundary 5 lies at 3 o'clock.
        const float a = static_cast<float>(k) / static_cast<float>(segments) * FullTurn - QuarterTurn;
        fan.push_back({static_cast<float>(x + radius * std::cos(a)), static_cast<float>(y + radius * std::sin(a)), 0.0f,
                       1.0f, rim, 0, 0.0f, 0.0f});
    }
    device.drawPrimitiveUP(PrimitiveType::TriangleFan, last - first, fan.data());
}

}  // namespace

std::int32_t filledWedges(std::int32_t current, std::int32_t maximum, std::int32_t segments) {
    if (maximum == 0) return -1;
    // Dividing as doubles keeps the fraction: 37 of 100 over 20 segments is 7.4, so 7 wedges,
    // while 1 of 100 is 0.2 and fills none.
    const std::int32_t wedges =
        nearestInt(static_cast<double>(current) / static_cast<double>(maximum) * static_cast<double>(segments));
    return wedges < 0 ? 0 : (wedges > segments ? segments : wedges);
}

void drawDial(Graphics& g, std::int32_t filled, std::int32_t x, std::int32_t y, std::int32_t radius,
              std::int32_t segments, const DialColours& colours) {
    if (segments < 1) return;
    filled = filled < 0 ? 0 : (filled > segments ? segments : filled);
    GraphicsDevice& device = *g.device;
    device.setTexture(0, TextureRef{});
    const auto cx = static_cast<float>(x), cy = static_cast<float>(y), r = static_cast<float>(radius);
    // With 20 segments and 5 filled the boundary is 15: empty from 12 round to 9 o'clock, filled
    // from there back to 12.
    const std::int32_t boundary = segments - filled;
    if (filled < segments) {
        drawFan(device, cx, cy, r, segments, 0, boundary, colours.emptyCentreColour, colours.emptyRimColour);
    }
    if (filled > 0) {
        drawFan(device, cx, cy, r, segments, boundary, segments, colours.filledCentreColour, colours.filledRimColour);
    }
}

void drawCharacterDial(FrameContext& frame, std::int32_t map, std::int32_t index, std::int32_t x, std::int32_t y,
                       std::int32_t radius, std::int32_t segments, const DialColours& colours) {
    const auto& characters = frame.state.maps[map].characters;
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) return;
    const Character& c = characters[static_cast<std::size_t>(index)];
    if (c.stats.empty()) return;
    const std::int32_t filled = filledWedges(c.stats[HitPoints].current, c.stats[HitPoints].maximum, segments);
    // The -1 has to be caught here, since drawDial would raise it to 0 and draw a wholly empty
    // disc.
    if (filled >= 0) drawDial(frame.graphics, filled, x, y, radius, segments, colours);
}

void drawVehicleDial(FrameContext& frame, std::int32_t map, std::int32_t index, std::int32_t x, std::int32_t y,
                     std::int32_t radius, std::int32_t segments, const DialColours& colours) {
    const auto& vehicles = frame.state.maps[map].vehicles;
    if (index < 0 || static_cast<std::size_t>(index) >= vehicles.size()) return;
    const Vehicle& v = vehicles[static_cast<std::size_t>(index)];
    const std::int32_t filled = filledWedges(v.hp, v.maxHp, segments);
    if (filled >= 0) drawDial(frame.graphics, filled, x, y, radius, segments, colours);
}

}  // namespace yeb
