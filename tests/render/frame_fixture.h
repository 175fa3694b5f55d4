#pragma once
// A headless game screen with everything a frame draws from: the device with the standing states, the type
// tables, the game state with one local player, the view and the math library. Maps are built in memory.
#include <gtest/gtest.h>

#include <cmath>

#include "render/device/standing_states.h"
#include "render/device/texture_loading.h"
#include "render/frame/camera.h"
#include "render/frame/frame_context.h"
#include "support/recording_frame.h"
#include "support/screenshot.h"

namespace yeb::test {

class FrameFixture : public ::testing::Test {
  protected:
    // depthFormat: the screen's depth buffer, 75 with 8 stencil bits, 80 depth alone.
    explicit FrameFixture(int width = 128, int height = 96, DetailSettings detail = DetailSettings{},
                          std::uint32_t depthFormat = 75)
        : screen(width, height, depthFormat) {
        graphics.device = screen.takeDevice();
        graphics.presentParams.autoDepthStencilFormat = depthFormat;
        prepareScreenVertices(graphics);
        setStandingRenderStates(graphics, detail);
        view.screenWidth = width;
        view.screenHeight = height;
        view.viewCellsX = (width + 31) / 32;
        view.viewCellsY = (height + 31) / 32;
        view.screenRect = makeRect(0, 0, width, height);
        state.players.emplace_back().mapIndex = 0;
        data.tilesets[0].resize(4);
        data.tilesets[1].resize(4);
        data.tilesets[2].resize(4);
    }
    GraphicsDevice& device() { return *graphics.device; }
    TextureRef texture(const Image& image) {
        return loadTextureFromBytes(device(), bmpBytes(image), 0, 0, 0x00FF00FFu, 0);
    }
    // A world map of the given cells, every corner lit white, every layer's slot s naming tile set s - 1.
    Map& addWorldMap(std::int32_t columns, std::int32_t rows) {
        Map& m = state.maps.append();
        m.gridWidth = columns - 1;
        m.gridHeight = rows - 1;
        m.collisionGrid.resize(columns - 1, rows - 1);
        for (TileLayer& layer : m.layers) {
            layer.slotCount = 4;
            layer.tilesetIndices = {0, 1, 2, 3};
            layer.slotGrid.resize(columns - 1, rows - 1);
            layer.tileGrid.resize(columns - 1, rows - 1);
        }
        m.lightGrid.resize(columns, rows);
        for (auto& c : m.lightGrid.cells) c = -1;
        return m;
    }
    // Sets the camera of map and the cell it starts in, as a frame does before the layers.
    void cameraOn(std::int32_t map, std::int32_t offsetX = 0, std::int32_t offsetY = 0) {
        view.cameraOffsetX = offsetX;
        view.cameraOffsetY = offsetY;
        frame.cameraTileX = offsetX / 32;
        frame.cameraTileY = offsetY / 32;
        device().clear(ClearTarget | ClearZBuffer | ClearStencil, colours::Black, 1.0f, 0);
        setMapCamera(frame, map);
    }
    Image shot() { return device().readBackBuffer(); }

    HeadlessScreen screen;
    Graphics graphics;
    GameData data;
    GameState state;
    View view;
    MathLibrary math{MathLibrary::besideProgram()};
    RecordingFrame frameServices;
    FrameContext frame{graphics, data, state, view, math, frameServices};
};

}  // namespace yeb::test
