// One frame of the world update through the frame head (player control, action targets and the seven map
// stages in their fixed order) on a walled battlefield of AI characters of two hostile teams (they scan,
// chase and follow without dying; half walk patrol routes), 50 shots bouncing between the walls, 20 vehicles
// driving circles and a player walking to and fro; 16-ms frames with a fixed seed; the mean of frames 100 to
// 700. Then ten times the characters on ten times the area, whose ratio to the first shows how the frame
// grows with the world (linear is 10), and ten times the characters on the first area. The density run holds
// the characters per cell of the first map from 200 to 6,400 characters: a world update that grows linearly
// keeps its time per character flat along it.
//
// Every run plays two battles, named by the benchmark's argument `armed`. Unarmed (armed:0), a chaser walks
// toward the player's character, wherever it stands: its path search runs as long as the map is wide, so a
// larger map holds a longer march, not only more of the same battle. Armed (armed:1), each character carries a
// gun that reaches nothing and chases the enemy its scan found within sight range: every chase starts within
// sight at every size, so the work per character means the same thing on every map. The gun never fires: its
// reach is a distance of 0, which two bodies never stand at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "app/root/program_world_stages.h"
#include "app/shell/world_update.h"
#include "bench/quiet_shell.h"
#include "bench/quiet_world.h"
#include "bench/run_length.h"
#include "game/item_type_file.h"
#include "world/character_steps.h"
#include "world/command_word.h"
#include "world/spatial_index.h"
#include "world/tile_grid.h"
#include "world/update/projectiles_and_effects.h"

namespace yeb {
namespace {

constexpr std::int32_t FrameMs = 16;
constexpr int WarmFrames = 100;
constexpr int TimedFrames = 600;

// YEB_WORLD_FRAMES=warm,timed shortens the run for a profiler, whose slowdown makes the full one take an hour
// at the largest density; a brief run plays a turn of frames of each world.
std::pair<int, int> frameCounts() {
    const char* text = std::getenv("YEB_WORLD_FRAMES");
    int warm = WarmFrames;
    int timed = TimedFrames;
    if (text != nullptr && std::sscanf(text, "%d,%d", &warm, &timed) == 2 && warm >= 0 && timed > 0) {
        return {warm, timed};
    }
    return bench::fullOrBrief(std::pair{WarmFrames, TimedFrames}, std::pair{1, 10});
}
constexpr int Shots = 50;
constexpr int Vehicles = 20;
constexpr float Unlimited = 2147483136.0f;

// What the characters hold; see the file's head.
enum class Arms { none, gunOutOfReach };

Arms armsOf(const benchmark::State& bench) {
    return bench.range(0) == 0 ? Arms::none : Arms::gunOutOfReach;
}

struct Battlefield : PlayerInput, QuietWorldParts {
    std::mt19937 rng{11};
    DisplayOptions display;
    QuietShell shell;
    ProgramWorldStages stages{world, view};
    int frameNumber = 0;
    WorldUpdate update{state, view, display, shell, stages, *this};

    Battlefield(int characters, std::int32_t lastCell, Arms arms) {
        worldServices.draw = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
        state.teams = {Team{u"blue", {Friendly, Hostile}}, Team{u"red", {Hostile, Friendly}}};
        Map& m = state.maps.append();
        m.gridWidth = m.gridHeight = lastCell;
        m.collisionGrid.resize(lastCell, lastCell);
        m.pathGrid.resize(lastCell, lastCell);
        m.cornerHeights.resize(lastCell + 1, lastCell + 1);
        // The border walls, as the map loader puts them round every map.
        const std::int32_t edge = lastCell * CellSize;
        for (const Rect& wall :
             {makeRect(-CellSize, -CellSize, 0, edge + CellSize), makeRect(-CellSize, -CellSize, edge + CellSize, 0),
              makeRect(edge, -CellSize, edge + CellSize, edge + CellSize),
              makeRect(-CellSize, edge, edge + CellSize, edge + CellSize)}) {
            BlockingRect& blocking = m.blockingRects.emplace_back();
            blocking.rect = wall;
            blocking.height = Unlimited;
        }
        CharacterPiece body;
        body.directions[3].frames[0].sliceHeight = 64;
        data.characterPieces[0].push_back(body);
        ItemType& gun = data.itemTypes.emplace_back();
        gun.kind = WeaponItem;
        gun.weaponKind = SingleShotWeapon;
        gun.range = 0;

        std::vector<std::int32_t> cells(static_cast<std::size_t>((lastCell - 1) * (lastCell - 1)));
        for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = static_cast<std::int32_t>(k);
        std::shuffle(cells.begin(), cells.end(), rng);
        for (int i = 0; i < characters; ++i) {
            const std::int32_t column = 1 + cells[static_cast<std::size_t>(i)] % (lastCell - 1);
            const std::int32_t row = 1 + cells[static_cast<std::size_t>(i)] / (lastCell - 1);
            Character& c = m.characters.emplace_back();
            c.x = static_cast<float>(column * CellSize + CellSize / 2);
            c.y = static_cast<float>(row * CellSize + CellSize / 2);
            c.homeCellX = column;
            c.homeCellY = row;
            c.direction = 2 * static_cast<std::int32_t>(rng() % 4);
            c.pieces[0] = 0;
            c.team = i % 2;
            c.aiEnabled = 1;
            c.canMove = 1;
            c.speed = 0.1f;
            c.stats = {StatValue{100, 100}};
            if (arms == Arms::gunOutOfReach) {
                c.equipment.resize(1);
                c.equipment[0].itemType = 0;
            }
            if (i % 4 < 2) {
                const std::int32_t east = pathStepWord(4);
                const std::int32_t west = pathStepWord(0);
                c.movePath = {east, east, east, west, west, west};
            }
            updateCharacterFloor(state.maps, 0, static_cast<std::int32_t>(m.characters.size()) - 1);
        }
        addPlayer(m);
        addShots(m, lastCell);
        addVehicles(m, lastCell);
        reindexMap(world, 0);
        view.screenWidth = 800;
        view.screenHeight = 600;
        view.frameElapsedMs = FrameMs;
    }

