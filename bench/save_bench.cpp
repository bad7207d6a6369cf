#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"

using namespace archipel;

namespace {

// A player far along: 200 item kinds held, 300 buildings, 150 research and 100 unit records.
std::unique_ptr<Player> LargePlayer() {
    auto player = std::make_unique<Player>();
    for (uint64_t i = 0; i < 200; ++i) {
        Item item;
        item.configID = 100000 + i;
        item.amount = 1234.0 * static_cast<double>(i + 1);
        player->inventory.items[item.configID] = item;
    }
    for (uint64_t i = 0; i < 300; ++i) {
        Generator g;
        g.templateID = 300000 + i % 12;
        g.SetID(0x1234567890ull + i);
        g.level = static_cast<int32_t>(i % 40);
        g.isBought = true;
        g.producedAmount = 3.0;
        g.levelSlotIndex = static_cast<int32_t>(i % 24);
        g.inventory.items.push_back({110001, 4});
        player->generators.datas[g.ID()] = std::move(g);
    }
    for (uint64_t i = 0; i < 150; ++i) {
        Research r;
        r.templateID = 400000 + i;
        r.SetID(r.templateID);
        r.level = 3;
        player->researches.datas[r.ID()] = r;
    }
    for (uint64_t i = 0; i < 100; ++i) {
        UnitData u;
        u.templateID = 500000 + i % 4;
        u.SetID(0x9876543210ull + i);
        player->units.datas[u.ID()] = u;
    }
    player->displayName = "Bench";
    return player;
}

void BM_SaveLargePlayer(benchmark::State& state) {
    auto player = LargePlayer();
    const auto folder = std::filesystem::temp_directory_path() / "archipel-bench-save";
    std::filesystem::create_directories(folder);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveManager::SerializeText(*player);
        bytes = text.size();
        if (auto error = engine::WriteFileAtomically(folder / "sv2.data", text))
            state.SkipWithError(error->c_str());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLargePlayer)->Unit(benchmark::kMicrosecond);

void BM_SerializeLargePlayer(benchmark::State& state) {
    auto player = LargePlayer();
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::SerializeText(*player));
}
BENCHMARK(BM_SerializeLargePlayer)->Unit(benchmark::kMicrosecond);

void BM_LoadLargePlayer(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    for (auto _ : state) {
        Player player;
        benchmark::DoNotOptimize(SaveManager::Parse(text, player));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadLargePlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
