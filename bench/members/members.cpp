// Object members through the whole engine: a script loop that reads and sets one character's X by name on a
// map of 300 characters (and of other sizes, to show that finding the name does not grow with the map), against
// the same increments on the field in C++, each renewing the character's footing as the script's set does (so
// the difference is the name resolver, the member dispatch and the script's own lines); and a set of X through
// a team of 100 characters, against a C++ loop that sets the same fields and renews each one's footing.
#include <benchmark/benchmark.h>

#include "base/text.h"
#include "bench/engine_game.h"
#include "bench/paired_timing.h"
#include "members/script_engine.h"
#include "script/compiler.h"
#include "support/temp_folder.h"
#include "world/character_steps.h"

namespace yeb {
namespace {

constexpr std::int32_t Rounds = 100'000;
constexpr int Crowd = 300;
constexpr int TeamSize = 100;
constexpr std::int32_t LastCell = 31;

struct Game : EngineGame {
    explicit Game(int crowd = Crowd) {
        state.teams = {{u"guards", {}}, {u"others", {}}};
        Map& map = state.maps.append();
        map.name = u"yard";
        // A ground to stand on, so that a script's X renews the character's footing as in play.
        map.gridWidth = map.gridHeight = LastCell;
        map.cornerHeights.resize(LastCell + 1, LastCell + 1);
        map.characters.resize(static_cast<std::size_t>(crowd));
        for (int i = 0; i < crowd; ++i) {
            Character& c = map.characters[static_cast<std::size_t>(i)];
            c.name = u"guard" + toText(i);
            c.team = i < TeamSize ? 0 : 1;
        }
    }
    std::vector<Character>& characters() { return state.maps[0].characters; }

    // Runs system script 1 once before the timing, which also builds what the first lookups build; false
    // (with the benchmark skipped) when it fails, so that no error path is ever timed.
    bool warmed(benchmark::State& state) {
        if (engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1}).type() != VarType::Error)
            return true;
        state.SkipWithError("the script fails");
        return false;
    }
};

void BM_SetCharacterXByName(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    game.data.globalScripts[1] = compiled(
        "LOCAL n\r\n:top\r\nSET Char(\"guard7\").X = Char(\"guard7\").X + 1\r\n"
        "SET n = n + 1\r\nIF n < " +
        std::to_string(Rounds) + "\r\nGOTO top\r\nENDIF");
    constexpr std::int32_t Guard = 7;
    float& x = game.characters()[Guard].x;
    if (!game.warmed(state)) return;
    bench::timeAgainstBaseline(
        state, "script",
        [&] {
            benchmark::DoNotOptimize(game.engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1}));
        },
        "cpp",
        [&] {
            // Each increment is read from and written to the field and renews the footing, as the script's are.
            for (std::int32_t n = 0; n < Rounds; ++n) {
                x = x + 1.0f;
                updateCharacterFloor(game.state.maps, 0, Guard);
                benchmark::ClobberMemory();
            }
        });
    state.counters["script_ns_per_round"] = state.counters["script_ms"] * 1e6 / Rounds;
}
BENCHMARK(BM_SetCharacterXByName)->Arg(Crowd)->Arg(30)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_SetTeamX(benchmark::State& state) {
    Game game;
    game.data.globalScripts[1] = compiled("SET CharTeam(\"guards\").X = 5");
    if (!game.warmed(state)) return;
    bench::timeAgainstBaseline(
        state, "script",
        [&] {
            benchmark::DoNotOptimize(game.engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1}));
        },
        "cpp",
        [&] {
            // Each set renews the character's footing, as the script's must.
            std::vector<Character>& characters = game.characters();
            for (std::size_t i = 0; i < characters.size(); ++i) {
                if (characters[i].team != 0) continue;
                characters[i].x = 5.0f;
                updateCharacterFloor(game.state.maps, 0, static_cast<std::int32_t>(i));
            }
            benchmark::DoNotOptimize(characters.data());
        },
        "us");
}
BENCHMARK(BM_SetTeamX)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
