// Loops without a wait whose every line does work that grows with the game, each run through the whole engine
// until the run budget stops it, against a loop of plain lines stopped by the same budget, alternately: the
// ratio is how much longer such a loop holds its frame than a plain one.
//   - path: a character sent along the whole of a 128 x 128 map whose walls leave one winding corridor, so that
//     the search opens nearly every cell;
//   - relight: a light of radius 320 switched off and on among walls on a 64 x 64 map;
//   - team: the X of a team of 3,000 characters set, on a map of 6,000.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bench/engine_game.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "world/lighting.h"

namespace yeb {
namespace {

enum Loop { PathLoop, RelightLoop, TeamLoop };

constexpr std::int32_t MazeCells = 128;
constexpr std::int32_t LitCells = 64;
constexpr int Crowd = 6000;

struct RunawayGame : EngineGame {
    explicit RunawayGame(Loop loop) {
        Map& map = state.maps.append();
        map.name = u"yard";
        if (loop == PathLoop) buildMaze(map);
        if (loop == RelightLoop) buildLitRoom(map);
        if (loop == TeamLoop) buildCrowd(map);
        const char* lines[] = {
            "Char(\"walker\").Goto(\"yard\", 4000, 4000, 0, \"down\")",
            "SET Light(\"lamp\").On = 0\r\nSET Light(\"lamp\").On = 1",
            "SET CharTeam(\"guards\").X = 5",
        };
        data.globalScripts[1] = compiled(std::string(":top\r\n") + lines[loop] + "\r\nGOTO top");
        data.globalScripts[2] = compiled("LOCAL n\r\n:top\r\nSET n = n + 1\r\nGOTO top");
    }

    // Every fourth row a wall with one gap, at the right end and the left end in turn: one corridor that winds
    // from the top-left corner down to the bottom, where the walker is sent.
    // A ground to stand on, as every map that a character walks has.
    static void ground(Map& map, std::int32_t cells) {
        map.gridWidth = map.gridHeight = cells - 1;
        map.collisionGrid.resize(cells - 1, cells - 1);
        map.cornerHeights.resize(cells, cells);
    }

    void buildMaze(Map& map) {
        ground(map, MazeCells);
        for (std::int32_t row = 2; row < MazeCells; row += 4) {
            const std::int32_t gap = (row / 4) % 2 == 0 ? MazeCells - 1 : 0;
            for (std::int32_t column = 0; column < MazeCells; ++column) {
                if (column != gap) map.collisionGrid.at(column, row) = 16;
            }
        }
        Character& walker = map.characters.emplace_back();
        walker.name = u"walker";
        walker.x = walker.y = 16.0f;
    }

    void buildLitRoom(Map& map) {
        ground(map, LitCells);
        for (std::size_t cell = 0; cell < map.collisionGrid.cells.size(); cell += 8) map.collisionGrid.cells[cell] = 16;
        Light& lamp = map.lights.emplace_back();
        lamp.name = u"lamp";
        lamp.on = 1;
        lamp.x = lamp.y = 1024.0f;
        lamp.z = 32.0f;
        lamp.radius = 320;
        lamp.angleEnd = 6.2831855f;
        lamp.red = lamp.green = lamp.blue = 200;
        lamp.brightness = 1.0f;
        buildLightGrid(world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
    }

    void buildCrowd(Map& map) {
        ground(map, LitCells);
        state.teams = {{u"guards", {}}, {u"others", {}}};
        map.characters.resize(Crowd);
        for (int i = 0; i < Crowd; ++i) map.characters[static_cast<std::size_t>(i)].team = i % 2;
    }

    // Runs the script until it stops; false when it ended otherwise. A stopped script runs no more: each time
    // is its first.
    bool runUntilStopped(std::int32_t script) {
        data.globalScripts[static_cast<std::size_t>(script)].stoppedByBudget = false;
        return engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = script}).type() == VarType::Error;
    }
    // Whether the error log's last report ends in message.
    bool lastReportSays(const char16_t* message) const {
        std::ifstream in(folder / ErrorLogName, std::ios::binary);
        const std::string log{std::istreambuf_iterator<char>(in), {}};
        const std::string wanted = toUtf8(message) + "\r\n";
        return log.size() >= wanted.size() && log.compare(log.size() - wanted.size(), wanted.size(), wanted) == 0;
    }
};

void BM_RunawayLoopAgainstLines(benchmark::State& state) {
    RunawayGame game(static_cast<Loop>(state.range(0)));
    const std::int64_t before = game.state.workDone;
    bool stopped = game.runUntilStopped(1) && game.lastReportSays(WorkBudgetMessage);
    bench::proveWork(state, {{"work_units", static_cast<double>(game.state.workDone - before)}});
    stopped = stopped && game.runUntilStopped(2) && game.lastReportSays(LineBudgetMessage);
    bench::timeAgainstBaseline(
        state, "loop", [&] { stopped = game.runUntilStopped(1) && stopped; }, "lines",
        [&] { stopped = game.runUntilStopped(2) && stopped; });
    if (!stopped) state.SkipWithError("the budget did not stop a loop");
}
BENCHMARK(BM_RunawayLoopAgainstLines)
    ->ArgName("loop")
    ->Arg(PathLoop)
    ->Arg(RelightLoop)
    ->Arg(TeamLoop)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3.0));

}  // namespace
}  // namespace yeb
