/*
 * Measures the cost of one frame of a sustained arena battle. Preparation boots a game in a
 * temporary folder, opens the arena, swaps its units for two fixed sides and lets them walk into
 * each other, all before the clock starts. The benchmark then hands the engine to the shared frame
 * loop and finally reads the state of the battle into counters. Each step of the preparation
 * relies on the one before, and its error text ends the run early.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGame.h"
#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/GameHost.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/ProjectileComponent.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitManager.h"

using namespace archipel;

namespace {

// An arena with 16 units a side (8 spearmen and 8 archers each) locked in a fight that never
// ends: every body has a huge health, so each frame walks, strikes and flies arrows.
struct EndlessBattle {
    // Declared before the host, which takes its path, and so destroyed after it: the folder goes
    // once the game is gone.
    bench::BenchFolder folder{"arena"};
    GameHost host{bench::BenchHostOptions(folder.Path())};

    std::string Prepare() {
        if (auto error = host.Boot()) return *error;
        auto& engine = host.Engine();
        engine.Advance(5);
        auto& units = App::Player->units;
        for (int i = 0; i < 8; ++i) {
            units.TrainNewUnit(500001, 0);
            units.TrainNewUnit(500002, 0);
        }
        if (!GM::OpenArena(false)) return "the arena did not open";
        // Steps at most 600 frames, 10 s of game time, and stops as soon as the arena exists and
        // the switch is over.
        for (int i = 0; i < 600 && !(ArenaComponent::Instance && !GM::IsSwitching()); ++i) engine.Step(1.0 / 60);
        auto* arena = ArenaComponent::Instance;
        if (!arena) return "the arena did not load";
        // The scenario's squad makes way for a squad of sixteen.
        for (auto* unit : arena->spawnedUnits) engine.Destroy(unit->gameObject());
        // Emptied by hand so that the health loop below does not reach the destroyed units.
        arena->spawnedUnits.clear();
        auto* enemySide = engine.FindObject("Arena/EnemySide");
        for (int i = 0; i < 16; ++i) {
            auto tmpl = engine.LoadTemplate(i % 2 == 0 ? "Spearman" : "Archer");
            if (!tmpl) return "no unit body";
            auto& body = engine.Instantiate(*tmpl, enemySide);
            // Four ranks of four: i / 4 picks x from 10 to 16, i % 4 picks z from -3 to 3. Unit 6,
            // for instance, stands at x 12, z 1.
            body.transform().SetPosition({10.f + 2.f * static_cast<float>(i / 4), 1.f, -3.f + 2.f * static_cast<float>(i % 4)});
            auto* controller = body.GetComponent<UnitController>();
            controller->OnSpawn(0, UnitTeam::Enemy);
            arena->spawnedUnits.push_back(controller);
        }
        // The selection must precede each spawn call, which takes no unit kind itself.
        arena->SetSelectedUnitTplID(500001);
        arena->SpawnPlayerUnit({-12.f, 0.f, 0.f});
        arena->SetSelectedUnitTplID(500002);
        arena->SpawnPlayerUnit({-20.f, 0.f, 0.f});
        for (auto* unit : arena->spawnedUnits) {
            // Changes a copy and hands it back, so the other stats keep their values. It runs
            // after both sides are placed, as a later unit would keep its normal health.
            UnitStats stats = unit->Stats();
            stats.health = 1e9f;
            unit->OverrideStats(stats);
        }
        engine.FlushDestroyed();
        // Warm up until the two sides have met.
        engine.Advance(15);
        return arena->UnitCount(UnitTeam::Player) == 16 && arena->UnitCount(UnitTeam::Enemy) == 16
                   ? std::string()
                   : "the sides are not sixteen each";
    }
};

void BM_ArenaFrame16v16(benchmark::State& state) {
    EndlessBattle battle;
    if (auto error = battle.Prepare(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& engine = battle.host.Engine();
    bench::RunFrames(state, engine);
    // Counted after the timed loop, so these describe the last frame and not an average.
    int attacking = 0;
    for (auto* unit : ArenaComponent::Instance->SpawnedUnits()) attacking += unit->isAttacking;
    state.counters["units"] = static_cast<double>(ArenaComponent::Instance->SpawnedUnits().size());
    state.counters["attacking_at_end"] = attacking;
    state.counters["arrows_at_end"] = static_cast<double>(engine.FindObjectsOfType<ProjectileComponent>().size());
}
BENCHMARK(BM_ArenaFrame16v16)->Unit(benchmark::kMicrosecond);

}  // namespace
