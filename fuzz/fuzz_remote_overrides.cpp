// Feeds arbitrary remote-configuration files to the shipped content through the same local
// service a start reads them with: every override must be applied whole or refused whole, and a
// refused one must leave its configuration as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/configs/ConfigManager.h"
#include "core/configs/MasterConfig.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"

using namespace archipel;

namespace {
// The file the service reads, on a memory file system where there is one: the input is written
// there for every run, and on a disk a truncated file that is written again is flushed at close,
// which cost most of a run.
std::filesystem::path InputFile() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto folder = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return folder / ("archipel-fuzz-remote-" + std::to_string(::getpid()) + ".json");
}

// Set up once per process: the shipped content, loaded as a start loads it.
struct Fixture {
    engine::Engine engine{[] {
        engine::EngineOptions options;
        options.contentFolder = engine::DefaultContentFolder();
        return options;
    }()};
    MasterConfig registry;
    std::filesystem::path file = InputFile();
    Fixture() {
        engine::EngineLog::SetSink(nullptr);
        if (auto error = registry.LoadFolder(engine.ContentFolder(), ConfigManager::Kinds())) {
            std::fprintf(stderr, "content: %s\n", error->c_str());
            std::abort();
        }
        MasterConfig::SetCurrent(&registry);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
};
Fixture* fixture = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Fixture once;
    fixture = &once;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(fixture->file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::LocalRemoteConfig service(fixture->file);
    service.FetchAsync(nullptr);
    service.ActivateAsync(nullptr);
    for (const std::string& key : service.ActiveKeys()) {
        auto id = MasterConfig::ParseRemoteKey(key);
        if (!id) continue;
        auto* config = fixture->registry.Find(*id);
        if (!config) continue;
        const std::string before = config->ToJson().dump();
        if (!config->Overwrite(service.GetValue(key), &fixture->registry)) {
            if (config->ToJson().dump() != before) __builtin_trap();  // a refused text changed something
        }
    }
    engine::EngineLog::Clear();
    return 0;
}
