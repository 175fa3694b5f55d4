// What a script's records cost every later frame once they stand still, as a runaway loop leaves them: the map's
// frame (the world's stages that walk these lists, then the drawing of the 1,280 x 960 screen, read back) with
// 100,000 idle records of one kind, against the same frame with the list emptied, alternately, in the process's
// processor time:
// - loot lying on the map off the screen (map items as a death drops them);
// - effects holding their last picture off the screen (the projectiles' list);
// - message-log lines (the log's newest lines fill the screen's height; all are aged each frame).
// And the loot records on the screen that a run stopped by its budget leaves behind (as many as it is charged
// DrawnRecordUnits for), against the frame without them: piled where a character fell again and again, and spread
// over the screen on a grid.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <utility>

#include "bench/quiet_world.h"
#include "bench/render/frame_scene.h"
#include "game/message_log.h"
#include "script/run_budget.h"
#include "world/update/projectiles_and_effects.h"
#include "world/update/weather_items_spawns.h"

namespace yeb::bench {
namespace {

constexpr std::int32_t IdleRecords = 100'000;
constexpr auto RecordsLeftInView = static_cast<std::int32_t>(DefaultRunBudget / DrawnRecordUnits);
constexpr std::int32_t FrameMs = 16;
constexpr std::int32_t OffScreen = 4 * Width;  // the records lie beyond the screen's right edge, on a grid of 8 px

enum class Kind { Loot, HeldEffects, LogLines };

struct IdleScene : FrameScene {
    IdleScene() {
        view.frameElapsedMs = FrameMs;
        data.textures.largeItemTextures.push_back(graphics.device->createTexture(patterned(0xFFC08040u)));
        effectLook = addLook(0xFFF0C060u, 64, 64);
    }

    static MapItem loot(std::int32_t x, std::int32_t y) {
        MapItem item;
        item.x = x;
        item.y = y;
        item.items[0].itemType = 0;
        item.items[0].count = 1;
        item.items[1].itemType = -1;
        item.rect = makeRect(x - 32, y - 16, x + 32, y + 16);
        item.passable = 1;
        item.look = -1;
        item.color = -1;
        item.face = 1;
        item.dropped = 1;
        return item;
    }

    Projectile heldEffect(std::int32_t x, std::int32_t y) const {
        Projectile effect;
        effect.look = effectLook;
        effect.explosionLook = -1;
        effect.kind = EffectProjectileKind;
        effect.weapon = -1;
        effect.passMode = PassesThroughAll;
        effect.shooter = -1;
        effect.turret = -1;
        effect.lastZone = -1;
        effect.range = 1.0f;
        effect.holdLastFrame = 1;
        effect.x = static_cast<float>(x);
        effect.y = static_cast<float>(y);
        effect.scaleX = effect.scaleY = effect.scaleZ = 1.0f;
        return effect;
    }

    void fill(Kind kind) {
        Map& map = state.maps[0];
        plainLog = state.messageLog;
        for (std::int32_t i = 0; i < IdleRecords; ++i) {
            const std::int32_t x = OffScreen + (i % 500) * 8;
            const std::int32_t y = (i / 500) * 8;
            if (kind == Kind::Loot) map.mapItems.push_back(loot(x, y));
            if (kind == Kind::HeldEffects) map.projectiles.push_back(heldEffect(x, y));
            if (kind == Kind::LogLines) {
                postMessage(state.messageLog, data, view, u"You picked up a bundle of forty arrows.");
            }
        }
    }

    std::size_t records() const {
        const Map& map = state.maps[0];
        return map.mapItems.size() + map.projectiles.size() + state.messageLog.lines.size();
    }

    // The stages that walk the lists, then the screen. The log is aged by no time, so that its lines stay for
    // every iteration: the walk over them is the same.
    void frameOfTheMap() {
        updateMapItems(world, 0, FrameMs);
        updateMapProjectiles(world, 0, FrameMs);
        ageMessageLog(state.messageLog, 0);
        benchmark::DoNotOptimize(drawMap());
    }

