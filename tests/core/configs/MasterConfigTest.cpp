/*
 * Checks the configuration registry from loading to remote overrides. Documents are parsed into
 * typed objects by kind, and Validate then checks the references between them, which can only be
 * done once everything is loaded. Later changes go through Overwrite, which applies a JSON text
 * entirely or not at all. The remote tests feed that same path from a fetch: keys become ids,
 * values become overwrites, and the work finishes over a few engine frames. They share static
 * flags that have to be reset before each fetch.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/app/LoadingPanel.h"
#include "core/app/ThreadDispatcher.h"
#include "core/configs/ConfigRef.h"
#include "core/configs/MasterConfig.h"
#include "core/configs/ScriptableConfig.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace master_config_test {

class Metal : public ConfigOf<Metal> {
public:
    double weight = 1.0;
    template <class V>
    void Fields(V& v) {
        v("weight", weight);
    }
};

// Covers the field shapes the loader must handle: a number, a list of texts, a reference and a
// list of references. The defaults (3 and "default") differ from empty values, so a test can tell
// an absent field from an empty one.
class Tool : public ConfigOf<Tool> {
public:
    int32_t power = 3;
    std::vector<std::string> tags{"default"};
    ConfigRef<Metal> metal;
    std::vector<ConfigRef<Metal>> spares;
    template <class V>
    void Fields(V& v) {
        // The order of these calls is also the order in which ToJson writes the fields and in
        // which an error message lists them.
        v("power", power);
        v("tags", tags);
        v("metal", metal);
        v("spares", spares);
    }
};

ConfigKinds TestKinds() {
    ConfigKinds kinds;
    kinds.Register<Metal>();
    kinds.Register<Tool>();
    return kinds;
}

nlohmann::json Doc(const char* text) {
    return nlohmann::json::parse(text);
}

class MasterConfigTest : public ::testing::Test {
protected:
    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig registry;
    ConfigKinds kinds = TestKinds();

    void SetUp() override { MasterConfig::SetCurrent(&registry); }

    // Loads and validates in one go, for tests that need sound content. Tests about errors call
    // the two steps themselves, because each step reports different faults.
    void Load(const char* text) {
        auto error = registry.LoadDocument(Doc(text), "tools.json", kinds);
        ASSERT_FALSE(error.has_value()) << *error;
        auto check = registry.Validate();
        ASSERT_FALSE(check.has_value()) << *check;
    }
};

TEST_F(MasterConfigTest, LoadsKindsInFileOrderWithLookups) {
    // The axe names 12 before bronze appears in the document. This is allowed, since references
    // are checked only by Validate, after loading.
    Load(R"({"configs": [
        {"kind": "Metal", "id": 11, "name": "iron", "weight": 7.5},
        {"kind": "Tool", "id": 20, "name": "axe", "power": 9, "metal": 11, "spares": [11, 12]},
        {"kind": "Metal", "id": 12, "name": "bronze"}]})");
    ASSERT_EQ(registry.Size(), 3u);
    EXPECT_EQ(registry.Get<Metal>()->name, "iron") << "the first of its kind in file order";
    EXPECT_EQ(registry.GetAll<Metal>().size(), 2u);
    ASSERT_NE(registry.Get<Tool>(20), nullptr);
    EXPECT_EQ(registry.Get<Metal>(20), nullptr) << "an id of another kind gives nothing";
    EXPECT_EQ(registry.Get<Tool>(999), nullptr);
    auto* axe = registry.Get<Tool>(20);
    EXPECT_EQ(axe->power, 9);
    EXPECT_EQ(axe->tags, std::vector<std::string>{"default"}) << "absent fields keep their defaults";
    EXPECT_EQ(axe->metal->name, "iron");
    // Bronze gives no weight in the document, so it keeps the 1.0 from the class.
    EXPECT_DOUBLE_EQ(registry.Get<Metal>(12)->weight, 1.0);
    EXPECT_EQ(registry.FindByName("bronze")->id, 12u);
    // The output starts with kind, id and name, writes references as plain ids and includes values
    // still at their default, such as tags.
    auto json = axe->ToJson();
    EXPECT_EQ(
        json.dump(),
        R"({"kind":"Tool","id":20,"name":"axe","power":9,"tags":["default"],"metal":11,"spares":[11,12]})");
}

TEST_F(MasterConfigTest, LoaderErrorsNameTheFileThePointerAndWhatWasExpected) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // Each error gives the file, a JSON pointer to the spot and what was expected there. Indices
    // count from 0, so '/configs/0/tags/1' is the second tag of the first configuration. For a
    // duplicate id or name the pointer goes to the later of the two. 3000000000 is refused because
    // power is an int32_t, which ends at 2147483647.
    const Case cases[] = {
        {R"({"config": []})", "tools.json: at '/configs': expected an array of configurations"},
        {R"({"configs": [{"id": 1, "name": "x"}]})", "tools.json: at '/configs/0/kind': is missing"},
        {R"({"configs": [{"kind": "Hammer", "id": 1, "name": "x"}]})",
         "tools.json: at '/configs/0/kind': unknown kind 'Hammer'"},
        {R"({"configs": [{"kind": "Metal", "id": -1, "name": "x"}]})",
         "tools.json: at '/configs/0/id': expected a whole number that is not negative"},
        {R"({"configs": [{"kind": "Metal", "id": 0, "name": "x"}]})",
         "tools.json: at '/configs/0/id': expected an id other than 0"},
        {R"({"configs": [{"kind": "Metal", "id": 1, "name": ""}]})",
         "tools.json: at '/configs/0/name': expected a name"},
        {R"({"configs": [{"kind": "Metal", "id": 1, "name": "x", "weight": "heavy"}]})",
         "tools.json: at '/configs/0/weight': expected a number"},
        {R"({"configs": [{"kind": "Metal", "id": 1, "name": "x", "wieght": 2}]})",
         "tools.json: at '/configs/0/wieght': unknown field (did you mean 'weight'?); the fields are weight"},
        {R"({"configs": [{"kind": "Tool", "id": 1, "name": "x", "tags": [], "Power": 2}]})",
         "tools.json: at '/configs/0/Power': unknown field (did you mean 'power'?); the fields are power, "
         "tags, "
         "metal, spares"},
        {R"({"configs": [{"kind": "Tool", "id": 1, "name": "x", "tags": ["a", 5]}]})",
         "tools.json: at '/configs/0/tags/1': expected a text"},
        {R"({"configs": [{"kind": "Tool", "id": 1, "name": "x", "power": 3000000000}]})",
         "tools.json: at '/configs/0/power': expected a whole number in range"},
        {R"({"configs": [{"kind": "Metal", "id": 1, "name": "x"}, {"kind": "Metal", "id": 1, "name": "y"}]})",
         "tools.json: at '/configs/1': id 1 is used by both 'x' and 'y'"},
        {R"({"configs": [{"kind": "Metal", "id": 1, "name": "x"}, {"kind": "Metal", "id": 2, "name": "x"}]})",
         "tools.json: at '/configs/1': name 'x' is used by both 1 and 2"},
    };
    for (const auto& c : cases) {
        // A new registry for each row, because the rows reuse id 1 and name "x" and would
        // otherwise collide with one another.
        MasterConfig fresh;
        auto error = fresh.LoadDocument(Doc(c.doc), "tools.json", kinds);
        ASSERT_TRUE(error.has_value()) << c.doc;
        EXPECT_EQ(*error, c.error);
    }
}

TEST_F(MasterConfigTest, ReferencesMustNameAnExistingConfigurationOfTheRightKind) {
    // Loading succeeds although 20 is the axe itself, a Tool in a list of Metal references; only
    // Validate knows all the kinds.
    ASSERT_FALSE(registry
                     .LoadDocument(Doc(R"({"configs": [
        {"kind": "Tool", "id": 20, "name": "axe", "spares": [11, 20]},
        {"kind": "Metal", "id": 11, "name": "iron"}]})"),
                                   "tools.json", kinds)
                     .has_value());
    auto error = registry.Validate();
    ASSERT_TRUE(error.has_value());
    // The pointer ends in /1 because the first spare, 11, is a valid Metal even though it is
    // defined after the axe.
    EXPECT_EQ(*error,
              "tools.json: at '/configs/0/spares/1': configuration 20 ('axe') is a Tool, expected a Metal");

    // A separate registry, since id 20 and the name "axe" are already taken in the first one.
    MasterConfig other;
    ASSERT_FALSE(
        other
            .LoadDocument(Doc(R"({"configs": [{"kind": "Tool", "id": 20, "name": "axe", "metal": 77}]})"),
                          "tools.json", kinds)
            .has_value());
    error = other.Validate();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "tools.json: at '/configs/0/metal': unknown configuration id 77 (expected a Metal)");
}

TEST_F(MasterConfigTest, FolderLoadingFollowsTheManifestAndRefusesUnsafeNames) {
    testing::TempFolder folder;
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // LoadFolder reads the file.
    std::ofstream(folder.Path() / "master.json") << R"({"files": ["metals.json", "tools.json"]})";
    std::ofstream(folder.Path() / "metals.json")
        << R"({"configs": [{"kind": "Metal", "id": 11, "name": "iron"}]})";
    std::ofstream(folder.Path() / "tools.json")
        << R"({"configs": [{"kind": "Tool", "id": 20, "name": "axe", "metal": 11}]})";
    MasterConfig ok;
    ASSERT_FALSE(ok.LoadFolder(folder.Path(), kinds).has_value());
    EXPECT_EQ(ok.Size(), 2u);

    // Opening the file again truncates it, so the cut-off text replaces the valid one.
    std::ofstream(folder.Path() / "tools.json")
        << R"({"configs": [{"kind": "Tool", "id": 20, "name": "axe", "metal": 1)";
    MasterConfig broken;
    auto error = broken.LoadFolder(folder.Path(), kinds);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("tools.json: not valid JSON"), std::string::npos) << *error;
    // metals.json is listed first and is still valid, but its iron must not stay behind either: a
    // failed load leaves the registry empty rather than half filled.
    EXPECT_EQ(broken.Size(), 0u) << "nothing of broken content stays";

    // The manifest may only name files inside the content folder, so a path that climbs out is
    // refused with a pointer to the entry.
    std::ofstream(folder.Path() / "master.json") << R"({"files": ["../secrets.json"]})";
    MasterConfig escaping;
    error = escaping.LoadFolder(folder.Path(), kinds);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("at '/files/0': expected the name of a file in the content folder"),
              std::string::npos);
}

TEST_F(MasterConfigTest, OverwriteChangesOnlyTheListedFieldsAndRefusesWhatDoesNotFit) {
    Load(R"({"configs": [
        {"kind": "Metal", "id": 11, "name": "iron"},
        {"kind": "Tool", "id": 20, "name": "axe", "power": 9, "tags": ["sharp"], "metal": 11}]})");
    auto* axe = registry.Get<Tool>(20);
    // A field that is not listed, here tags, keeps the value it was loaded with, not the class
    // default.
    EXPECT_TRUE(axe->Overwrite(R"({"power": 12})"));
    EXPECT_EQ(axe->power, 12);
    EXPECT_EQ(axe->tags, std::vector<std::string>{"sharp"});

    struct Case {
        const char* text;
        const char* logged;
    };
    // The first row has a valid power of 1 next to a bad tag, so it shows that nothing is written
    // until the whole text has been checked. In the second, 20 is the axe itself, so the kind of a
    // reference is checked here as it is in Validate.
    const Case refused[] = {
        {R"({"power": 1, "tags": [1]})", "at '/tags/0': expected a text"},
        {R"({"metal": 20})", "is a Tool, expected a Metal"},
        {R"({"id": 5})", "cannot be overwritten"},
        {R"([1, 2])", "expected a JSON object"},
        {R"({"power": )", "parse error"},
    };
    for (const auto& c : refused) {
        engine::EngineLog::Clear();
        EXPECT_FALSE(axe->Overwrite(c.text)) << c.text;
        EXPECT_EQ(axe->power, 12) << "a refused text changes nothing: " << c.text;
        // The log was cleared at the top of the loop, so this line can only come from the current
        // row.
        auto lines = engine::EngineLog::Last(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
    }
}

TEST(RemoteKey, UnderscoresAreDigitGroupSeparators) {
    struct Case {
        const char* key;
        std::optional<uint64_t> id;
    };
    // Underscores may stand anywhere, but at least one digit has to remain, so "___" gives no id.
    // The two long rows straddle the uint64_t limit: the largest value is accepted, and one more
    // is refused instead of wrapping round to 0.
    const Case cases[] = {
        {"1234_5678", 12345678},
        {"12345678", 12345678},
        {"_1_2_", 12},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {"___", std::nullopt},
        {"12a", std::nullopt},
        {"-5", std::nullopt},
        {"ads_config", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MasterConfig::ParseRemoteKey(c.key), c.id) << c.key;
}

// A remote service whose answers the test controls.
class ScriptedRemote : public engine::RemoteConfigService {
public:
    std::vector<std::pair<std::string, std::string>> values;
    // The third value is the fetch time and the fourth the end of throttling, as the log texts
    // show: "last fetch time 1" and, in the failure test, "throttled until 500".
    std::optional<FetchInfo> info = FetchInfo{FetchStatus::Success, FailureReason::None, 1, 0};
    TaskStatus status = TaskStatus::Completed;

    // Calls back before returning, so a fetch needs no waiting and no second thread.
    void FetchAsync(std::function<void(TaskStatus)> done) override { done(status); }
    std::optional<FetchInfo> LastFetchInfo() const override { return info; }
    void ActivateAsync(std::function<void(bool)> done) override { done(true); }
    std::vector<std::string> ActiveKeys() const override {
        std::vector<std::string> keys;
        // Keeps the order of values, which fixes the order in which the overwrites are logged.
        for (auto& [k, v] : values) keys.push_back(k);
        return keys;
    }
    std::string GetValue(const std::string& key) const override {
        for (auto& [k, v] : values)
            if (k == key) return v;
        // An unknown key gives an empty text, which the registry treats as nothing to overwrite.
        return {};
    }
};

class RemoteConfigTest : public MasterConfigTest {
protected:
    void SetUp() override {
        // The base step comes first because it makes the registry current. The iron gets the id
        // 12345678 so that the key "1234_5678" can find it.
        MasterConfigTest::SetUp();
        Load(R"({"configs": [
            {"kind": "Metal", "id": 12345678, "name": "iron", "weight": 7},
            {"kind": "Tool", "id": 20, "name": "axe", "power": 9, "tags": ["sharp"]}]})");
        engine.CreateObject("Dispatcher").AddComponent<ThreadDispatcher>();
        // Both flags are static and outlive a test. A LoadingDone left true by an earlier test
        // would make the registry ignore the fetched values.
        MasterConfig::fetchCompleted = false;
        LoadingPanel::LoadingDone = false;
    }
    // Fetch, then run the frames in which the main thread continues.
    void Fetch(engine::RemoteConfigService& service) {
        registry.Initialize(&service);
        // Initialize alone is not enough: the rest of the work runs while the engine steps,
        // through the dispatcher added in SetUp.
        for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (auto& l : engine::EngineLog::Last(50)) out.push_back(l.text);
        return out;
    }
    ScriptedRemote remote;
};

TEST_F(RemoteConfigTest, KeysNameConfigurationIdsAndValuesOverwriteListedFields) {
    // The keys 99 and "not-an-id" match no configuration. They are skipped without a log line and
    // do not stop the others, as the exact list below shows.
    remote.values = {{"1234_5678", R"({"weight": 2.5})"},
                     {"20", R"({"power": 40})"},
                     {"99", R"({"x": 1})"},
                     {"not-an-id", "{}"}};
    engine::EngineLog::Clear();
    Fetch(remote);
    EXPECT_TRUE(MasterConfig::fetchCompleted);
    EXPECT_DOUBLE_EQ(registry.Get<Metal>(12345678)->weight, 2.5);
    EXPECT_EQ(registry.Get<Tool>(20)->power, 40);
    EXPECT_EQ(registry.Get<Tool>(20)->tags, std::vector<std::string>{"sharp"});
    const auto logs = LogTexts();
    const std::vector<std::string> expected = {"Fetch completed successfully!",
                                               "Remote data fetch success (last fetch time 1). Activating...",
                                               "Remote data activation completed",
                                               "Updating local configs...",
                                               "<color=green>iron overwritten completed</color>",
                                               "<color=green>axe overwritten completed</color>",
                                               "Configs updated..."};
    EXPECT_EQ(logs, expected);
}

TEST_F(RemoteConfigTest, EmptyValuesAndLateResultsChangeNothing) {
    // An empty value is not parsed at all, so the axe keeps its power of 9.
    remote.values = {{"20", ""}};
    Fetch(remote);
    EXPECT_EQ(registry.Get<Tool>(20)->power, 9);

    remote.values = {{"20", R"({"power": 1})"}};
    MasterConfig::fetchCompleted = false;
    // Once loading is over, fetched values are no longer applied, so configurations do not change
    // under a running game. The fetch is still marked as completed.
    LoadingPanel::LoadingDone = true;  // the boot went on without waiting
    Fetch(remote);
    EXPECT_TRUE(MasterConfig::fetchCompleted);
    EXPECT_EQ(registry.Get<Tool>(20)->power, 9);
}

TEST_F(RemoteConfigTest, FailedFetchesAreLoggedAndTheGameRunsOnAuthoredValues) {
    struct Case {
        engine::RemoteConfigService::TaskStatus status;
        engine::RemoteConfigService::FetchStatus fetch;
        engine::RemoteConfigService::FailureReason reason;
        std::vector<std::string> logs;
    };
    using S = engine::RemoteConfigService;
    // In each pair of log lines the first follows from the task status and the second from the
    // fetch info. The last row shows that they are independent: the task completed, but the fetch
    // is still pending, so nothing is activated.
    const Case cases[] = {
        {S::TaskStatus::Faulted,
         S::FetchStatus::Failure,
         S::FailureReason::Error,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {S::TaskStatus::Cancelled,
         S::FetchStatus::Failure,
         S::FailureReason::Throttled,
         {"Fetch cancelled", "Fetch throttled until 500"}},
        {S::TaskStatus::Completed,
         S::FetchStatus::Pending,
         S::FailureReason::None,
         {"Fetch completed successfully!", "Latest Fetch call still pending."}},
    };
    // LoadingDone stays false throughout, so a power still at 9 is due to the failed fetch and not
    // to a late result. fetchCompleted must turn true even on failure, so that code waiting for it
    // can go on.
    for (const auto& c : cases) {
        remote.status = c.status;
        remote.info = S::FetchInfo{c.fetch, c.reason, 1, 500};
        remote.values = {{"20", R"({"power": 1})"}};
        MasterConfig::fetchCompleted = false;
        engine::EngineLog::Clear();
        Fetch(remote);
        EXPECT_TRUE(MasterConfig::fetchCompleted);
        EXPECT_EQ(LogTexts(), c.logs);
        EXPECT_EQ(registry.Get<Tool>(20)->power, 9);
    }
}

TEST_F(RemoteConfigTest, LocalFileServiceServesObjectsAndTexts) {
    testing::TempFolder folder;
    const auto file = folder.Path() / "remote.json";
    // A value may be an object or a text that holds JSON. In the raw string the backslashes reach
    // the file, where they escape the inner quotes, so the second value reads {"power": 5}.
    std::ofstream(file) << R"({"1234_5678": {"weight": 3}, "20": "{\"power\": 5}"})";
    engine::LocalRemoteConfig local(file, 77);
    Fetch(local);
    EXPECT_DOUBLE_EQ(registry.Get<Metal>(12345678)->weight, 3);
    EXPECT_EQ(registry.Get<Tool>(20)->power, 5);

    std::ofstream(file) << "{ broken";
    engine::LocalRemoteConfig broken(file, 77);
    // The flag is still true from the fetch before and has to be cleared, or the check below would
    // prove nothing.
    MasterConfig::fetchCompleted = false;
    Fetch(broken);
    EXPECT_TRUE(MasterConfig::fetchCompleted);
    EXPECT_FALSE(broken.Error().empty());

    // A file that does not exist behaves like a service without values: the fetch completes and
    // there are no keys.
    engine::LocalRemoteConfig missing(folder.Path() / "none.json", 77);
    MasterConfig::fetchCompleted = false;
    Fetch(missing);
    EXPECT_TRUE(MasterConfig::fetchCompleted);
    EXPECT_TRUE(missing.ActiveKeys().empty());
}

}  // namespace
}  // namespace archipel
