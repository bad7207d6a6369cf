/*
 * Keeps the records of one kind together with the configurations they belong to. Saved records
 * arrive through Fields; Initialize then matches them against the current MasterConfig, fills gaps
 * through CreateData and runs the preparation hooks. Afterwards callers look records up by their
 * own id or by template id. Pointers handed out aim into the datas map, so they survive insertions
 * but not the removal of their record.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "core/common/Rnd.h"
#include "core/configs/BaseData.h"
#include "core/configs/MasterConfig.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace archipel {

// Owns every record of one kind, keyed by record id, and binds them to the configurations of
// the matching type: drops records whose configuration is gone and creates the missing ones.
template <class TData, class TConfig>
class DataHolder {
public:
    std::map<uint64_t, TData> datas;
    std::map<uint64_t, TConfig*> configs;
    std::vector<TData*> dataWorkList;
    bool isInitialized = false;
    // When true, a record's id equals its configuration's id; when false, records get random ids
    // and Initialize creates none.
    bool useOneInstancePerConfig = true;

    DataHolder() { dataWorkList.reserve(30); }
    virtual ~DataHolder() = default;
    // A copy would carry work-list pointers into the original's records.
    DataHolder(const DataHolder&) = delete;
    DataHolder& operator=(const DataHolder&) = delete;

    // The registry must be current before this runs: without one no configurations are listed, and
    // a record with no cached configuration is dropped. A new record passes through CreateData,
    // ModifyNewData, OnDataPrepared and OnAllDataPrepared in that order, so by default its
    // OnDataLoaded runs twice and has to tolerate that.
    virtual void Initialize() {
        if (isInitialized) {
            engine::EngineLog::Warning(fmt::format("{} is already initialized!", HolderName()));
            return;
        }
        std::vector<TConfig*> all;
        if (auto* registry = MasterConfig::Current()) all = registry->template GetAll<TConfig>();

        // Records whose configuration is gone (or changed kind) are dropped.
        std::vector<uint64_t> ids;
        // Ids are gathered first because erasing inside a range loop over datas would invalidate
        // its iterator.
        for (auto& [id, data] : datas) ids.push_back(id);
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (!datas.at(*it).Config()) datas.erase(*it);

        for (auto* config : all) {
            configs[config->id] = config;
            if (useOneInstancePerConfig && datas.count(config->id) == 0) {
                TData& data = *CreateData(config->id, true);
                data.SetID(config->id);
                ModifyNewData(data);
            }
        }
        // Runs once all records exist, so a hook can look up other records of this holder.
        for (auto& [id, data] : datas) OnDataPrepared(data);
        OnAllDataPrepared();
        isInitialized = true;
        OnInitializationComplete();
    }

    virtual void OnInitializationComplete() {}
    virtual void ModifyNewData(TData& /*data*/) {}

    // Builds a record for a template id without calling ModifyNewData; Initialize does that
    // itself. In one-instance mode an existing record under the same id is overwritten.
    virtual TData* CreateData(uint64_t tplID, bool addToDatas) {
        TData data;
        data.templateID = tplID;
        data.SetID(useOneInstancePerConfig ? tplID : Rnd::UniqueID());
        if (!useOneInstancePerConfig) {
            // A fixed seed replays the same ids in every session; never reuse one that is taken.
            while (datas.count(data.ID()) > 0 || data.ID() == 0) data.SetID(Rnd::UniqueID());
        }
        // A record that is not kept lives in the single scratch_ slot, so the next such call
        // overwrites what this pointer shows.
        if (!addToDatas) {
            scratch_ = std::move(data);
            scratch_.OnDataLoaded();
            return &scratch_;
        }
        auto& stored = datas[data.ID()];
        stored = std::move(data);
        // Called after the move, on the object at its final address, so derived state may point
        // into the record.
        stored.OnDataLoaded();
        return &stored;
    }

    virtual void OnDataPrepared(TData& /*data*/) {}
    virtual void OnAllDataPrepared() {
        for (auto& [id, data] : datas) data.OnDataLoaded();
    }
    virtual void ResetState() {}

    virtual void Remove(uint64_t id) { datas.erase(id); }
    virtual void RemoveAll(const std::vector<uint64_t>& ids) {
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) datas.erase(*it);
    }

    // A missing id logs a warning; code that merely probes for a record should search datas
    // instead.
    TData* GetData(uint64_t dataID) {
        auto it = datas.find(dataID);
        if (it == datas.end()) {
            engine::EngineLog::Warning(fmt::format("Missing data with id {} of type {}", dataID, DataName()));
            return nullptr;
        }
        return &it->second;
    }

    TConfig* GetConfig(uint64_t configID) {
        auto it = configs.find(configID);
        if (it == configs.end()) {
            engine::EngineLog::Warning(
                fmt::format("Missing data config with id {} of type {}", configID, ConfigName()));
            return nullptr;
        }
        return it->second;
    }

    // The same list object every call: copy it to keep it.
    std::vector<TData*>& GetAllData(int32_t limit = 2147483647) {
        dataWorkList.clear();
        // Records come in ascending id order and the limit is tested before each push: a limit of
        // 2 over five records gives the two lowest ids, and zero or less gives an empty list.
        for (auto& [id, data] : datas) {
            if (static_cast<int64_t>(dataWorkList.size()) >= limit) break;
            dataWorkList.push_back(&data);
        }
        return dataWorkList;
    }

    std::vector<TConfig*> GetAllConfigs() const {
        std::vector<TConfig*> out;
        for (auto& [id, config] : configs) out.push_back(config);
        return out;
    }
    template <class T>
    std::vector<T*> GetAllConfigs() const {
        std::vector<T*> out;
        for (auto& [id, config] : configs)
            if (auto* t = dynamic_cast<T*>(config)) out.push_back(t);
        return out;
    }

    // With several records of one template, the lowest record id wins. Records whose configuration
    // cannot be found are passed over, so they do not prevent creation.
    TData* GetDataByTemplateID(uint64_t templateID, bool createNewIfNull) {
        for (auto& [id, data] : datas)
            if (data.templateID == templateID && data.Config()) return &data;
        return createNewIfNull ? CreateData(templateID, true) : nullptr;
    }

    std::vector<TData*> GetAllDataByTemplateID(uint64_t templateID) {
        std::vector<TData*> out;
        for (auto& [id, data] : datas)
            if (data.templateID == templateID && data.Config()) out.push_back(&data);
        return out;
    }

    // The saved part: only the records.
    template <class V>
    void Fields(V& v) {
        v("datas", datas);
    }

protected:
    // The class has virtual methods, so typeid yields the derived holder's type and the warning
    // names the real holder.
    std::string HolderName() const { return engine::DemangledTypeName(typeid(*this)); }
    static std::string DataName() { return std::string(engine::TypeNameOf<TData>()); }
    static std::string ConfigName() { return std::string(engine::TypeNameOf<TConfig>()); }

private:
    TData scratch_;
};

}  // namespace archipel
