/*
 * Splits the cost of saving and loading a large player into its parts: making the text, writing it
 * with and without the sync, reading the file and parsing. The benchmarks start from the same
 * generated player, so their figures can be compared; the save minus the raw write, for instance,
 * is roughly the cost of making the text. Preparation stays outside the timed loops, and each
 * benchmark ends by reporting the size of the text. Those that need files share one folder per
 * process.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"

using namespace archipel;

namespace {

// A player far along: 200 item kinds held, 300 buildings with their figures and island slots, 150
// research and 100 unit records, 40 active quests. Amounts are not round, so that numbers take
// their full digits as in a played game.
std::unique_ptr<Player> LargePlayer() {
    auto player = std::make_unique<Player>();
    // Nothing here is random: each figure follows from the loop index, so the benchmarks measure
    // equal content and runs stay comparable.
    for (uint64_t i = 0; i < 200; ++i) {
        Item& item = player->inventory.items[100000 + i];
        item.configID = 100000 + i;
        // Grows by 37 percent per item, from 1234.567 to about 2e30 at the last one, so the text
        // holds both short and very large numbers.
        item.amount = 1234.567 * std::pow(1.37, static_cast<double>(i));
        item.level = static_cast<int32_t>(i % 5);
        item.obtainTimestamp = 1798027200 + static_cast<int32_t>(i);
    }
    player->inventory.stackData = std::make_unique<StackRecord>();
    player->inventory.stackData->capacity = 2.5e7;
    for (uint64_t i = 0; i < 300; ++i) {
        Generator g;
        g.templateID = 300000 + i % 12;
        // Adding the index gives each building its own id. The slot made further down in the same
        // pass stores the same sum in buildingDataID, so the two formulas have to stay equal.
        g.SetID(0x1234567890ull + i);
        g.level = static_cast<int32_t>(i % 40);
        g.isBought = true;
        g.productionTimer = 0.37f * static_cast<float>(i % 9);
        g.producedAmount = 3.0 + static_cast<double>(i) / 7.0;
        g.levelSlotIndex = static_cast<int32_t>(i % 24);
        g.mapID = 300001 + i % 3;
        g.inventory.items = {{110001, 4}, {110002, 0.5 * static_cast<double>(i)}};
        for (UpgradableStat* stat : {&g.ProductionPerCycle, &g.ProductionTime, &g.Capacity, &g.WorkerCount,
                                     &g.WorkerSpeed, &g.WorkerSentRate}) {
            // The levels run from 0 to 16 and start again. Building 20 gets level 3 and an added
            // value of 3 * 1.15 = 3.45 in all six stats.
            stat->level = static_cast<int32_t>(i % 17);
            stat->upgradeAddedValue = static_cast<double>(i % 17) * 1.15;
        }
        // Thirty of the 300 buildings get barracks. Their i / 10 runs from 0 to 29, which matches
        // the ids of the first thirty units made below, so the references lead to existing
        // records.
        if (i % 10 == 0) g.barracks.units = {{0, 0x9876543210ull + i / 10}, {1, 0}};
        // std::move is only a cast here; g gives up its contents in the assignment itself, after
        // g.ID() has been read for the key.
        player->generators.datas[g.ID()] = std::move(g);
        LevelSlotData slot;
        slot.mapID = 300001 + i % 3;
        slot.slotIndex = static_cast<int32_t>(i);
        slot.isBought = true;
        slot.buildingDataID = 0x1234567890ull + i;
        slot.buildingTemplateID = 300000 + i % 12;
        player->levels.levelSlotDatas.push_back(slot);
    }
    for (uint64_t i = 0; i < 150; ++i) {
        Research r;
        r.templateID = 400000 + i;
        // The template id serves as the record's own id too, which works because each research
        // occurs once. Buildings share templates and so need separate ids.
        r.SetID(r.templateID);
        r.level = static_cast<int32_t>(i % 6);
        r.expPoints = static_cast<int32_t>(i * 13);
        player->researches.datas[r.ID()] = r;
    }
    for (uint64_t i = 0; i < 100; ++i) {
        UnitData u;
        u.templateID = 500000 + i % 4;
        u.SetID(0x9876543210ull + i);
        u.level = static_cast<int32_t>(i % 8);
        u.stats.health = 120.5f + static_cast<float>(i);
        u.stats.damage = 12.25f;
        u.stats.attackSpeed = 1.1f;
        player->units.datas[u.ID()] = u;
    }
    for (uint64_t i = 0; i < 40; ++i) {
        QuestData q;
        // The division gives four questlines, 700000 to 700003, with ten active quests each.
        q.questlineID = 700000 + i / 10;
        q.progress = static_cast<double>(i) / 3.0;
        player->quests.activeQuests.push_back(q);
        player->quests.completedQuests.push_back(710000 + i);
    }
    player->playerExperience.currentExp = 98765.4321;
    player->displayName = "Bench";
    player->saveVersion = "0.1.0";
    return player;
}

// A folder of this run, removed when the benchmarks end.
const std::filesystem::path& BenchFolder() {
    // Being a local static, the folder is created on the first call and removed when the process
    // exits normally. A run of only the benchmarks that need no file does not create it.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("archipel-bench-save-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// The same bytes without the sync to the disk: what the write costs the process itself.
bool WriteToPageCache(const std::filesystem::path& path, const std::string& text) {
    // Overwrites the file in place, with no temporary file and no rename, so an interrupted write
    // would leave a partial file. That is acceptable for a measurement but not for a real save.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // One call has to take the whole text; a short write counts as a failure and is not continued.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the condition, so the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && ok;
}

// Has to be called after the timed loop, when the iteration count is final. "bytes" is the size of
// one text, while the processed total is multiplied by the iterations: 10 passes of 2 MB count as
// 20 MB and give the throughput.
void Bytes(benchmark::State& state, size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Saving as the game does (text, then temporary file, sync, rename), beside the same write of
// text made beforehand.
void BM_SaveLargePlayer(benchmark::State& state) {
    auto player = LargePlayer();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveManager::SerializeText(*player);
        // The text ends with its iteration, so its size is kept outside for the report.
        bytes = text.size();
        if (auto error = engine::WriteFileAtomically(BenchFolder() / "sv2.data", text))
            state.SkipWithError(error->c_str());
    }
    Bytes(state, bytes);
}
BENCHMARK(BM_SaveLargePlayer)->Unit(benchmark::kMicrosecond);

// The counterpart of BM_SaveLargePlayer: the same atomic write, but the text is made once before
// the loop, so the difference between the two is the serialising.
void BM_RawWriteLargeSave(benchmark::State& state) {
    // The temporary player lives until the end of this statement, long enough for the text to be
    // made, and is freed before the timing starts.
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    for (auto _ : state) {
        if (auto error = engine::WriteFileAtomically(BenchFolder() / "raw.data", text))
            state.SkipWithError(error->c_str());
    }
    Bytes(state, text.size());
}
BENCHMARK(BM_RawWriteLargeSave)->Unit(benchmark::kMicrosecond);

// Makes the text in each pass but writes it without the sync, so the disk's waiting time does not
// hide the cost of serialising.
void BM_SaveLargePlayerUnsynced(benchmark::State& state) {
    auto player = LargePlayer();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveManager::SerializeText(*player);
        bytes = text.size();
        if (!WriteToPageCache(BenchFolder() / "sv2.data", text)) state.SkipWithError("write failed");
    }
    Bytes(state, bytes);
}
BENCHMARK(BM_SaveLargePlayerUnsynced)->Unit(benchmark::kMicrosecond);

// The lower bound for the unsynced save: opening, writing and closing alone, with text made
// beforehand.
void BM_RawWriteLargeSaveUnsynced(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    for (auto _ : state) {
        if (!WriteToPageCache(BenchFolder() / "raw.data", text)) state.SkipWithError("write failed");
    }
    Bytes(state, text.size());
}
BENCHMARK(BM_RawWriteLargeSaveUnsynced)->Unit(benchmark::kMicrosecond);

void BM_SerializeLargePlayer(benchmark::State& state) {
    auto player = LargePlayer();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveManager::SerializeText(*player);
        bytes = text.size();
        // No file is written here, so handing the pointer to DoNotOptimize is what keeps the text
        // from being optimised away.
        benchmark::DoNotOptimize(text.data());
    }
    Bytes(state, bytes);
}
BENCHMARK(BM_SerializeLargePlayer)->Unit(benchmark::kMicrosecond);

// The same text through the ordered JSON tree and its dump, as saves were written before.
void BM_SerializeLargePlayerThroughTree(benchmark::State& state) {
    auto player = LargePlayer();
    size_t bytes = 0;
    for (auto _ : state) {
        // The arguments of dump ask for an indent of two spaces, leave non-ASCII characters
        // unescaped and replace invalid UTF-8 instead of throwing.
        const std::string text =
            SaveManager::Serialize(*player).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    Bytes(state, bytes);
}
BENCHMARK(BM_SerializeLargePlayerThroughTree)->Unit(benchmark::kMicrosecond);

// Loading: a new player record filled from the text, as the start does.
void BM_LoadLargePlayer(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::ReadPlayer(text));
    Bytes(state, text.size());
}
BENCHMARK(BM_LoadLargePlayer)->Unit(benchmark::kMicrosecond);

// Loads through Parse instead of ReadPlayer. The player is made inside the loop, so constructing
// and freeing it count towards the time.
void BM_LoadLargePlayerThroughTree(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    for (auto _ : state) {
        auto player = std::make_unique<Player>();
        benchmark::DoNotOptimize(SaveManager::Parse(text, *player));
    }
    Bytes(state, text.size());
}
BENCHMARK(BM_LoadLargePlayerThroughTree)->Unit(benchmark::kMicrosecond);

void BM_LoadLargePlayerFromFile(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    // BM_RawReadLargeSave uses the same file name, but each of the two writes the file itself
    // first, so neither depends on the other having run.
    const auto path = BenchFolder() / "load.data";
    if (auto error = engine::WriteFileAtomically(path, text)) state.SkipWithError(error->c_str());
    for (auto _ : state) {
        // The file is read again in each pass, and repeated reads usually come from the system's
        // page cache, so this mostly shows copying and parsing and not the speed of the disk.
        auto read = engine::ReadFile(path);
        if (!read) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(SaveManager::ReadPlayer(*read));
    }
    Bytes(state, text.size());
}
BENCHMARK(BM_LoadLargePlayerFromFile)->Unit(benchmark::kMicrosecond);

// The baseline for BM_LoadLargePlayerFromFile: reading without parsing, so the difference between
// the two is the cost of building the player.
void BM_RawReadLargeSave(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    const auto path = BenchFolder() / "load.data";
    if (auto error = engine::WriteFileAtomically(path, text)) state.SkipWithError(error->c_str());
    for (auto _ : state) benchmark::DoNotOptimize(engine::ReadFile(path));
    Bytes(state, text.size());
}
BENCHMARK(BM_RawReadLargeSave)->Unit(benchmark::kMicrosecond);

}  // namespace
