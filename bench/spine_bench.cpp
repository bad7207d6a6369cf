/*
 * Measures two paths with Google Benchmark: a whole engine step of a booted game with many timers
 * running, and a single event raise to ten handlers. Setup comes before the timed loop, so the
 * timings cover the Step or Raise calls alone.
 */
#include <benchmark/benchmark.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GameHost.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"

using namespace archipel;

namespace {

// One frame of the booted game with 100 running countdowns besides the once-per-second timer.
void BM_FrameTickWith100Timers(benchmark::State& state) {
    HostOptions options;
    options.contentFolder = engine::DefaultContentFolder();
    options.seed = 1;
    options.startUnix = 1'798'027'200.0;
    GameHost host(options);
    if (auto error = host.Boot()) {
        state.SkipWithError(error->c_str());
        return;
    }
    int ended = 0;
    for (uint64_t id = 100; id < 200; ++id)
        App::Timers->AddOrUpdate(
            id, Epoch::TimestampFromDuration(static_cast<int32_t>(id) * 3600), true, [](Timer&) {},
            [&ended] { ++ended; });
    int seconds = 0;
    Events::OnEverySecond.Subscribe([&seconds] { ++seconds; });
    // One untimed step keeps the first frame's one-time work out of the measurement.
    host.Engine().Step(1.0 / 60);
    for (auto _ : state) host.Engine().Step(1.0 / 60);
    benchmark::DoNotOptimize(seconds);
    state.counters["timers"] = static_cast<double>(App::Timers->data.size());
}
BENCHMARK(BM_FrameTickWith100Timers);

void BM_EventRaiseWith10Subscribers(benchmark::State& state) {
    // The loop never uses this engine, but its shutdown empties the event slots, so the ten
    // handlers of one run do not add to those of the next.
    engine::Engine engine;
    uint64_t sum = 0;
    for (int i = 0; i < 10; ++i) Events::OnItemChanged.Subscribe([&sum](uint64_t id) { sum += id; });
    uint64_t id = 0;
    for (auto _ : state) Events::OnItemChanged.Raise(++id);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaiseWith10Subscribers);

}  // namespace
