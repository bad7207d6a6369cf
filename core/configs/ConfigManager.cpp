/*
 * Builds the configuration registry while the scene object loads, publishes it as the current one
 * in Awake and starts the remote fetch there, then withdraws it in OnDestroy.
 */
#include "core/configs/ConfigManager.h"

#include "core/app/ContentKinds.h"
#include "engine/Engine.h"

namespace archipel {

const ConfigKinds& ConfigManager::Kinds() {
    static const ConfigKinds kinds = [] {
        ConfigKinds k;
        RegisterContentKinds(k);
        return k;
    }();
    return kinds;
}

void ConfigManager::Load(const nlohmann::json& fields) {
    Singleton::Load(fields);
    auto registry = std::make_unique<MasterConfig>();
    auto& engine = engine::Engine::Current();
    if (auto error = registry->LoadFolder(engine.ContentFolder(), Kinds(), manifest_))
        throw engine::ContentError(*error);
    // Replaced only after the whole folder loaded: a throw above leaves the previous registry in
    // place.
    masterConfig = std::move(registry);
}

void ConfigManager::Awake() {
    if (!masterConfig) masterConfig = std::make_unique<MasterConfig>();
    MasterConfig::SetCurrent(masterConfig.get());
    RemoteConfigService = engine().Services().remoteConfig.get();
    masterConfig->Initialize(RemoteConfigService);
}

void ConfigManager::OnDestroy() {
    // Another registry may have become current meanwhile; that one is left alone.
    if (MasterConfig::Current() == masterConfig.get()) MasterConfig::SetCurrent(nullptr);
    RemoteConfigService = nullptr;
    Singleton<ConfigManager>::OnDestroy();
}

}  // namespace archipel
