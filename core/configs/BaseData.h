#pragma once

#include <cstdint>

#include "core/configs/MasterConfig.h"

namespace archipel {

// Base of every saved record: the id of its configuration and its own id.
class BaseData {
public:
    uint64_t templateID = 0;

    virtual ~BaseData() = default;

    uint64_t ID() const { return id_; }
    void SetID(uint64_t value) { id_ = value; }
    // Rebuilds derived state after loading or creation.
    virtual void OnDataLoaded() {}

    // Saved members: a record writes its own fields, then these, then its properties.
    template <class V>
    void BaseFields(V& v) {
        v("templateID", templateID);
    }
    template <class V>
    void BaseProperties(V& v) {
        v("ID", id_);
    }

private:
    uint64_t id_ = 0;
};

// A record bound to a configuration of type TConfig, looked up on first use.
template <class TConfig>
class BaseDataOf : public BaseData {
public:
    TConfig* Config() const {
        if (!cachedConfig_) {
            if (auto* registry = MasterConfig::Current())
                cachedConfig_ = registry->template Get<TConfig>(templateID);
        }
        return cachedConfig_;
    }
    void OverrideConfig(TConfig* config) { cachedConfig_ = config; }

private:
    mutable TConfig* cachedConfig_ = nullptr;
};

}  // namespace archipel
