/*
 * Times writing and reading a large save, split so that the share of each stage can be told apart.
 * Full saves and loads stand beside runs that only move ready-made text, only convert it, or take
 * the slower-looking route through a JSON tree. All of them start from the same late-game record,
 * and those that touch the disk share one temporary folder. Comparing two related results gives
 * the cost of the stage in which they differ.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"
#include "tests/support/LateGame.h"

using namespace archipel;

namespace {

// The late-game record the save tests check byte for byte.
std::unique_ptr<Player> LargePlayer() {
    auto player = std::make_unique<Player>();
    testing::MakeLateGame(*player);
    return player;
}

// A folder of this run, removed when the benchmarks end.
const std::filesystem::path& BenchFolder() {
    // The process id in the name keeps two runs at the same time out of each other's files.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("archipel-bench-save-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            // With an error code the removal reports failure instead of throwing, which must not
            // happen in a destructor.
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    // Created on the first call and destroyed at program exit, so benchmarks that never ask for it
    // create no folder.
    static const Folder folder;
    return folder.path;
}

// The same bytes without the sync to the disk: what the write costs the process itself.
bool WriteToPageCache(const std::filesystem::path& path, const std::string& text) {
    // Truncates and rewrites the file in place, with no temporary file or rename.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A short write counts as a failure, not just an error return.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The close stands first so that the descriptor is released even when the write failed.
    return ::close(fd) == 0 && ok;
}

// Call it after the timed loop, when the iteration count is final. The throughput comes from
// iterations times size: 1,000 rounds of 2,000 bytes count as 2,000,000 bytes.
void Bytes(benchmark::State& state, size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Saving as the game does (text, then temporary file, sync, rename), beside the same write of
// text made beforehand.
void BM_SaveLargePlayer(benchmark::State& state) {
    auto player = LargePlayer();
    // Kept outside the loop because the text itself dies with each iteration; the last size is
    // reported.
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveManager::SerializeText(*player);
        bytes = text.size();
        if (auto error = engine::WriteFileAtomically(BenchFolder() / "sv2.data", text))
            state.SkipWithError(error->c_str());
    }
    Bytes(state, bytes);
}
BENCHMARK(BM_SaveLargePlayer)->Unit(benchmark::kMicrosecond);

void BM_RawWriteLargeSave(benchmark::State& state) {
    // Made once before the timing, so the gap to BM_SaveLargePlayer is the cost of producing the
    // text.
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    for (auto _ : state) {
        if (auto error = engine::WriteFileAtomically(BenchFolder() / "raw.data", text))
            state.SkipWithError(error->c_str());
    }
    Bytes(state, text.size());
}
BENCHMARK(BM_RawWriteLargeSave)->Unit(benchmark::kMicrosecond);

// Serialises in every round like BM_SaveLargePlayer but skips the sync and the rename, so the gap
// between them is the price of the durable write.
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

// The plain write alone, the lower bound for the unsynced save above.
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
        // Marks the text as used, since nothing else reads it and the work could otherwise be
        // optimised away.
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
        // Indents by two spaces, leaves non-ASCII characters unescaped and replaces invalid UTF-8
        // instead of throwing.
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
    // The returned value is a temporary, so its destruction is part of each timed round.
    for (auto _ : state) benchmark::DoNotOptimize(SaveManager::ReadPlayer(text));
    Bytes(state, text.size());
}
BENCHMARK(BM_LoadLargePlayer)->Unit(benchmark::kMicrosecond);

void BM_LoadLargePlayerThroughTree(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    for (auto _ : state) {
        // Parse fills a record it is given, so each round needs a fresh one; building and freeing
        // it are timed too.
        auto player = std::make_unique<Player>();
        benchmark::DoNotOptimize(SaveManager::Parse(text, *player));
    }
    Bytes(state, text.size());
}
BENCHMARK(BM_LoadLargePlayerThroughTree)->Unit(benchmark::kMicrosecond);

// Adds the file read to BM_LoadLargePlayer. The file was written just before, so the reads usually
// come from the page cache and not from the disk.
void BM_LoadLargePlayerFromFile(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    const auto path = BenchFolder() / "load.data";
    if (auto error = engine::WriteFileAtomically(path, text)) state.SkipWithError(error->c_str());
    for (auto _ : state) {
        auto read = engine::ReadFile(path);
        if (!read) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(SaveManager::ReadPlayer(*read));
    }
    Bytes(state, text.size());
}
BENCHMARK(BM_LoadLargePlayerFromFile)->Unit(benchmark::kMicrosecond);

void BM_RawReadLargeSave(benchmark::State& state) {
    const std::string text = SaveManager::SerializeText(*LargePlayer());
    // Shares its file name with the benchmark above but writes the file itself, so it also works
    // when a filter runs it alone.
    const auto path = BenchFolder() / "load.data";
    if (auto error = engine::WriteFileAtomically(path, text)) state.SkipWithError(error->c_str());
    for (auto _ : state) benchmark::DoNotOptimize(engine::ReadFile(path));
    Bytes(state, text.size());
}
BENCHMARK(BM_RawReadLargeSave)->Unit(benchmark::kMicrosecond);

}  // namespace
