// A character's round trip between two crowded maps (range(0) characters on each), against copying its record
// twice: the cost of a move beyond the copy it makes, the search for the slot the character left on the map it
// comes back to included. "slots" is the length of the two lists after every round trip: a return takes the
// slot it left, so the lists stay as long as the first round trip made them, however many follow.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/quiet_world.h"
#include "bench/world/crowded_map.h"
#include "world/map_moves.h"

namespace yeb {
namespace {

struct TwoCrowdedMaps {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    const View view;
    QuietWorld services;
    WorldContext world{data, state, math, services, view, noWindows()};
    std::int32_t traveller = -1;

    explicit TwoCrowdedMaps(int crowd) {
        crowd::addMap(data, state);
        Map& second = state.maps.append();
        second.gridWidth = second.gridHeight = crowd::LastCell;
        second.collisionGrid.resize(crowd::LastCell, crowd::LastCell);
        second.cornerHeights.resize(crowd::LastCell + 1, crowd::LastCell + 1);
        std::mt19937 rng(7);
        crowd::addCharacters(state, rng, 2 * crowd, [](Character& c) { c.name = u"someone"; });
        // Half the crowd goes to the second map, each leaving a slot behind as a game's moves do.
        for (int i = 0; i < crowd; ++i) moveCharacterToMap(world, i, 0, 1, true);
        traveller = static_cast<std::int32_t>(state.maps[0].characters.size()) - 1;
    }
};

void BM_MapMoveRoundTripAgainstCopies(benchmark::State& bench) {
    TwoCrowdedMaps maps(static_cast<int>(bench.range(0)));
    Character scratch;
    const auto roundTrip = [&maps] {
        const std::int32_t there = moveCharacterToMap(maps.world, maps.traveller, 0, 1, false);
        benchmark::DoNotOptimize(moveCharacterToMap(maps.world, there, 1, 0, false));
    };
    const auto copies = [&maps, &scratch] {
        scratch = maps.state.maps[0].characters[static_cast<std::size_t>(maps.traveller)];
        benchmark::DoNotOptimize(scratch);
        scratch = maps.state.maps[0].characters[static_cast<std::size_t>(maps.traveller)];
        benchmark::DoNotOptimize(scratch);
    };
    bench::timeAgainstBaseline(bench, "roundTrip", roundTrip, "twoCopies", copies, "us");
    bench::proveWork(
        bench,
        {{"slots", static_cast<double>(maps.state.maps[0].characters.size() + maps.state.maps[1].characters.size())}});
}
BENCHMARK(BM_MapMoveRoundTripAgainstCopies)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace yeb
