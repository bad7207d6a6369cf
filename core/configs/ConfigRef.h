#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/Fields.h"
#include "core/configs/MasterConfig.h"

namespace archipel {

using ConfigReferences = std::vector<ConfigReference>;

// A reference from one configuration to another, by id. 0 means none. Content files write the
// id; the loader refuses ids that do not exist or name a configuration of another kind.
template <class T>
class ConfigRef {
public:
    uint64_t id = 0;

    ConfigRef() = default;
    explicit ConfigRef(uint64_t configId) : id(configId) {}
    ConfigRef(const T* config) : id(config ? config->id : 0) {}  // NOLINT: like a pointer

    const T* Get() const {
        auto* registry = MasterConfig::Current();
        return registry && id != 0 ? registry->template Get<T>(id) : nullptr;
    }
    const T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void ReadJson(FieldReader& reader, const nlohmann::json& j) {
        if (j.is_null()) {
            id = 0;
            return;
        }
        reader.Read(j, id);
        if (id != 0 && reader.context) {
            static_cast<ConfigReferences*>(reader.context)
                ->push_back({id, std::string(engine::TypeNameOf<T>()),
                             [](const ScriptableConfig& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                             reader.Origin(), reader.Pointer()});
        }
    }
    OrderedJson WriteJson() const { return id; }
};

}  // namespace archipel
