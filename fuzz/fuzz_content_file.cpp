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

// Once per process: the log is kept quiet (its lines are cleared after every input).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::EngineLog::SetSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Whichever way the run ends, so that no input leaves lines behind for the next.
    struct ClearLog {
        ~ClearLog() { engine::EngineLog::Clear(); }
    } clearLog;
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
    return 0;
}
