/*
 * Measures the tween engine in two situations: a steady frame in which everything loops forever,
 * and a cycle of short tweens that are created and played to their end. Both drive Update by hand
 * with a fixed step of 1/60 second, so each iteration does comparable work whatever the speed of
 * the machine.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/TweenEngine.h"

namespace {

using archipel::engine::Ease;
using archipel::engine::LoopType;
using archipel::engine::TweenEngine;
using archipel::engine::Vec3;

// One frame at the reserved load: 200 looping tweens and 150 looping two-step sequences.
void BM_TweenFrameFullLoad(benchmark::State& state) {
    TweenEngine engine;
    engine.SetCapacity(200, 150);
    std::vector<float> values(200 + 300);
    std::vector<Vec3> positions(200);
    for (int i = 0; i < 100; ++i) {
        // The durations run from 0.5 to 1.49 seconds, so the loops do not all turn round in the
        // same frame.
        engine.Value(0.f, 1.f, 0.5 + 0.01 * i, [&values, i](float v) { values[i] = v; })
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
        engine
            .Move([&positions, i] { return positions[i]; }, [&positions, i](Vec3 p) { positions[i] = p; },
                  Vec3{1.f, 2.f, 3.f}, 0.7)
            .SetLoops(-1);
    }
    for (int i = 0; i < 150; ++i) {
        // Sequence i writes elements 200 + 2 * i and 201 + 2 * i; the last one, i = 149, ends at
        // 499.
        engine.Sequence()
            .Append(engine.Value(0.f, 1.f, 0.3, [&values, i](float v) { values[200 + 2 * i] = v; }))
            .Join(engine.Value(1.f, 0.f, 0.4, [&values, i](float v) { values[201 + 2 * i] = v; }))
            .AppendCallback([] {})
            .SetLoops(-1);
    }
    for (auto _ : state) {
        engine.Update(1.0 / 60, 1.0 / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * 350);
}
BENCHMARK(BM_TweenFrameFullLoad);

// Button feedback and window animations: short tweens created, played out and recycled.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    TweenEngine engine;
    engine.SetCapacity(200, 150);
    Vec3 scale{1.f, 1.f, 1.f};
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            engine.Punch([&] { return scale; }, [&](Vec3 s) { scale = s; }, {0.1f, 0.1f, 0.1f}, 0.1);
            engine.DelayedCall(
                0.05, [] {}, true);
        }
        // Eight frames last about 0.133 seconds, longer than the 0.1 second punch and the 0.05
        // second call, so both can end before the next iteration.
        for (int frame = 0; frame < 8; ++frame) engine.Update(1.0 / 60, 1.0 / 60);
        benchmark::DoNotOptimize(scale);
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_TweenCreateAndFinish);

}  // namespace
