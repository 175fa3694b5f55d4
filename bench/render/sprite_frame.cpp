// One frame of 10,000 colour-keyed 32 x 32 sprites at 800 x 600: through the quad primitives, one call per
// sprite, against the same quads handed over as one vertex array in one draw call.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <random>

#include "bench/offscreen_graphics.h"
#include "bench/paired_timing.h"
#include "bench/run_length.h"
#include "render/device/graphics.h"
#include "render/primitives/quads.h"

namespace yeb {
namespace {

constexpr int Width = 800, Height = 600, Sprites = 10000, SpriteSize = 32;

struct Scene {
    Scene() {
        window = openOffscreenGraphics(graphics, Width, Height);
        GraphicsDevice& d = *graphics.device;

        // A ring on a magenta field, keyed to transparent as the texture loaders do.
        Image sprite(SpriteSize, SpriteSize);
        for (int y = 0; y < SpriteSize; ++y)
            for (int x = 0; x < SpriteSize; ++x) {
                const int dx = 2 * x - SpriteSize + 1, dy = 2 * y - SpriteSize + 1, r = dx * dx + dy * dy;
                sprite.at(x, y) =
                    r < 900 && r > 300 ? 0xFF000000u | static_cast<std::uint32_t>(x * 8 << 16 | y * 8) : 0;
            }
        texture = d.createTexture(sprite);
        // The same picture as a second texture: sprites taking turns with the two are a texture change per
        // draw, while the one-array baseline still draws the very same frame.
        otherTexture = d.createTexture(sprite);

        std::mt19937 random(1234);
        std::uniform_real_distribution<float> across(-16.0f, Width - 16.0f), down(-16.0f, Height - 16.0f);
        for (int i = 0; i < Sprites; ++i) positions.push_back({across(random), down(random)});

        // The baseline's vertices: the very corners the primitive gives, as a triangle list.
        for (const auto& [x, y] : positions) {
            drawSprite(graphics, texture, x, y, SpriteSize, SpriteSize, 0, 0, 1, 1, 0xFFFFFFFFu, 0);
            const ScreenVertices& v = graphics.screenVertices;
            for (int index : {0, 1, 2, 1, 3, 2}) list.push_back(v[static_cast<size_t>(index)]);
        }
        d.clear(ClearTarget, 0, 1.0f, 0);
        d.readBackBuffer();
    }

    std::unique_ptr<Window> window;
    Graphics graphics;
    TextureRef texture;
    TextureRef otherTexture;
    std::vector<std::pair<float, float>> positions;
    std::vector<ScreenVertex> list;
};

Scene& scene() {
    static Scene instance;
    return instance;
}

// With two textures, every other sprite takes the second one.
Image drawThroughPrimitives(Scene& s, int textures) {
    GraphicsDevice& d = *s.graphics.device;
    d.clear(ClearTarget | ClearZBuffer, 0xFF203040u, 1.0f, 0);
    SceneScope frame(d);
    for (size_t i = 0; i < s.positions.size(); ++i) {
        const auto& [x, y] = s.positions[i];
        const TextureRef& texture = textures == 2 && i % 2 == 1 ? s.otherTexture : s.texture;
        drawSprite(s.graphics, texture, x, y, SpriteSize, SpriteSize, 0, 0, 1, 1, 0xFFFFFFFFu, 0);
    }
    return d.readBackBuffer();  // waits for the rasteriser
}

Image drawAsOneArray(Scene& s) {
    GraphicsDevice& d = *s.graphics.device;
    d.clear(ClearTarget | ClearZBuffer, 0xFF203040u, 1.0f, 0);
    SceneScope frame(d);
    d.setTexture(0, s.texture);
    d.drawPrimitiveUP(PrimitiveType::TriangleList, Sprites * 2, s.list.data());
    return d.readBackBuffer();
}

// Both frames in every iteration, alternating, so that a busy machine slows both alike; the counters give
// each frame's mean time and their ratio. The argument is the number of textures the sprites take turns with.
void BM_SpriteFrame(benchmark::State& state) {
    Scene& s = scene();
    const int textures = static_cast<int>(state.range(0));
    if (drawThroughPrimitives(s, textures).pixels != drawAsOneArray(s).pixels) {
        state.SkipWithError("the two ways drew different pictures");
        return;
    }
    bench::timeAgainstBaseline(
        state, "primitives", [&] { benchmark::DoNotOptimize(drawThroughPrimitives(s, textures)); }, "one_draw",
        [&] { benchmark::DoNotOptimize(drawAsOneArray(s)); });
}
BENCHMARK(BM_SpriteFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

}  // namespace
}  // namespace yeb
