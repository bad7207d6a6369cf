/*
 * Checks how a holder pairs saved records with the configurations of its kind. A test fills the
 * current registry, may place records in the holder as if they came from a save, then calls
 * Initialize, which drops records without a matching configuration, creates absent ones in
 * one-per-configuration mode and runs the hooks in order. The holder finds the registry through a
 * static pointer, so that pointer and the configurations must be in place first. Warnings are read
 * back from the engine log, which is cleared before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/configs/BaseData.h"
#include "core/configs/DataHolder.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/ScriptableConfig.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace data_holder_test {

// Has no fields of its own: these tests only need two kinds that the registry can tell apart.
class SampleConfig : public ConfigOf<SampleConfig> {
public:
    template <class V>
    void Fields(V& /*v*/) {}
};

class OtherConfig : public ConfigOf<OtherConfig> {
public:
    template <class V>
    void Fields(V& /*v*/) {}
};

class SampleData : public BaseDataOf<SampleConfig> {
public:
    int32_t value = 0;
    // Left out of Fields, so it counts the load calls on this object alone and never comes from a
    // save.
    int loadedCount = 0;  // not saved

    void OnDataLoaded() override { ++loadedCount; }

    template <class V>
    void Fields(V& v) {
        v("value", value);
        BaseFields(v);
        BaseProperties(v);
    }
};

// Records the order of the initialisation hooks.
class SampleHolder : public DataHolder<SampleData, SampleConfig> {
public:
    std::vector<std::string> calls;

    void ModifyNewData(SampleData& data) override { calls.push_back("new " + std::to_string(data.ID())); }
    void OnDataPrepared(SampleData& data) override {
        calls.push_back("prepared " + std::to_string(data.ID()));
    }
    void OnAllDataPrepared() override {
        calls.push_back("all prepared");
        DataHolder::OnAllDataPrepared();
    }
    void OnInitializationComplete() override {
        // The text depends on the flag, so the expected "complete" proves that isInitialized is
        // already set when this hook runs.
        calls.push_back(isInitialized ? "complete" : "complete before initialized");
    }
};

class DataHolderTest : public ::testing::Test {
protected:
    // Declared before the registry, so the engine is built first and destroyed last.
    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig reg;

    void SetUp() override {
        MasterConfig::SetCurrent(&reg);
        engine::EngineLog::Clear();
    }
    // The static pointer must be cleared here, because reg is destroyed with the fixture and the
    // pointer would otherwise dangle.
    void TearDown() override { MasterConfig::SetCurrent(nullptr); }

    template <class T>
    void AddConfig(uint64_t id) {
        auto config = std::make_unique<T>();
        config->id = id;
        config->name = std::string(T::KindName()) + " " + std::to_string(id);
        // A failed ASSERT returns from this helper only; the calling test goes on, with the
        // failure recorded.
        ASSERT_FALSE(reg.Add(std::move(config)).has_value());
    }
    // Three sample configurations and one of another kind.
    void AddSampleConfigs() {
        AddConfig<SampleConfig>(11);
        AddConfig<SampleConfig>(22);
        AddConfig<SampleConfig>(33);
        AddConfig<OtherConfig>(44);
    }
    // Plants a record the way a loaded save would leave it, so it must be called before
    // Initialize. The key and the record's own id are the same; templateID names the configuration
    // and may differ from both.
    static SampleData& Saved(SampleHolder& holder, uint64_t id, uint64_t templateID) {
        SampleData& data = holder.datas[id];
        data.SetID(id);
        data.templateID = templateID;
        return data;
    }
    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        // Reads all the lines the log keeps and returns the warnings oldest first, so tests can
        // compare their order too.
        for (const auto& line : engine::EngineLog::Last(engine::EngineLog::kKeptLines))
            if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
        return out;
    }
};

