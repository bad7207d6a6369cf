#pragma once

// What the frame benchmarks share: a data folder on which the boot runs through, the host options,
// the late-game home island, and the loop that steps frames and counts their allocations.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
#include "game/generators/WorkerController.h"
#include "game/levels/LevelManager.h"
#include "game/researches/ResearchManager.h"
#include "game/stack/StackData.h"

namespace archipel::bench {

// A data folder of a device on which the player has consented and chosen a language, so the boot
// runs through; removed with the benchmark.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& kind)
        : path_(std::filesystem::temp_directory_path() /
                ("archipel-" + kind + "-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
        std::ofstream(path_ / "prefs.json")
            << R"({"gdpr": 1, "languageCode": "en", "playerChoosedLanguage": "true"})";
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The shipped content on a fixed seed and start time.
inline HostOptions BenchHostOptions(const std::filesystem::path& folder) {
    HostOptions options;
    options.dataFolder = folder;
    options.contentFolder = engine::DefaultContentFolder();
    options.seed = 5;
    options.startUnix = 1'798'027'200.0;
    return options;
}

// Turns the booted game's home island into a late-game one: every research done, 30 buildings (the
// 14 plots of the island and 16 more laid out beside it), each with two worker places and plenty
// of goods, and a storage that never fills; then 30 s of play, so every building has its workers
// out and walking. Returns an error text, empty when the island stands.
inline std::string BuildLateGameIsland(GameHost& host) {
    auto& engine = host.Engine();
    engine.Advance(5);
    auto* slots = engine.FindObject("HomeIsland/Slots");
    auto tmpl = engine.LoadTemplate("Slot");
    if (!slots || !tmpl || !App::Player) return "the home island has no slots";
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
    if (producers.empty()) return "the content has no producing building";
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
    engine.Advance(30);
    return {};
}

inline int WorkersOut(engine::Engine& engine) {
    return static_cast<int>(engine.FindObjectsOfType<WorkerController>().size());
}

// The timed loop: one 60 fps frame per iteration. Reports the heap allocations per frame and the
// share of frames that allocate at all (the rest allocate nothing).
inline void RunFrames(benchmark::State& state, engine::Engine& engine) {
    const uint64_t before = Allocations();
    int64_t frames = 0;
    int64_t allocatingFrames = 0;
    for (auto _ : state) {
        const uint64_t start = Allocations();
        engine.Step(1.0 / 60);
        allocatingFrames += Allocations() != start;
        ++frames;
    }
    const uint64_t allocations = Allocations() - before;
    const double count = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / count;
}

}  // namespace archipel::bench
