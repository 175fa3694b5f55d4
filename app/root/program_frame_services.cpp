/*
 * Lets the frame drawing reach the map loader, the interface and the sway's random stream without
 * knowing them. The two interface calls each build a short-lived painter over the same graphics
 * and game data, so no painter state passes from one to the other.
 */
#include "app/root/program_frame_services.h"

#include "interface/device_painter.h"
#include "interface/portrait.h"
#include "interface/window_drawing.h"

namespace yeb {

void ProgramFrameServices::loadInterfaceMap(std::u16string_view name) {
    // The final true marks the map as an interface map for the loader.
    loadMapByName(parts_.mapLoader, name, true);
}

void ProgramFrameServices::drawInterfaceWindows() {
    DevicePainter painter(parts_.graphics, parts_.data);
    yeb::drawInterfaceWindows(parts_.interface, painter);
}

float ProgramFrameServices::drawSway() {
    return parts_.swayRandom.draw();
}

void ProgramFrameServices::drawCharacterPortrait(std::int32_t map, std::int32_t character, std::int32_t x,
                                                 std::int32_t y, std::int32_t width, std::int32_t height,
                                                 std::int32_t colour) {
    DevicePainter painter(parts_.graphics, parts_.data);
    yeb::drawCharacterPortrait(parts_.interface, painter, map, character, x, y, width, height, colour);
}

}  // namespace yeb
