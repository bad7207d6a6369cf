#include <benchmark/benchmark.h>

#include <string>

#include "apps/archipel/console/Console.h"
#include "bench/BenchGame.h"
#include "core/app/App.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "game/arena/UnitManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"

using namespace archipel;

namespace {

// The whole game as the console boots it (the shipped content, the event journal on), on the
// late-game home island of bench/BenchGame.h, with the other features running beside production:
// every ship out on an expedition and units in training, while the timers, the timeline, the
// quests, the offers and the autosave tick as they always do.
struct WholeGame {
    bench::BenchFolder folder{"game"};
    Console console{bench::BenchHostOptions(folder.Path())};
    int workers = 0;
    int expeditions = 0;

    std::string Prepare() {
        if (auto error = console.Boot()) return *error;
        if (auto error = bench::BuildLateGameIsland(console.Host()); !error.empty()) return error;
        auto& player = *App::Player;
        // Each ship in port takes the first offered expedition it can (as far as the crew goes).
        for (auto* ship : player.ships.GetAvailable())
            for (auto& [id, expedition] : player.expeditions.datas)
                if (player.expeditions.IsOffered(id) && player.expeditions.StartExpedition(id, ship->ID())) {
                    ++expeditions;
                    break;
                }
        for (int i = 0; i < 4; ++i) player.units.TrainNewUnit(500001, 3600);
        console.Host().Engine().Advance(5);
        workers = bench::WorkersOut(console.Host().Engine());
        return {};
    }
};

void BM_WholeGameLateFrame(benchmark::State& state) {
    WholeGame game;
    if (auto error = game.Prepare(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::RunFrames(state, game.console.Host().Engine());
    state.counters["buildings"] = static_cast<double>(App::Player->generators.datas.size());
    state.counters["workers_at_start"] = game.workers;
    state.counters["expeditions"] = game.expeditions;
}
BENCHMARK(BM_WholeGameLateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
