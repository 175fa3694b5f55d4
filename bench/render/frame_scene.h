#pragma once
// The map every frame benchmark draws on: one 1280 x 960 frame of a 40 x 30-cell map, the ground of four tile
// sets with edge sheets, walls, blocks and roofs on a third of the cells of layers 1 and 2, and twelve
// message-log lines; and, as the baseline, the triangles of that very frame, recorded once, handed over as one
// vertex array with one texture in one draw call. The benchmarks add what they measure to the map before counting its
// quads.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <glm/vec4.hpp>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/quaternion.h"
#include "bench/offscreen_graphics.h"
#include "bench/proof_of_work.h"
#include "platform/vertex_batch.h"
#include "render/device/graphics.h"
#include "render/device/standing_states.h"
#include "render/frame/camera.h"
#include "render/frame/render_frame.h"
#include "render/map/tile_masks.h"
#include "render/text/message_log_view.h"

namespace yeb::bench {

inline constexpr int Width = 1280, Height = 960, Columns = 40, Rows = 30;

inline Image solid(std::uint32_t colour) {
    return Image(256, 256, colour);
}

// A sheet whose tiles and edge pieces differ, with keyed holes as real sheets have.
inline Image patterned(std::uint32_t colour) {
    Image image(256, 256, colour);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if ((x / 4 + y / 4) % 5 == 0) image.at(x, y) = 0;
    return image;
}

// The drawing's services for a timed frame: no hud to load, no windows or portraits to draw, the canopy upright.
class QuietFrame final : public FrameServices {
  public:
    void loadInterfaceMap(std::u16string_view) override {}
    void drawInterfaceWindows() override {}
    float drawSway() override { return 0.5f; }
    void drawCharacterPortrait(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t) override {}
};

struct FrameScene {
    FrameScene() {
        window = openOffscreenGraphics(graphics, Width, Height);
        GraphicsDevice& d = *graphics.device;

        std::mt19937 random(99);
        const std::uint32_t colours[] = {0xFF30A040u, 0xFF3050C0u, 0xFFB09060u, 0xFF808080u};
        for (int kind = 0; kind < 3; ++kind) {
            data.tilesets[static_cast<std::size_t>(kind)].resize(4);
            for (int t = 0; t < 4; ++t) {
                Tileset& set = data.tilesets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(t)];
                set.texture = d.createTexture(kind == 0 ? solid(colours[t]) : patterned(colours[t]));
                for (std::size_t tile = 0; tile < set.tiles.size(); ++tile) {
                    TileEntry& entry = set.tiles[tile];
                    if (kind == 0) set.pictureFor(tile).texture = d.createTexture(patterned(colours[(t + 1) % 4]));
                    entry.shape = static_cast<std::uint8_t>(std::array{0, 1, 3, 4}[random() % 4]);
                    entry.collision = static_cast<std::uint8_t>(random() % 3);
                    entry.wallHeight = static_cast<std::uint8_t>(random() % 100);
                }
            }
        }
        Map& map = state.maps.append();
        map.gridWidth = Columns - 1;
        map.gridHeight = Rows - 1;
        map.collisionGrid.resize(Columns - 1, Rows - 1);
        map.lightGrid.resize(Columns, Rows);
        for (std::size_t i = 0; i < map.lightGrid.cells.size(); ++i)
            map.lightGrid.cells[i] = static_cast<std::int32_t>(0xFF000000u | (random() & 0xFFFFFFu));
        for (std::size_t k = 0; k < 3; ++k) {
            TileLayer& layer = map.layers[k];
            layer.slotCount = 4;
            layer.tilesetIndices = {0, 1, 2, 3};
            layer.slotGrid.resize(Columns - 1, Rows - 1);
            layer.tileGrid.resize(Columns - 1, Rows - 1);
            for (int y = 0; y < Rows; ++y)
                for (int x = 0; x < Columns; ++x) {
                    std::uint8_t slot = 0;
                    if (k == 0)
                        slot = static_cast<std::uint8_t>(1 + (x / 7 + y / 5) % 4);  // patches of ground
                    else if (random() % 6 == 0)
                        slot = static_cast<std::uint8_t>(1 + random() % 4);  // a third in all
                    layer.slotGrid.at(x, y) = slot;
                    layer.tileGrid.at(x, y) = static_cast<std::uint8_t>(random() % 64);
                }
        }
        buildTileMasks(state.maps, 0, data.tilesets[0]);
        state.players.emplace_back().mapIndex = 0;
        state.lastTickCount = 123456;

