/*
 * Checks the shipped language content rather than code. The first template in language.json is the
 * reference: the others must have the same keys and the same placeholders in each text. A second
 * test makes sure that a list of fixed keys and the titles and descriptions from items.json are
 * translated in every language.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"

namespace archipel {
namespace language_content_test {

// The check on the stream does not end the test, but parsing an unopened file then throws, so the
// caller never goes on with empty content.
nlohmann::json ReadContent(const std::string& file) {
    std::ifstream in(engine::DefaultContentFolder() / file);
    EXPECT_TRUE(in.good()) << file;
    return nlohmann::json::parse(in);
}

// Keeps the file order, which decides the template used as reference below.
std::vector<nlohmann::json> Templates() {
    std::vector<nlohmann::json> out;
    const auto doc = ReadContent("language.json");
    for (const auto& config : doc["configs"])
        if (config["kind"] == "LanguageTemplate") out.push_back(config);
    return out;
}

// The placeholders of a text ("{0}", "{1}"), which every translation must keep.
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    // A multiset ignores order but counts repeats: "{1} of {0}" matches "{0} of {1}", while "{0}
    // {0}" does not match "{0}".
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

TEST(LanguageContent, EveryLanguageTranslatesEveryKeyKeepingItsPlaceholders) {
    const auto templates = Templates();
    ASSERT_GE(templates.size(), 2u);
    const auto& reference = templates.front()["values"];
    std::set<std::string> codes;
    for (const auto& language : templates) {
        const std::string code = language["languageCode"];
        EXPECT_FALSE(code.empty());
        EXPECT_TRUE(codes.insert(code).second) << "code " << code << " twice";
        EXPECT_FALSE(language["fullName"].get<std::string>().empty()) << code;
        const auto& values = language["values"];
        // With equal sizes and every reference key present, as checked below, a language cannot
        // have extra keys either.
        EXPECT_EQ(values.size(), reference.size()) << code;
        for (auto it = reference.begin(); it != reference.end(); ++it) {
            // Must stop the test on a missing key, because reading an absent key from a const JSON
            // object is undefined.
            ASSERT_TRUE(values.contains(it.key())) << code << " lacks " << it.key();
            const std::string text = values[it.key()];
            EXPECT_FALSE(text.empty()) << code << ": " << it.key();
            EXPECT_EQ(Placeholders(text), Placeholders(it.value().get<std::string>()))
                << code << ": " << it.key();
        }
    }
}

TEST(LanguageContent, CoversTheFixedKeysAndTheAuthoredItemTexts) {
    const auto templates = Templates();
    ASSERT_FALSE(templates.empty());
    std::vector<std::string> keys = {"tut_task_collect",
                                     "tut_task_upgrade",
                                     "tut_task_send_workers",
                                     "ep_ship_speed_x",
                                     "ep_ship_reqcrew_x",
                                     "ep_ship_time_x",
                                     "storage_capacity",
                                     "Loading...",
                                     "Fetching Configs... ({0})",
                                     "Searching for oponent...",
                                     "Confirmation",
                                     "Yes",
                                     "No"};
    const auto items = ReadContent("items.json");
    for (const auto& config : items["configs"]) {
        if (config["kind"] != "ItemConfig") continue;
        // The authored title and description are themselves the keys looked up in the tables, so a
        // new item needs entries in every language.
        keys.push_back(config["title"]);
        keys.push_back(config["description"]);
    }
    for (const auto& language : templates)
        for (const auto& key : keys)
            EXPECT_TRUE(language["values"].contains(key))
                << language["languageCode"] << " lacks \"" << key << "\"";
}

}  // namespace
}  // namespace archipel
