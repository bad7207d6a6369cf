#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/Singleton.h"
#include "core/configs/MasterConfig.h"

namespace archipel {

// The scene object that holds the configuration registry. Its authored field "master" names the
// content manifest; the registry is read while the scene loads, so broken content stops the boot
// with the loader's message.
class ConfigManager : public Singleton<ConfigManager> {
public:
    std::unique_ptr<MasterConfig> masterConfig;
    // The remote-configuration service the registry fetches from.
    static inline engine::RemoteConfigService* RemoteConfigService = nullptr;

    template <class V>
    void Fields(V& v) {
        v("master", manifest_);
    }
    void Load(const nlohmann::json& fields) override;

    template <class T>
    T* Get() const {
        return masterConfig ? masterConfig->template Get<T>() : nullptr;
    }
    template <class T>
    T* Get(uint64_t id) const {
        return masterConfig ? masterConfig->template Get<T>(id) : nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        return masterConfig ? masterConfig->template GetAll<T>() : std::vector<T*>{};
    }
    template <class T>
    static T* GetStatic() {
        auto* m = Instance();
        return m ? m->template Get<T>() : nullptr;
    }
    template <class T>
    static T* GetStatic(uint64_t id) {
        auto* m = Instance();
        return m ? m->template Get<T>(id) : nullptr;
    }
    template <class T>
    static std::vector<T*> GetAllStatic() {
        auto* m = Instance();
        return m ? m->template GetAll<T>() : std::vector<T*>{};
    }

    // Every configuration kind the content may name.
    static const ConfigKinds& Kinds();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string manifest_ = "master.json";
};

}  // namespace archipel
