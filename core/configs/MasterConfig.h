#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/configs/ScriptableConfig.h"
#include "engine/Platform.h"

namespace archipel {

// Where a content document refers to another configuration, so the loader can check every
// reference once all files are read.
struct ConfigReference {
    uint64_t id = 0;
    std::string expectedKind;
    bool (*isExpectedKind)(const ScriptableConfig&) = nullptr;
    std::string origin;
    std::string pointer;
};

class MasterConfig;

// The kinds of configuration that content files may name, with a way to make each, and the checks
// a whole game's content must pass once every file is read.
class ConfigKinds {
public:
    using Creator = std::function<std::unique_ptr<ScriptableConfig>()>;
    // An error naming what is wrong, or none.
    using Check = std::function<std::optional<std::string>(const MasterConfig&)>;
    template <class T>
    void Register() {
        creators_[std::string(T::KindName())] = [] { return std::make_unique<T>(); };
    }
    std::unique_ptr<ScriptableConfig> Create(const std::string& kind) const {
        auto it = creators_.find(kind);
        return it == creators_.end() ? nullptr : it->second();
    }
    bool Has(const std::string& kind) const { return creators_.count(kind) > 0; }
    void AddCheck(Check check) { checks_.push_back(std::move(check)); }
    // The first error of the checks, in the order they were added.
    std::optional<std::string> RunChecks(const MasterConfig& registry) const {
        for (const auto& check : checks_)
            if (auto error = check(registry)) return error;
        return std::nullopt;
    }

private:
    std::map<std::string, Creator> creators_;
    std::vector<Check> checks_;
};

// The registry of every configuration of the game, in the order the content files list them.
class MasterConfig {
public:
    // The remote fetch has finished, successfully or not.
    static inline bool fetchCompleted = false;

    MasterConfig() = default;
    ~MasterConfig();
    MasterConfig(const MasterConfig&) = delete;
    MasterConfig& operator=(const MasterConfig&) = delete;

    // The registry the running game reads (set by the configuration manager).
    static MasterConfig* Current();
    static void SetCurrent(MasterConfig* registry);

    // Reads the manifest `master.json` of a content folder and every file it lists. Returns an error
    // naming the file, the JSON pointer and what was expected; on error the registry is left empty.
    std::optional<std::string> LoadFolder(const std::filesystem::path& folder, const ConfigKinds& kinds,
                                          const std::string& manifest = "master.json");
    // Reads one content document {"configs": [...]} into the registry.
    std::optional<std::string> LoadDocument(const nlohmann::json& doc, const std::string& origin,
                                            const ConfigKinds& kinds);
    // Checks the references collected while loading; call after the last document.
    std::optional<std::string> Validate();

    // Adds a configuration (content loading and tests). Refuses id 0 and ids or names in use.
    std::optional<std::string> Add(std::unique_ptr<ScriptableConfig> config);

    ScriptableConfig* Find(uint64_t id) const;
    ScriptableConfig* FindByName(const std::string& name) const;

    template <class T>
    T* Get() const {
        for (auto* c : order_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    T* Get(uint64_t id) const {
        return dynamic_cast<T*>(Find(id));
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto* c : order_)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    const std::vector<ScriptableConfig*>& All() const { return order_; }
    size_t Size() const { return order_.size(); }
    void Clear();

    // --- remote configuration (the service is the configuration manager's)
    // Starts the fetch; `inEditor` is never true here but kept for the rule it stands for.
    void Initialize(engine::RemoteConfigService* service);
    void FetchDataAsync();
    void FetchComplete(engine::RemoteConfigService::TaskStatus status);
    void ActivateAndUpdate();
    // Applies every active key that names a configuration; returns how many were applied.
    int UpdateConfigs();
    // "1234_5678" names configuration 12345678; nothing when the key is not an id.
    static std::optional<uint64_t> ParseRemoteKey(const std::string& key);

    // Checks a configuration's references against this registry (used by overrides).
    std::optional<std::string> CheckReferences(const std::vector<ConfigReference>& references) const;

private:
    std::vector<std::unique_ptr<ScriptableConfig>> owned_;
    std::vector<ScriptableConfig*> order_;
    std::unordered_map<uint64_t, ScriptableConfig*> byId_;
    std::unordered_map<std::string, ScriptableConfig*> byName_;
    std::vector<ConfigReference> pending_;
    engine::RemoteConfigService* service_ = nullptr;
};

}  // namespace archipel