    // The frame with the lists the records fill as they were before: the map's items and projectiles empty, the
    // log's own twelve lines.
    void plainFrame() {
        Map& map = state.maps[0];
        std::vector<MapItem> items;
        std::vector<Projectile> projectiles;
        MessageLog log = plainLog;
        std::swap(items, map.mapItems);
        std::swap(projectiles, map.projectiles);
        std::swap(log, state.messageLog);
        frameOfTheMap();
        std::swap(items, map.mapItems);
        std::swap(projectiles, map.projectiles);
        std::swap(log, state.messageLog);
    }

    std::int32_t effectLook = -1;
    MessageLog plainLog;
    QuietWorld services;
    WorldContext world{data, state, math, services, view, noWindows()};
};

// The processor time of the whole process, llvmpipe's threads included: other programs on the machine stretch
// the wall clock, not this.
double processMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Also the OpenGL draw calls of each side's frame: what the records add to them.
void timeAgainstPlain(benchmark::State& state, IdleScene& scene) {
    const GraphicsDevice& device = *scene.graphics.device;
    double idle = 0.0, plain = 0.0;
    std::uint64_t idleCalls = 0, plainCalls = 0;
    for (auto _ : state) {
        const std::uint64_t c0 = device.drawCalls();
        const double t0 = processMs();
        scene.frameOfTheMap();
        const double t1 = processMs();
        const std::uint64_t c1 = device.drawCalls();
        scene.plainFrame();
        const double t2 = processMs();
        idle += t1 - t0;
        plain += t2 - t1;
        idleCalls += c1 - c0;
        plainCalls += device.drawCalls() - c1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["idle_ms"] = idle / n;
    state.counters["plain_ms"] = plain / n;
    state.counters["ratio"] = idle / plain;
    state.counters["idle_calls"] = static_cast<double>(idleCalls) / n;
    state.counters["plain_calls"] = static_cast<double>(plainCalls) / n;
}

void BM_FrameWithIdleRecords(benchmark::State& state) {
    IdleScene scene;
    const std::size_t before = scene.records();
    scene.fill(static_cast<Kind>(state.range(0)));
    // The records must stay as they were left: none retired.
    scene.frameOfTheMap();
    if (scene.records() - before != static_cast<std::size_t>(IdleRecords)) std::abort();
    timeAgainstPlain(state, scene);
}
BENCHMARK(BM_FrameWithIdleRecords)
    ->ArgName("kind")
    ->Arg(static_cast<int>(Kind::Loot))
    ->Arg(static_cast<int>(Kind::HeldEffects))
    ->Arg(static_cast<int>(Kind::LogLines))
    ->MinWarmUpTime(1.0)
    ->Unit(benchmark::kMillisecond);

enum class Spread { Piled, OverTheScreen };

// Loot on the screen: each record's picture is drawn every frame, the one cost a record that stands still has.
void BM_FrameWithLootInView(benchmark::State& state) {
    IdleScene scene;
    scene.plainLog = scene.state.messageLog;
    const bool piled = static_cast<Spread>(state.range(0)) == Spread::Piled;
    constexpr std::int32_t Across = 64, Step = Width / Across;
    for (std::int32_t i = 0; i < RecordsLeftInView; ++i) {
        scene.state.maps[0].mapItems.push_back(
            piled ? IdleScene::loot(640, 480)
                  : IdleScene::loot(Step / 2 + (i % Across) * Step, 24 + (i / Across) * 24));
    }
    timeAgainstPlain(state, scene);
    state.counters["us_a_record"] =
        (state.counters["idle_ms"] - state.counters["plain_ms"]) * 1000.0 / static_cast<double>(RecordsLeftInView);
}
BENCHMARK(BM_FrameWithLootInView)
    ->ArgName("spread")
    ->Arg(static_cast<int>(Spread::Piled))
    ->Arg(static_cast<int>(Spread::OverTheScreen))
    ->MinWarmUpTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb::bench