TEST_F(DataHolderTest, ANewGameGetsOneRecordPerConfigurationKeyedByItsId) {
    AddSampleConfigs();
    SampleHolder holder;
    holder.Initialize();

    ASSERT_EQ(holder.datas.size(), 3u);
    for (uint64_t id : {11u, 22u, 33u}) {
        ASSERT_EQ(holder.datas.count(id), 1u) << id;
        const SampleData& data = holder.datas.at(id);
        EXPECT_EQ(data.ID(), id);
        EXPECT_EQ(data.templateID, id);
        EXPECT_EQ(data.Config(), reg.Get<SampleConfig>(id));
        // once at creation and once when all records are prepared
        EXPECT_EQ(data.loadedCount, 2);
    }
    EXPECT_EQ(holder.configs.size(), 3u) << "the configuration of another kind is not bound";
    EXPECT_TRUE(holder.isInitialized);
    // The hooks run in three passes: all creations in configuration order, then all preparations,
    // then the two closing calls. A hook in the second pass can therefore count on the records of
    // the first.
    EXPECT_EQ(holder.calls,
              (std::vector<std::string>{"new 11", "new 22", "new 33", "prepared 11", "prepared 22",
                                        "prepared 33", "all prepared", "complete"}));
}

TEST_F(DataHolderTest, ASavedRecordKeepsItsValuesAndIsNotRecreated) {
    AddSampleConfigs();
    SampleHolder holder;
    Saved(holder, 22, 22).value = 5;
    holder.Initialize();
    EXPECT_EQ(holder.datas.size(), 3u);
    EXPECT_EQ(holder.datas.at(22).value, 5);
    // A record from a save skips the load call made at creation, so only the one from the final
    // pass is counted, against 2 for a new record.
    EXPECT_EQ(holder.datas.at(22).loadedCount, 1);
    EXPECT_EQ(holder.calls.front(), "new 11");
    EXPECT_EQ(std::count(holder.calls.begin(), holder.calls.end(), "new 22"), 0);
}

class DataHolderOrphans : public DataHolderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DataHolderOrphans, RecordsWhoseConfigurationIsGoneOrOfAnotherKindAreDropped) {
    AddSampleConfigs();
    SampleHolder holder;
    // Must be set before Initialize, which reads it to decide whether to create records. In the
    // many-per-configuration branch the record ids (5001 and up) are unrelated to the
    // configuration ids, so the check has to go through templateID.
    holder.useOneInstancePerConfig = GetParam();
    if (GetParam()) {
        Saved(holder, 11, 11).value = 1;
        Saved(holder, 99, 99);  // configuration removed since the save
        Saved(holder, 44, 44);  // the id now names a configuration of another kind
    } else {
        Saved(holder, 5001, 11).value = 1;
        Saved(holder, 5002, 99);
        Saved(holder, 5003, 44);
    }
    holder.Initialize();