    // The player's character, in the first free cell's corner: it walks east and back.
    void addPlayer(Map& m) {
        Character& c = m.characters.emplace_back();
        c.x = c.y = 1.5f * CellSize;
        c.pieces[0] = 0;
        c.canMove = 1;
        c.speed = 0.1f;
        c.stats = {StatValue{100, 100}};
        Player& player = state.players.emplace_back();
        player.mapIndex = 0;
        player.controlledMember = 0;
        PartyMember& member = player.party.emplace_back();
        member.character = static_cast<std::int32_t>(m.characters.size()) - 1;
        c.playerIndex = 0;
        updateCharacterFloor(state.maps, 0, member.character);
    }

    // The player walks to and fro.
    void readInput() override {
        Player& player = state.players[0];
        player.directionBits = (frameNumber / 120) % 2 == 0 ? 4 : 1;
    }

    // Shots that turn back at the walls and never run out of range.
    void addShots(Map& m, std::int32_t lastCell) {
        std::uniform_real_distribution<float> across(CellSize, static_cast<float>((lastCell - 1) * CellSize));
        std::uniform_real_distribution<float> heading(0.0f, FullTurn);
        for (int k = 0; k < Shots; ++k) {
            Projectile& shot = m.projectiles.emplace_back();
            shot.x = across(rng);
            shot.y = across(rng);
            shot.z = 24.0f;
            shot.angle = heading(rng);
            shot.speed = 0.3f;
            shot.passMode = TurnsBack;
            shot.range = Unlimited;
            shot.shooter = -1;
            shot.turret = -1;
        }
    }

    // Vehicles at full throttle with the wheel turned: each drives its own circle.
    void addVehicles(Map& m, std::int32_t lastCell) {
        VehicleType& type = data.vehicleTypes.emplace_back();
        type.width = 64;
        type.height = 32;
        type.forwardLimit = 0.2f;
        type.reverseLimit = 0.1f;
        type.acceleration = 0.001f;
        type.turnRate = 0.002f;
        type.movementFlags = 1;
        std::uniform_real_distribution<float> across(4.0f * CellSize, static_cast<float>((lastCell - 4) * CellSize));
        for (int k = 0; k < Vehicles; ++k) {
            Vehicle& v = m.vehicles.emplace_back();
            v.vehicleType = 0;
            v.x = across(rng);
            v.y = across(rng);
            v.hp = v.maxHp = 100;
            v.canMove = 1;
            v.throttle = 1;
            v.steer = 1;
        }
    }

    void frame() {
        updateWorld(update);
        ++frameNumber;
    }

    // The mean milliseconds of the timed frames, in the thread's processor time: a machine busy with other
    // work stretches the wall clock, not this.
    double meanFrameMs() {
        const auto [warm, timed] = frameCounts();
        for (int i = 0; i < warm; ++i) frame();
        const double start = threadMs();
        for (int i = 0; i < timed; ++i) frame();
        return (threadMs() - start) / timed;
    }