        GlyphTable font;
        font.texture = d.createTexture(solid(0xFFFFFFFFu));
        for (int g = 0; g < GlyphCount; ++g) {
            font.glyphU[static_cast<std::size_t>(g)] = static_cast<float>(g % 16) / 16.0f;
            font.glyphV[static_cast<std::size_t>(g)] = static_cast<float>(g / 16) / 16.0f;
            font.glyphWidth[static_cast<std::size_t>(g)] = 8.0f / 256.0f;
            font.glyphHeight[static_cast<std::size_t>(g)] = 16.0f / 256.0f;
        }
        data.glyphTables.push_back(font);
        data.fonts.emplace_back().lineHeight = 16;
        view.screenWidth = Width;
        view.screenHeight = Height;
        for (int line = 0; line < 12; ++line)
            postMessage(state.messageLog, data, view, u"You picked up a bundle of forty arrows.");
        view.viewCellsX = Columns;
        view.viewCellsY = Rows;
        view.screenRect = makeRect(0, 0, Width, Height);
    }

    // A look of one frame: a single sheet cell of the given size, centred on its position.
    std::int32_t addLook(std::uint32_t colour, int width, int height) {
        DynamicObjectType& look = data.dynamicObjectTypes.emplace_back();
        DynamicObjectFrame& sheet = look.frames.emplace_back();
        sheet.texture = graphics.device->createTexture(patterned(colour));
        sheet.width = width;
        sheet.height = height;
        sheet.columns = sheet.rows = sheet.cells = 1;
        AnimationStep step;
        step.colour = -1;
        step.scale = 1.0f;
        step.orientation = identityQuaternion();
        look.expandedFrames.addKeyframe({step});
        look.boundsLeft = static_cast<float>(-width / 2);
        look.boundsTop = static_cast<float>(-height / 2);
        look.boundsRight = static_cast<float>(width / 2);
        look.boundsBottom = static_cast<float>(height / 2);
        return static_cast<std::int32_t>(data.dynamicObjectTypes.size() - 1);
    }

    // The baseline: the frame's own triangles, recorded as the layers hand them over and carried through the
    // transforms in force into screen positions, so that one draw call with one texture covers what the frame
    // covers. Called once the map holds everything the benchmark draws.
    void countQuads() {
        GraphicsDevice& d = *graphics.device;
        const std::uint64_t before = d.primitiveCalls();
        Recorder recorder{*this};
        d.observeDraws(recorder);
        drawMap();
        d.observeDraws(noDrawObserver());
        quadsPerFrame = d.primitiveCalls() - before;
    }

    // Each draw's triangles in the layout in force, handed to record.
    struct Recorder final : DrawObserver {
        explicit Recorder(FrameScene& scene) : scene(scene) {}
        void drawn(const DeviceState& states, PrimitiveType type, int primitiveCount, const void* vertices,
                   std::size_t stride) override {
            triangles.clear();
            appendTriangles(triangles, type, primitiveCount, vertices, stride);
            scene.record(states, triangles.data(), primitiveCount * 3);
        }
        FrameScene& scene;
        std::vector<std::byte> triangles;
    };

