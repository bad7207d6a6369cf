// Feeds arbitrary remote-configuration answers to the shipped content: every override must be
// applied whole or refused whole, and the registry must stay sound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/configs/ConfigManager.h"
#include "core/configs/MasterConfig.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using namespace archipel;

namespace {
struct Fixture {
    engine::Engine engine{[] {
        engine::EngineOptions options;
        options.contentFolder = engine::DefaultContentFolder();
        return options;
    }()};
    MasterConfig registry;
    Fixture() {
        engine::EngineLog::SetSink(nullptr);
        if (auto error = registry.LoadFolder(engine.ContentFolder(), ConfigManager::Kinds())) {
            fprintf(stderr, "content: %s\n", error->c_str());
            abort();
        }
        MasterConfig::SetCurrent(&registry);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const std::exception&) {
        return 0;
    }
    if (!doc.is_object()) return 0;
    for (auto& [key, value] : doc.items()) {
        auto id = MasterConfig::ParseRemoteKey(key);
        if (!id) continue;
        auto* config = fixture.registry.Find(*id);
        if (!config) continue;
        const std::string before = config->ToJson().dump();
        const std::string override = value.is_string() ? value.get<std::string>() : value.dump();
        if (!config->Overwrite(override, &fixture.registry)) {
            if (config->ToJson().dump() != before) __builtin_trap();  // a refused text changed something
        }
    }
    engine::EngineLog::Clear();
    return 0;
}
