// Feeds arbitrary command lines to the console of a booted game: every line must be answered (or
// be a comment), and the player record must still write and read back the same afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/archipel/console/Console.h"
#include "core/app/App.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

using namespace archipel;

namespace {

std::filesystem::path DataFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("archipel-fuzz-console-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        // Consent given and English chosen, so the boot runs through without questions.
        std::ofstream(path / "prefs.json") << R"({"gdpr": 1, "languageCode": "en", "playerChoosedLanguage": "true"})";
        return path;
    }();
    return folder;
}

std::unique_ptr<Console> BootedConsole() {
    engine::EngineLog::SetSink(nullptr);
    HostOptions options;
    options.dataFolder = DataFolder();
    options.contentFolder = engine::DefaultContentFolder();
    options.seed = 1;
    options.startUnix = 1'798'027'200.0;
    auto console = std::make_unique<Console>(options);
    if (auto error = console->Boot()) {
        std::fprintf(stderr, "boot: %s\n", error->c_str());
        std::abort();
    }
    return console;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<Console> console = BootedConsole();
    // One command line: a newline would make it a script, which the console reads line by line.
    std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find_first_of("\r\n") != std::string::npos) return -1;

    const auto answer = console->Execute(line);
    if (answer && (!answer->is_object() || !answer->contains("ok"))) __builtin_trap();

    if (App::Player) {
        const std::string written = SaveManager::SerializeText(*App::Player);
        Player again;
        if (!SaveManager::Parse(written, again)) __builtin_trap();
        if (SaveManager::SerializeText(again) != written) __builtin_trap();
    }
    if (console->QuitRequested()) console = BootedConsole();
    engine::EngineLog::Clear();
    return 0;
}
