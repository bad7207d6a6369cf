/*
 * Times how long it takes to turn numbers and durations into text, with DoNotOptimize in each loop
 * so that the compiler cannot drop the unused result.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"

namespace {

using archipel::IntExtensions;
using archipel::NumberUtils;

constexpr std::array<double, 9> kMagnitudes = {0.0,      0.5,  999.0, 1500.0, 1.23e6,
                                               7.125e15, 1e33, 1e105, 1.5e183};

void BM_NumberUtilsFormat(benchmark::State& state) {
    // The argument is an index into kMagnitudes and not the number itself; DenseRange includes
    // both ends, hence the size minus 1 below.
    const double value = kMagnitudes[static_cast<size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(NumberUtils::Format(value));
    // Formatted once more outside the timed loop, so the report shows the text.
    state.SetLabel(NumberUtils::Format(value));
}
BENCHMARK(BM_NumberUtilsFormat)->DenseRange(0, static_cast<int>(kMagnitudes.size()) - 1);

void BM_NumberUtilsFormatSpread(benchmark::State& state) {
    for (auto _ : state) {
        for (const double value : kMagnitudes) benchmark::DoNotOptimize(NumberUtils::Format(value));
    }
    // Each iteration formats nine numbers, so 100 iterations count as 900 items and the rate is
    // per number.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMagnitudes.size()));
}
BENCHMARK(BM_NumberUtilsFormatSpread);

void BM_IntExtensionsTimeInt(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(IntExtensions::Time(seconds, false));
    state.SetLabel(IntExtensions::Time(seconds, false));
}
// 90061 s is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second.
BENCHMARK(BM_IntExtensionsTimeInt)->Arg(5)->Arg(3600)->Arg(90061);

void BM_IntExtensionsTimeDouble(benchmark::State& state) {
    // The added 0.25 gives the double version a real fraction, such as 5.25.
    const double seconds = static_cast<double>(state.range(0)) + 0.25;
    for (auto _ : state) benchmark::DoNotOptimize(IntExtensions::Time(seconds, true));
    state.SetLabel(IntExtensions::Time(seconds, true));
}
BENCHMARK(BM_IntExtensionsTimeDouble)->Arg(5)->Arg(3600)->Arg(90061);

}  // namespace
