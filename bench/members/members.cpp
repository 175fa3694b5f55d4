// Object members through the whole engine: a script loop that reads and sets one character's X by name on a
// map of 300 characters, against the same increments on the field in C++ (the cost of the name resolver,
// the member dispatch and the typed tail); and a set of X through a team of 100 characters, against a C++
// loop over the same fields.
#include <benchmark/benchmark.h>

#include "base/text.h"
#include "bench/engine_game.h"
#include "bench/paired_timing.h"
#include "script/compiler.h"
#include "script/members/script_engine.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

constexpr std::int32_t Rounds = 100'000;
constexpr int Crowd = 300;
constexpr int TeamSize = 100;

struct Game : EngineGame {
    Game() {
        state.teams = {{u"guards", {}}, {u"others", {}}};
        Map& map = state.maps.append();
        map.name = u"yard";
        map.characters.resize(Crowd);
        for (int i = 0; i < Crowd; ++i) {
            Character& c = map.characters[static_cast<std::size_t>(i)];
            c.name = u"guard" + toText(i);
            c.team = i < TeamSize ? 0 : 1;
        }
    }
    std::vector<Character>& characters() { return state.maps[0].characters; }
};

void BM_SetCharacterXByName(benchmark::State& state) {
    Game game;
    game.data.globalScripts[1] = compiled(
        "LOCAL n\r\n:top\r\nSET Char(\"guard7\").X = Char(\"guard7\").X + 1\r\n"
        "SET n = n + 1\r\nIF n < " +
        std::to_string(Rounds) + "\r\nGOTO top\r\nENDIF");
    float& x = game.characters()[7].x;
    bench::timeAgainstBaseline(
        state, "script",
        [&] {
            benchmark::DoNotOptimize(game.engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1}));
        },
        "cpp",
        [&] {
            for (std::int32_t n = 0; n < Rounds; ++n) {
                x = x + 1.0f;
                benchmark::DoNotOptimize(x);
            }
        });
    state.counters["script_ns_per_round"] = state.counters["script_ms"] * 1e6 / Rounds;
}
BENCHMARK(BM_SetCharacterXByName)->Unit(benchmark::kMillisecond);

void BM_SetTeamX(benchmark::State& state) {
    Game game;
    game.data.globalScripts[1] = compiled("SET CharTeam(\"guards\").X = 5");
    bench::timeAgainstBaseline(
        state, "script",
        [&] {
            benchmark::DoNotOptimize(game.engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1}));
        },
        "cpp",
        [&] {
            for (Character& c : game.characters()) {
                if (c.team == 0) c.x = 5.0f;
            }
            benchmark::DoNotOptimize(game.characters().data());
        },
        "us");
}
BENCHMARK(BM_SetTeamX)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
