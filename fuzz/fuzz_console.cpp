// Feeds arbitrary command lines to the console of a booted game: every line must be answered (or
// be a comment), and the player record must still write and read back the same afterwards.
//
// The game is booted once per process (a boot takes about a tenth of a second under the
// sanitizers) and each input is one command over it. The player is not put back from a snapshot
// between inputs: the scene (the buildings on their slots, the open windows, the subscriptions to
// the record's events) is built from the record at the boot and points into it, so a record
// swapped under a running scene would be a state the game never reaches. Instead the game starts
// afresh from an empty data folder every kFreshGameEvery inputs, so that what many inputs piled up
// (a far clock, a maxed player) is not what every later one is tried on.
//
// Its options (fuzz/corpus/console.options) leave out libFuzzer's leak check after every input:
// the game keeps what a command made (log lines, journal events, the record itself), so nearly
// every input looked like a leak and was run again with a scan of the whole heap. LeakSanitizer
// still checks at the end of the process. They also take the plain input schedule instead of the
// entropic one, whose bookkeeping per feature cost a third of a run over the game's many features.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

using namespace archipel;

namespace {

// Frames are where a run of the game spends its time (some 50 microseconds each under the
// sanitizers): one input runs at most this many. Any span of game time is still in reach, in
// long frames ("run 86400 0.0002" is one day in 17 frames); the console's own limit on frames is
// checked by its tests.
constexpr double kMaxFramesPerInput = 30;
constexpr int kFreshGameEvery = 20'000;
// A quit (the harness then boots the next start) or a restart costs a boot, some thousand inputs'
// worth: one is tried at most this often, the others are left out.
constexpr int kInputsPerBoot = 5'000;

// On a memory file system where there is one: the game saves every minute of play, with a sync.
std::filesystem::path DataFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto parent = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        return parent / ("archipel-fuzz-console-" + std::to_string(::getpid()));
    }();
    return folder;
}

void EmptyDataFolder() {
    const auto path = DataFolder();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    // Consent given and English chosen, so the boot runs through without questions.
    std::ofstream(path / "prefs.json") << R"({"gdpr": 1, "languageCode": "en", "playerChoosedLanguage": "true"})";
}

std::unique_ptr<Console> console;
int inputsSinceBoot = 0;
int inputsSinceStart = 0;  // since a boot or a restart
// Inputs left out (libFuzzer counts them as runs), told at the end of the process.
long leftOut = 0;
// The last record text read back and written again unchanged.
std::string lastReadBack;

void Boot() {
    console.reset();  // one game at a time: a host's end clears what the game set up
    inputsSinceBoot = 0;
    inputsSinceStart = 0;
    HostOptions options;
    options.dataFolder = DataFolder();
    options.contentFolder = engine::DefaultContentFolder();
    options.seed = 1;
    options.startUnix = 1'798'027'200.0;
    console = std::make_unique<Console>(options);
    if (auto error = console->Boot()) {
        std::fprintf(stderr, "boot: %s\n", error->c_str());
        std::abort();
    }
}

// Whether the line runs more frames than one input may take (it is left out, not run): a run of
// frames, or a finger held down for a while (at 60 frames per second). Numbers are read within
// the console's own ranges; outside them the console refuses the line without running a frame.
bool TooManyFrames(const std::string& line) {
    std::string error;
    const auto words = CommandArgs::Split(line, error);
    if (!words || words->empty()) return false;
    const auto& w = *words;
    try {
        double frames = 0;
        if (w[0] == "run" && (w.size() == 2 || w.size() == 3)) {
            const double seconds = CommandArgs::Number(w[1], "SECONDS", 0.0);
            frames = seconds * (w.size() == 3 ? CommandArgs::Number(w[2], "FPS", 0.0001, 1000.0) : 60.0);
        } else if (w[0] == "hold" && w.size() == 3) {
            frames = CommandArgs::Number(w[2], "SECONDS", 0.0, 3600.0) * 60.0;
        }
        return !(frames < kMaxFramesPerInput + 0.5);
    } catch (const ArgumentError&) {
        return false;
    }
}

// Whether the line quits or restarts the game while the last start is too recent.
bool StartsTooOften(const std::string& line) {
    std::string error;
    const auto words = CommandArgs::Split(line, error);
    if (!words || words->empty() || ((*words)[0] != "quit" && (*words)[0] != "restart")) return false;
    if (inputsSinceStart < kInputsPerBoot) return true;
    inputsSinceStart = 0;
    return false;
}

// After a command: the next start when the game quit, a fresh game now and then.
int Done() {
    if (console->QuitRequested()) {
        Boot();  // the next start, from what the quit saved
    } else if (++inputsSinceBoot >= kFreshGameEvery) {
        EmptyDataFolder();
        Boot();
    }
    engine::EngineLog::Clear();
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::EngineLog::SetSink(nullptr);
    EmptyDataFolder();
    Boot();
    // The game ends before the program's statics do: its listeners unsubscribe from event slots
    // that are statics of their own (a global game would outlive them and reach destroyed slots).
    std::atexit([] {
        console.reset();
        std::fprintf(stderr, "console: %ld inputs left out, not run\n", leftOut);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One command line: a newline would make it a script, which the console reads line by line.
    std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find_first_of("\r\n") != std::string::npos || TooManyFrames(line)) return ++leftOut, -1;
    ++inputsSinceStart;
    if (StartsTooOften(line)) return ++leftOut, -1;

    const auto answer = console->Execute(line);
    if (answer && (!answer->is_object() || !answer->contains("ok"))) __builtin_trap();

    // The record as it would be saved now reads back, the way a start reads it, to the same text.
    // Most commands leave it as it was: a text already read back is not read again.
    if (App::Player) {
        std::string written = SaveManager::SerializeText(*App::Player);
        if (written == lastReadBack) return Done();
        std::unique_ptr<Player> again;
        try {
            again = SaveManager::ReadPlayer(written);
        } catch (const std::exception&) {
            __builtin_trap();  // the game refused its own save
        }
        if (!again || SaveManager::SerializeText(*again) != written) __builtin_trap();
        lastReadBack = std::move(written);
    }
    return Done();
}