    const uint64_t kept = GetParam() ? 11 : 5001;
    ASSERT_EQ(holder.datas.count(kept), 1u);
    EXPECT_EQ(holder.datas.at(kept).value, 1);
    for (auto& [id, data] : holder.datas) EXPECT_NE(data.Config(), nullptr) << id;
    // In one-per-configuration mode 11 survives, 99 and 44 go, and 22 and 33 are created, which
    // makes 3. In the other mode nothing is created, so only 5001 is left.
    EXPECT_EQ(holder.datas.size(), GetParam() ? 3u : 1u);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DataHolderOrphans, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnePerConfig" : "ManyPerConfig"; });

TEST_F(DataHolderTest, AManyPerConfigurationHolderCreatesNoRecordsItself) {
    AddSampleConfigs();
    SampleHolder holder;
    holder.useOneInstancePerConfig = false;
    holder.Initialize();
    EXPECT_TRUE(holder.datas.empty());
    EXPECT_EQ(holder.configs.size(), 3u);

    // Two records of one configuration cannot share its id as their key, so each gets a fresh id
    // that is neither 0 nor 11.
    SampleData* first = holder.CreateData(11, true);
    SampleData* second = holder.CreateData(11, true);
    EXPECT_NE(first->ID(), 11u);
    EXPECT_NE(first->ID(), 0u);
    EXPECT_NE(first->ID(), second->ID());
    EXPECT_EQ(holder.datas.size(), 2u);
    EXPECT_EQ(holder.GetAllDataByTemplateID(11).size(), 2u);
}

TEST_F(DataHolderTest, GetDataByTemplateIDCreatesOnceAndThenFindsTheSameRecord) {
    AddConfig<SampleConfig>(11);
    SampleHolder holder;
    // Initialize is not called here: the lookup works on its own, and asking without creation
    // gives null without a warning.
    EXPECT_EQ(holder.GetDataByTemplateID(11, false), nullptr);
    SampleData* first = holder.GetDataByTemplateID(11, true);
    SampleData* second = holder.GetDataByTemplateID(11, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->ID(), 11u);
    EXPECT_EQ(holder.datas.size(), 1u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(DataHolderTest, ALookupByIdOfAnotherKindFindsNothing) {
    AddSampleConfigs();
    EXPECT_EQ(reg.Get<SampleConfig>(44), nullptr);
    EXPECT_NE(reg.Get<OtherConfig>(44), nullptr);
    EXPECT_EQ(reg.Get<OtherConfig>(11), nullptr);
    EXPECT_EQ(reg.Get<SampleConfig>(12345), nullptr);
    SampleData data;
    // Config() looks up templateID among configurations of the record's own kind, so 44, an
    // OtherConfig, gives null just as an unknown id does, and quietly.
    data.templateID = 44;
    EXPECT_EQ(data.Config(), nullptr);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(DataHolderTest, ASecondInitializeIsRefusedWithAWarning) {
    AddConfig<SampleConfig>(11);
    SampleHolder holder;
    holder.Initialize();
    // Added after the first Initialize as a probe: had the second call done any work, a record for
    // 22 would appear and the load count of 11 would rise above 2.
    AddConfig<SampleConfig>(22);
    engine::EngineLog::Clear();
    holder.Initialize();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"SampleHolder is already initialized!"});
    EXPECT_EQ(holder.datas.size(), 1u);
    EXPECT_EQ(holder.datas.at(11).loadedCount, 2);
}

TEST_F(DataHolderTest, MissingRecordsAndConfigurationsAreReportedByIdAndType) {
    AddConfig<SampleConfig>(11);
    SampleHolder holder;
    holder.Initialize();
    EXPECT_NE(holder.GetData(11), nullptr);
    EXPECT_NE(holder.GetConfig(11), nullptr);
    EXPECT_TRUE(Warnings().empty());

    // Unlike GetDataByTemplateID, these lookups warn on a miss. Different ids, 77 and 78, show
    // which message belongs to which call.
    EXPECT_EQ(holder.GetData(77), nullptr);
    EXPECT_EQ(holder.GetConfig(78), nullptr);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Missing data with id 77 of type SampleData",
                                                    "Missing data config with id 78 of type SampleConfig"}));
}

TEST_F(DataHolderTest, GetAllDataReusesOneListUpToTheLimit) {
    AddSampleConfigs();
    SampleHolder holder;
    holder.Initialize();
    auto& all = holder.GetAllData();
    EXPECT_EQ(all.size(), 3u);
    auto& two = holder.GetAllData(2);
    // Both references name the same list, so the second call has already changed what the first
    // one returned: all now holds 2 entries as well. A caller that needs the list for longer must
    // copy it.
    EXPECT_EQ(&all, &two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->ID(), 11u);
    EXPECT_EQ(two[1]->ID(), 22u);
}

TEST_F(DataHolderTest, RemoveAllForgetsTheListedRecordsThatExist) {
    AddSampleConfigs();
    SampleHolder holder;
    holder.Initialize();
    // 404 has no record and is skipped without stopping the removal of 11 after it.
    holder.RemoveAll({33, 404, 11});
    ASSERT_EQ(holder.datas.size(), 1u);
    EXPECT_EQ(holder.datas.begin()->first, 22u);
}

TEST_F(DataHolderTest, AHolderBindsNothingWithoutARegistry) {
    // With no registry even a well-formed saved record has no configuration and is dropped, yet
    // the holder still counts as initialized.
    MasterConfig::SetCurrent(nullptr);
    SampleHolder holder;
    Saved(holder, 11, 11);
    holder.Initialize();
    EXPECT_TRUE(holder.datas.empty());
    EXPECT_TRUE(holder.isInitialized);
}

}  // namespace
}  // namespace archipel
