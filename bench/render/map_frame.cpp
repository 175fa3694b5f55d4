// One frame of the plain map: the ground, the tile layers and the message log. Reports the OpenGL draw calls
// against the quads the layers submit, and the frame time against the frame's own recorded triangles handed
// over as one vertex array with one texture in one draw call.
#include "bench/run_length.h"
#include "frame_scene.h"

namespace yeb::bench {
namespace {

struct MapScene : FrameScene {
    MapScene() { countQuads(); }
};

FrameScene& scene() {
    static MapScene instance;
    return instance;
}

void BM_MapFrame(benchmark::State& state) {
    timeFrames(state, scene());
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond)->MinTime(minTime(3.0));

}  // namespace
}  // namespace yeb::bench