    void record(const DeviceState& states, const std::byte* triangles, int vertexCount) {
        for (int i = 0; i < vertexCount; ++i) {
            if (states.vertexFormat == ScreenVertexFormat) {
                ScreenVertex v;
                std::memcpy(&v, triangles + static_cast<std::size_t>(i) * sizeof v, sizeof v);
                list.push_back(v);
                continue;
            }
            WorldVertex w;
            std::memcpy(&w, triangles + static_cast<std::size_t>(i) * sizeof w, sizeof w);
            const glm::vec4 clip = states.projection * states.view * states.world * glm::vec4(w.x, w.y, w.z, 1.0f);
            const float rhw = 1.0f / clip.w;
            const auto width = static_cast<float>(states.viewportWidth);
            const auto height = static_cast<float>(states.viewportHeight);
            list.push_back({(clip.x * rhw + 1.0f) * 0.5f * width - 0.5f, (1.0f - clip.y * rhw) * 0.5f * height - 0.5f,
                            clip.z * rhw, rhw, w.diffuse, w.specular, w.tu, w.tv});
        }
    }

    // One frame of the map, read back so the rasteriser has finished.
    Image drawMap() {
        GraphicsDevice& d = *graphics.device;
        d.clear(ClearTarget | ClearZBuffer | ClearStencil, 0xFF000000u, 1.0f, 0);
        frame.cameraTileX = frame.cameraTileY = 0;
        {
            SceneScope scene(d);
            for (const std::int32_t map : mapsToDraw(state)) yeb::drawMap(frame, standardMapSteps(), map);
            drawMessageLog(graphics, state.messageLog, data.fonts, data.glyphTables, Height);
            d.endScene();
        }
        return d.readBackBuffer();
    }

    Image drawAsOneArray() {
        GraphicsDevice& d = *graphics.device;
        d.clear(ClearTarget | ClearZBuffer | ClearStencil, 0xFF000000u, 1.0f, 0);
        {
            SceneScope scene(d);
            d.setVertexShader(ScreenVertexFormat);
            d.setTexture(0, data.tilesets[0][0].texture);
            d.drawPrimitiveUP(PrimitiveType::TriangleList, static_cast<int>(list.size() / 3), list.data());
            d.endScene();
        }
        return d.readBackBuffer();
    }

    std::unique_ptr<Window> window;
    Graphics graphics;
    GameData data;
    GameState state;
    View view;
    MathLibrary math{MathLibrary::besideProgram()};
    QuietFrame quietFrame;
    FrameContext frame{graphics, data, state, view, math, quietFrame};
    std::uint64_t quadsPerFrame = 0;
    std::vector<ScreenVertex> list;
};

// Times the frame against the baseline in turn, and counts the draw calls against the quads submitted; the
// quads and the draw calls prove the frame drew, with the scene's own proofs.
inline void timeFrames(benchmark::State& state, FrameScene& s, Proofs proofs = {}) {
    GraphicsDevice& d = *s.graphics.device;
    using Clock = std::chrono::steady_clock;
    Clock::duration layers{}, oneDraw{};
    std::uint64_t calls = 0, quads = 0;
    for (auto _ : state) {
        const std::uint64_t calls0 = d.drawCalls(), quads0 = d.primitiveCalls();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(s.drawMap());
        const auto t1 = Clock::now();
        calls += d.drawCalls() - calls0;
        quads += d.primitiveCalls() - quads0;
        benchmark::DoNotOptimize(s.drawAsOneArray());
        const auto t2 = Clock::now();
        layers += t1 - t0;
        oneDraw += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double layersMs = std::chrono::duration<double, std::milli>(layers).count() / n;
    const double oneDrawMs = std::chrono::duration<double, std::milli>(oneDraw).count() / n;
    proofs.emplace_back("quads", static_cast<double>(quads) / n);
    proofs.emplace_back("draw_calls", static_cast<double>(calls) / n);
    proveWork(state, proofs);
    state.counters["quads_per_call"] = static_cast<double>(quads) / static_cast<double>(calls);
    state.counters["layers_ms"] = layersMs;
    state.counters["one_draw_ms"] = oneDrawMs;
    state.counters["ratio"] = layersMs / oneDrawMs;
}

}  // namespace yeb::bench
