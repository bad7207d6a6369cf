// Feeds arbitrary bytes as a content file, read as the loader reads one ({"configs": [...]}), into
// a registry of every configuration kind: it must load or answer an error, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/configs/ConfigManager.h"
#include "core/configs/MasterConfig.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

using namespace archipel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::EngineLog::SetSink(nullptr);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    try {
        doc = engine::JsonText::Parse(text);
    } catch (const engine::JsonTextError&) {
        return 0;
    }
    MasterConfig registry;
    auto error = registry.LoadDocument(doc, "fuzz.json", ConfigManager::Kinds());
    if (!error) error = registry.Validate();
    (void)error;
    engine::EngineLog::Clear();
    return 0;
}
