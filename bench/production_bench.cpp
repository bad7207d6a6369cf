#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "bench/alloc_counter.h"
#include "core/app/App.h"
#include "core/app/GameHost.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/OfflineIncome.h"
#include "game/generators/WorkerController.h"
#include "game/levels/LevelManager.h"
#include "game/researches/ResearchManager.h"
#include "game/stack/StackData.h"

using namespace archipel;

namespace {

// A late-game home island: 30 buildings (the 14 plots of the island and 16 more laid out beside
// it), each with two worker places and plenty of goods, and a storage that never fills.
struct LateGameIsland {
    std::filesystem::path folder = MakeFolder();
    GameHost host;
    int workers = 0;

    // A device on which the player has consented and chosen a language, so the boot runs through.
    static std::filesystem::path MakeFolder() {
        auto path = std::filesystem::temp_directory_path() / ("archipel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::ofstream(path / "prefs.json")
            << R"({"gdpr": 1, "languageCode": "en", "playerChoosedLanguage": "true"})";
        return path;
    }
    ~LateGameIsland() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    HostOptions Options() const {
        HostOptions options;
        options.dataFolder = folder;
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = 5;
        options.startUnix = 1'798'027'200.0;
        return options;
    }

    LateGameIsland() : host(Options()) {}

    std::string Prepare() {
        if (auto error = host.Boot()) return *error;
        auto& engine = host.Engine();
        engine.Advance(5);
        auto* slots = engine.FindObject("HomeIsland/Slots");
        auto tmpl = engine.LoadTemplate("Slot");
        if (!slots || !tmpl) return "the home island has no slots";
        for (int i = 0; i < 16; ++i) {
            auto& extra = engine.Instantiate(*tmpl, slots);
            extra.SetName("Extra " + std::to_string(i));
            extra.transform().localPosition = {-45.f + 13.f * static_cast<float>(i % 8), 0.f,
                                               -40.f - 13.f * static_cast<float>(i / 8)};
        }
        engine.Step(1.0 / 60);
        auto& player = *App::Player;
        player.inventory.stackData->capacity = 1e12;
        player.inventory.AddItem(100001, 1e9);
        // Late in the game every research is done, so every building kind may be built.
        for (auto& [id, research] : player.researches.datas) player.researches.ForceComplete(id);
        player.researches.ApplyBuildingModifiers();
        std::vector<GeneratorConfig*> producers;
        for (auto* config : MasterConfig::Current()->GetAll<GeneratorConfig>())
            if (!config->IsConverter() && !config->isBarrack) producers.push_back(config);
        for (auto* config : producers) {
            config->WorkerCount.startingValue = 2;
            config->WorkerCount.operationType = OperationType::Add;
            config->Capacity.startingValue = 1e9;
            config->Capacity.operationType = OperationType::Add;
        }
        for (int slot = 0; slot < 30; ++slot) {
            if (!player.levels.IsSlotBought(slot)) player.levels.BuyLevelSlot(slot, false);
            auto* config = producers[static_cast<size_t>(slot) % producers.size()];
            if (auto bought = player.generators.Buy(config->id, slot, false); !bought)
                return "cannot build on slot " + std::to_string(slot) + ": " + bought.Reason();
        }
        for (auto& [id, generator] : player.generators.datas) generator.producedAmount = 1e6;
        // Warm up: every building has its two workers out and walking.
        engine.Advance(30);
        workers = static_cast<int>(engine.FindObjectsOfType<WorkerController>().size());
        return {};
    }
};

void BM_LateGameIslandFrame(benchmark::State& state) {
    LateGameIsland island;
    if (auto error = island.Prepare(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& engine = island.host.Engine();
    const uint64_t before = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        ++frames;
    }
    const uint64_t allocations = bench::Allocations() - before;
    state.counters["buildings"] = static_cast<double>(App::Player->generators.datas.size());
    state.counters["workers_at_start"] = island.workers;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_LateGameIslandFrame)->Unit(benchmark::kMicrosecond);

void BM_OfflineIncomeWith30Buildings(benchmark::State& state) {
    LateGameIsland island;
    if (auto error = island.Prepare(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& income = App::Player->offlineIncome;
    income.lastTimeOnlineTimestamp = 1'798'027'200 - 95 * 60;
    double total = 0;
    for (auto _ : state) total += income.Calculate(0).amount;
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_OfflineIncomeWith30Buildings);

}  // namespace