    static double threadMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
};

// The mean milliseconds of the timed frames of each world, the worlds taking turns ten frames at a time, so that a
// machine whose load changes during the run slows them alike; the first world, the smallest, first plays one untimed
// frame of each turn to take back the cache the others emptied.
std::vector<double> meanFrameMsInTurns(const std::vector<Battlefield*>& worlds) {
    constexpr int Turn = 10;
    const auto [warm, timed] = frameCounts();
    for (Battlefield* world : worlds) {
        for (int i = 0; i < warm; ++i) world->frame();
    }
    std::vector<double> ms(worlds.size(), 0.0);
    const int turns = std::max(1, timed / Turn);
    for (int t = 0; t < turns; ++t) {
        worlds.front()->frame();
        for (std::size_t w = 0; w < worlds.size(); ++w) {
            const double start = Battlefield::threadMs();
            for (int i = 0; i < Turn; ++i) worlds[w]->frame();
            ms[w] += Battlefield::threadMs() - start;
        }
    }
    for (double& each : ms) each /= turns * Turn;
    return ms;
}

// 200 characters on 96 x 96 cells, a map several sight ranges across; 2,000 on ten times the area (304 x 304
// cells) and on the same area. The three take turns: the mean of one small world's frames alone is short enough
// for a moment's load on the machine to move it by a tenth.
void BM_WorldUpdateFrame(benchmark::State& bench) {
    const Arms arms = armsOf(bench);
    double small = 0.0;
    double large = 0.0;
    double crowded = 0.0;
    for (auto _ : bench) {
        Battlefield few(200, 95, arms);
        Battlefield many(2000, 303, arms);
        Battlefield packed(2000, 95, arms);
        const std::vector<double> ms = meanFrameMsInTurns({&few, &many, &packed});
        small = ms[0];
        large = ms[1];
        crowded = ms[2];
    }
    bench.counters["ms_200"] = small;
    bench.counters["frame_fraction_200"] = small / (1000.0 / 60.0);
    bench.counters["ms_2000"] = large;
    bench.counters["ratio_2000_to_200"] = large / small;
    bench.counters["ms_2000_same_map"] = crowded;
}

BENCHMARK(BM_WorldUpdateFrame)->ArgName("armed")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// range(1) characters at the density of 200 on 96 x 96 cells: the map's side grows with the square root.
void BM_WorldUpdateAtDensity(benchmark::State& bench) {
    const auto characters = static_cast<int>(bench.range(1));
    const auto side = static_cast<std::int32_t>(std::lround(96.0 * std::sqrt(characters / 200.0)));
    double ms = 0.0;
    for (auto _ : bench) ms = Battlefield(characters, side - 1, armsOf(bench)).meanFrameMs();
    bench.counters["ms"] = ms;
    bench.counters["us_per_character"] = 1000.0 * ms / characters;
    bench.counters["cells_on_a_side"] = side;
}

// The time per character at 6,400 characters over that at 200, at the same density; linear is 1. The two worlds
// take turns ten frames at a time, so that a machine whose load changes during the run slows both alike; the
// small world first plays one untimed frame of each turn to take back the cache the large one emptied.
void BM_WorldUpdateDensityRatio(benchmark::State& bench) {
    constexpr int Few = 200;
    constexpr int Many = 6400;
    constexpr int Turn = 10;
    const Arms arms = armsOf(bench);
    double fewMs = 0.0;
    double manyMs = 0.0;
    for (auto _ : bench) {
        Battlefield few(Few, 95, arms);
        Battlefield many(Many, 542, arms);
        const auto [warm, timed] = frameCounts();
        for (int i = 0; i < warm; ++i) {
            few.frame();
            many.frame();
        }
        const int turns = std::max(1, timed / Turn);
        for (int t = 0; t < turns; ++t) {
            few.frame();
            const double t0 = Battlefield::threadMs();
            for (int i = 0; i < Turn; ++i) few.frame();
            const double t1 = Battlefield::threadMs();
            for (int i = 0; i < Turn; ++i) many.frame();
            fewMs += t1 - t0;
            manyMs += Battlefield::threadMs() - t1;
        }
        fewMs /= turns * Turn;
        manyMs /= turns * Turn;
    }
    bench.counters["us_per_character_200"] = 1000.0 * fewMs / Few;
    bench.counters["us_per_character_6400"] = 1000.0 * manyMs / Many;
    bench.counters["ratio"] = (manyMs / Many) / (fewMs / Few);
}

BENCHMARK(BM_WorldUpdateDensityRatio)->ArgName("armed")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WorldUpdateAtDensity)
    ->ArgNames({"armed", "characters"})
    ->ArgsProduct({{0, 1}, {200, 400, 800, 1600, 3200, 6400}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb
