#pragma once
// Health dials: a small disc cut into wedges over a hurt character or vehicle, the filled wedges the share of
// hit points left, each part shaded from a centre colour to a rim colour. Drawn in screen pixels with the
// screen vertex format in force; only the stage-0 texture changes (to none).
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

struct DialColours {
    std::uint32_t emptyCentreColour = 0;
    std::uint32_t emptyRimColour = 0;
    std::uint32_t filledCentreColour = 0;
    std::uint32_t filledRimColour = 0;
};

// A dial centred on (x, y): the empty wedges from 12 o'clock clockwise, then the filled ones back to 12.
// filled is held within 0 .. segments; fewer than one segment draws nothing.
void drawDial(Graphics& g, std::int32_t filled, std::int32_t x, std::int32_t y, std::int32_t radius,
              std::int32_t segments, const DialColours& colours);

// The wedges that current of maximum hit points fill, rounded to the nearest (halves to even) and held
// within 0 .. segments; -1 when maximum is 0 (no dial at all).
std::int32_t filledWedges(std::int32_t current, std::int32_t maximum, std::int32_t segments);

// A dial of the hit points of a character (its first statistic; none without one) or of a vehicle.
void drawCharacterDial(FrameContext& frame, std::int32_t map, std::int32_t index, std::int32_t x, std::int32_t y,
                       std::int32_t radius, std::int32_t segments, const DialColours& colours);
void drawVehicleDial(FrameContext& frame, std::int32_t map, std::int32_t index, std::int32_t x, std::int32_t y,
                     std::int32_t radius, std::int32_t segments, const DialColours& colours);

}  // namespace yeb
