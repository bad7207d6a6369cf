/*
 * Turns the catalogue's fields into name and id pairs by running a visitor over them, and builds
 * both the load check and the lookup by name on that one list. A field the visitor does not reach
 * is neither checked nor found.
 */
#include "core/audio/AudioWrapper.h"

#include <fmt/format.h>

#include "core/configs/MasterConfig.h"

namespace archipel {

namespace {

// Walks the catalogue's fields by name.
struct EntryLister {
    std::vector<std::pair<std::string, uint64_t>> entries;
    void operator()(const char* key, const ConfigRef<AudioEntry>& ref) { entries.emplace_back(key, ref.id); }
};

}  // namespace

void AudioWrapper::Load(const nlohmann::json& fields) {
    MonoBase::Load(fields);
    // With the registry loaded, a wrong id is a content error now rather than a silent sound later.
    if (auto* registry = MasterConfig::Current()) {
        for (const auto& [name, id] : Entries()) {
            // Id 0 means not authored, so it passes; any other id must exist and be an AudioEntry.
            if (id == 0) continue;
            auto* config = registry->Find(id);
            if (!config)
                throw engine::FieldError::AtKey(
                    name, fmt::format("unknown configuration id {} (expected an AudioEntry)", id));
            if (!dynamic_cast<AudioEntry*>(config))
                throw engine::FieldError::AtKey(
                    name, fmt::format("configuration {} ('{}') is a {}, expected an AudioEntry", id,
                                      config->name, config->Kind()));
        }
    }
}

std::vector<std::pair<std::string, uint64_t>> AudioWrapper::Entries() const {
    EntryLister lister;
    // Fields is not const because other visitors may write; EntryLister takes const references, so
    // casting const away changes nothing.
    const_cast<AudioWrapper&>(*this).Fields(lister);
    return std::move(lister.entries);
}

const AudioEntry* AudioWrapper::Find(const std::string& name) const {
    for (const auto& [entryName, id] : Entries()) {
        if (entryName != name) continue;
        auto* registry = MasterConfig::Current();
        // A matching name ends the search even when it yields nothing.
        return registry && id != 0 ? registry->Get<AudioEntry>(id) : nullptr;
    }
    return nullptr;
}

}  // namespace archipel
