/*
 * Checks how a text typed by a user is turned into one configuration. The fixture loads a small
 * registry of two kinds whose names and titles collide on purpose. Find answers null when nothing,
 * or more than one thing, matches, while Resolve throws an ArgumentError whose message tells the
 * user why. Narrowing by kind can settle a text that is otherwise ambiguous.
 */
#include <gtest/gtest.h>

#include "core/common/CommandArgs.h"
#include "core/configs/ConfigResolver.h"
#include "core/configs/MasterConfig.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace config_resolver_test {

class Ore : public ConfigOf<Ore> {
public:
    std::string title;
    template <class V>
    void Fields(V& v) {
        v("title", title);
    }
};

class Vessel : public ConfigOf<Vessel> {
public:
    std::string title;
    template <class V>
    void Fields(V& v) {
        v("title", title);
    }
};

class ConfigResolverTest : public ::testing::Test {
protected:
    // Two collisions matter here: the title "Gold" belongs to an Ore and a Vessel, and "sloop" is
    // the name of 300002 but also, ignoring case, the title of 300003.
    void SetUp() override {
        ConfigKinds kinds;
        kinds.Register<Ore>();
        kinds.Register<Vessel>();
        auto error = registry.LoadDocument(nlohmann::json::parse(R"({"configs": [
            {"kind": "Ore", "id": 110001, "name": "iron", "title": "Iron Ore"},
            {"kind": "Ore", "id": 110002, "name": "gold_ore", "title": "Gold"},
            {"kind": "Vessel", "id": 300001, "name": "raft", "title": "Gold"},
            {"kind": "Vessel", "id": 300002, "name": "sloop", "title": "Big Sloop"},
            {"kind": "Vessel", "id": 300003, "name": "sloop_big", "title": "Sloop"}]})"),
                                           "things.json", kinds);
        ASSERT_FALSE(error.has_value()) << *error;
    }

    // Returns the message of the refusal, or "resolved" when nothing was thrown, so both outcomes
    // can be compared as plain text. A null accept puts no limit on the kind.
    std::string Refusal(std::string_view text, std::string_view noun, ConfigResolver::Accept accept) {
        try {
            ConfigResolver(&registry).Resolve(text, noun, accept);
        } catch (const ArgumentError& e) {
            return e.what();
        }
        return "resolved";
    }

    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig registry;
};

bool IsOre(const ScriptableConfig& c) {
    // Casting the pointer gives null for another kind; casting the reference would throw instead.
    return dynamic_cast<const Ore*>(&c) != nullptr;
}
bool IsVessel(const ScriptableConfig& c) {
    return dynamic_cast<const Vessel*>(&c) != nullptr;
}

TEST_F(ConfigResolverTest, FindsByIdNameOrTitleInAnyCaseAndSpacing) {
    const ConfigResolver resolver(&registry);
    struct Case {
        const char* text;
        uint64_t id;
    };
    const Case cases[] = {
        {"110001", 110001}, {"iron", 110001},     {"Iron Ore", 110001},  {"ironore", 110001},
        {"IRON", 110001},   {"gold_ore", 110002}, {"Big Sloop", 300002}, {"  raft ", 300001},
    };
    // "ironore" matches the title "Iron Ore" because case and spaces are ignored, and the padded "
    // raft " matches for the same reason.
    for (const auto& c : cases) {
        const ScriptableConfig* found = resolver.Find(c.text);
        ASSERT_NE(found, nullptr) << c.text;
        EXPECT_EQ(found->id, c.id) << c.text;
    }
    EXPECT_EQ(resolver.Find<Ore>("Gold")->id, 110002u) << "a title shared across kinds, asked for one kind";
    EXPECT_EQ(resolver.Find<Vessel>("Gold")->id, 300001u);
    EXPECT_EQ(resolver.Find<Vessel>("sloop")->id, 300002u) << "an exact name beats a loose title";
    EXPECT_EQ(resolver.Find("Gold"), nullptr) << "two kinds share the title";
    EXPECT_EQ(resolver.Find("nothing"), nullptr);
    EXPECT_EQ(resolver.Find(""), nullptr);
    EXPECT_EQ(resolver.Find<Ore>("300001"), nullptr) << "an id of another kind";
}

TEST_F(ConfigResolverTest, RefusalsSayWhatWasWrong) {
    EXPECT_EQ(Refusal("raft", "ore", &IsOre), "'raft' is a Vessel, not an ore");
    EXPECT_EQ(Refusal("300001", "ore", &IsOre), "'300001' is a Vessel, not an ore");
    EXPECT_EQ(Refusal("iron", "ship", &IsVessel), "'iron' is a Ore, not a ship");
    EXPECT_EQ(Refusal("copper", "ore", &IsOre), "unknown ore 'copper'");
    // Without a kind filter both holders of the title "Gold" remain, and the message lists their
    // names, since the shared title could not tell them apart.
    EXPECT_EQ(Refusal("gold", "thing", nullptr),
              "'gold' could be any of gold_ore, raft; give the id or the exact name");
    EXPECT_EQ(Refusal("iron", "ore", &IsOre), "resolved");
    try {
        // A null registry is reported as an ArgumentError as well, so a caller needs only one
        // catch.
        ConfigResolver(nullptr).Resolve("iron");
        ADD_FAILURE() << "resolved without content";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "no content is loaded");
    }
}

}  // namespace
}  // namespace archipel
