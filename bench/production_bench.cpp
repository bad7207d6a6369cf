/*
 * Measures production on a late-game island in two ways: the cost of a running frame, and the cost
 * of working out the income for time away. Both benchmarks build their own island first, outside
 * the timing, and skip with the error text if that fails.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGame.h"
#include "core/app/App.h"
#include "core/app/GameHost.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "game/generators/OfflineIncome.h"

using namespace archipel;

namespace {

// A late-game home island (bench/BenchGame.h) on a game booted as the tests boot it.
struct LateGameIsland {
    bench::BenchFolder folder{"production"};
    GameHost host{bench::BenchHostOptions(folder.Path())};
    int workers = 0;

    std::string Prepare() {
        if (auto error = host.Boot()) return *error;
        if (auto error = bench::BuildLateGameIsland(host); !error.empty()) return error;
        // Taken before the timed frames, so the counter shows the load at the start of the run.
        workers = bench::WorkersOut(host.Engine());
        return {};
    }
};

void BM_LateGameIslandFrame(benchmark::State& state) {
    LateGameIsland island;
    if (auto error = island.Prepare(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::RunFrames(state, island.host.Engine());
    state.counters["buildings"] = static_cast<double>(App::Player->generators.datas.size());
    state.counters["workers_at_start"] = island.workers;
}
BENCHMARK(BM_LateGameIslandFrame)->Unit(benchmark::kMicrosecond);

void BM_OfflineIncomeWith30Buildings(benchmark::State& state) {
    LateGameIsland island;
    if (auto error = island.Prepare(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& income = App::Player->offlineIncome;
    // Sets the last online time 95 minutes, or 5,700 s, before the fixed start time in
    // BenchHostOptions, which gives 1798021500. The two numbers have to change together.
    income.lastTimeOnlineTimestamp = 1'798'027'200 - 95 * 60;
    double total = 0;
    // The sum, passed on below, gives every result a use, so the compiler can't drop the calls.
    for (auto _ : state) total += income.Calculate(0).amount;
    benchmark::DoNotOptimize(total);
}
// Reported in the library's default nanoseconds, unlike the frame benchmark.
BENCHMARK(BM_OfflineIncomeWith30Buildings);

}  // namespace
