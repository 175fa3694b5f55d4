/*
 * Draws one frame from the game state. It clears the buffers, finds the cell under the camera,
 * picks the maps to draw and runs each through the list of steps, leaving out those that do not
 * suit the map. The hud, the message log and the interface windows follow once the maps are done,
 * and the frame is presented if the device is still usable. Maps are passed around as indices,
 * with -1 for none.
 */
#include "render/frame/render_frame.h"

#include "base/stored_flag.h"
#include "render/frame/camera.h"
#include "render/frame/fade.h"
#include "render/frame/object_steps.h"
#include "render/map/ground_layer.h"
#include "render/map/tile_layers.h"
#include "render/objects/weather.h"
#include "render/text/message_log_view.h"

namespace yeb {

namespace {

constexpr std::int32_t LocalPlayer = 0;
constexpr std::u16string_view HudName = u"hud";

// The places count from 0, and the constants below name shadows as 4, fields as 6 and overlays as
// 16. Moving or inserting a layer means changing them too, or drawMap will leave out the wrong
// step.
const MapSteps Standard{setMapCamera,
                        drawGround,
                        drawGroundEdges,
                        drawDeadCharacters,
                        drawShadows,
                        drawDynamicObjects,
                        drawFields,
                        drawProjectiles,
                        drawTileLayers,
                        drawMapItems,
                        drawCharacters,
                        drawDoors,
                        drawSceneryAndWallBlocks,
                        drawVehicles,
                        drawTurrets,
                        drawWeather,
                        drawOverlays,
                        drawFade};

// Steps that belong only to some maps.
constexpr std::size_t ShadowStep = 4, FieldStep = 6, OverlayStep = 16;

bool isShownInterface(const Map& map) {
    return map.isInterface != 0 && map.shown != 0;
}

std::int32_t localPlayerMap(const GameState& state) {
    return state.players.size() > LocalPlayer ? state.players[LocalPlayer].mapIndex : -1;
}

// The first map named exactly "hud" that is an interface map; -1 when none.
std::int32_t findHud(const Maps& maps) {
    for (std::int32_t m = 0; m <= maps.upper(); ++m) {
        if (maps[m].name == HudName && maps[m].isInterface == StoredTrue) return m;
    }
    return -1;
}

// Shows the hud on the local player's map while it is wanted, loading it once; hides it elsewhere.
void switchHud(FrameContext& frame, std::int32_t active) {
    GameState& state = frame.state;
    Maps& maps = state.maps;
    const std::int32_t hud = findHud(maps);
    if (state.hudWanted == 1 && active == localPlayerMap(state)) {
        if (hud >= 0) {
            maps[hud].shown = 1;
            return;
        }
        // Success is judged by the number of maps, not by the call returning. If no slot was added
        // the wish is dropped, so a missing hud is not looked for again in every frame.
        const std::int32_t upperBefore = maps.upper();
        try {
            frame.services.loadInterfaceMap(HudName);
        } catch (...) {
            // A game without a hud, or one refused for its version, plays on without it.
        }
        if (maps.upper() == upperBefore) state.hudWanted = 0;
    } else if (hud >= 0) {
        maps[hud].shown = 0;
    }
}

}  // namespace

const MapSteps& standardMapSteps() {
    return Standard;
}

std::uint32_t frameClearFlags(std::uint32_t depthFormat) {
    // Direct3D refuses a clear that names a stencil buffer the depth format does not have.
    const bool stencil = depthFormat == fmt::D24S8 || depthFormat == fmt::D24X4S4 || depthFormat == fmt::D15S1;
    return stencil ? ClearTarget | ClearZBuffer | ClearStencil : ClearTarget | ClearZBuffer;
}

std::int32_t activeMap(const GameState& state) {
    return state.cameraFollowMap >= 0 ? state.cameraFollowMap : localPlayerMap(state);
}

std::vector<std::int32_t> mapsToDraw(const GameState& state) {
    const Maps& maps = state.maps;
    const std::int32_t active = activeMap(state);
    std::vector<std::int32_t> order;
    if (active >= 0 && active <= maps.upper()) order.push_back(active);
    for (std::int32_t m = 0; m <= maps.upper(); ++m) {
        // The active map is already in the list, so it is passed over here. With map 2 active and
        // interface maps 1, 2 and 4 shown, the order is 2, 1, 4.
        if (m != active && isShownInterface(maps[m])) order.push_back(m);
    }
    return order;
}

void drawMap(FrameContext& frame, const MapSteps& steps, std::int32_t map) {
    const Map& m = frame.state.maps[map];
    const bool interfaceMap = m.isInterface != 0;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        if (step == ShadowStep && (interfaceMap || !frame.data.display.showShadows)) continue;
        if (step == FieldStep && !interfaceMap) continue;
        if (step == OverlayStep && map != localPlayerMap(frame.state)) continue;
        steps[step](frame, map);
    }
}

void renderFrame(FrameContext& frame) {
    renderFrame(frame, standardMapSteps());
}

void renderFrame(FrameContext& frame, const MapSteps& steps) {
    GraphicsDevice& device = frame.device();
    // Opaque black, and depth 1, the farthest value, so that the first thing drawn at a pixel
    // passes the depth test.
    device.clear(frameClearFlags(frame.graphics.presentParams.autoDepthStencilFormat), 0xFF000000u, 1.0f, 0);
    const std::int32_t active = activeMap(frame.state);
    // Division truncates toward zero: with cells of 32, an offset of 40 gives cell 1 and one of
    // -20 gives cell 0.
    frame.cameraTileX = frame.view.cameraOffsetX / CellSize;
    frame.cameraTileY = frame.view.cameraOffsetY / CellSize;
    const SceneScope scene(device);
    for (std::int32_t map : mapsToDraw(frame.state)) drawMap(frame, steps, map);

    // The last map may have left the world format in force, and what follows is drawn in screen
    // pixels.
    frame.graphics.vertexFormat = ScreenVertexFormat;
    device.setVertexShader(ScreenVertexFormat);
    // Loading the hud can add a map, so this waits until the loop over the maps has ended; a
    // change to its shown flag counts from the next frame.
    switchHud(frame, active);
    drawMessageLog(frame.graphics, frame.state.messageLog, frame.data.fonts, frame.data.glyphTables,
                   frame.view.screenHeight);
    frame.services.drawInterfaceWindows();
    // A lost device gives a nonzero result, and the frame is then not presented. The scene has to
    // be closed before presenting.
    if (device.testCooperativeLevel() == 0) {
        device.endScene();
        device.present();
    }
}

}  // namespace yeb
