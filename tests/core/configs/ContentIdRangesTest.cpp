/*
 * Checks that the ids in the game's content files lie in the number range reserved for their file
 * and kind, and that no id is used twice. Ranges() is the table of reserved ranges, and CheckIds()
 * walks the files named in master.json and returns the problems as text. The tests check the table
 * for overlaps, run CheckIds() on the shipped content, and run it on copies with one file spoiled
 * to see that the message names the culprit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestHost.h"

namespace archipel::content_id_ranges_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Where the ids of each content file live (content/README.md lists the same ranges). `kind` is a
// configuration kind of the file, or "" for every kind of the file; `nested` names an array of
// objects with ids of their own inside the file's configurations (quest tasks, islands).
struct Range {
    std::string file;
    std::string kind;
    std::string nested;
    // Both ends belong to the range: with 100000 and 100999, either number is a valid id.
    uint64_t first;
    uint64_t last;
};

// Several rows may cover the same file and kind; an id is fine if any of them holds it. A new
// configuration kind needs a row here unless its file already has one with an empty kind.
const std::vector<Range>& Ranges() {
    static const std::vector<Range> ranges = {
        {"items.json", "ItemConfig", "", 100000, 100999},  // currencies
        {"items.json", "ItemConfig", "", 110000, 110999},  // raw goods
        {"items.json", "ItemConfig", "", 120000, 120999},  // made goods
        {"items.json", "ItemConfig", "", 130000, 130399},  // keys
        {"ads.json", "", "", 130400, 130499},
        {"items.json", "ItemIconsConfig", "", 190000, 199999},
        {"game.json", "", "", 200000, 200999},
        {"game.json", "", "levelTemplates", 300000, 300999},  // islands
        {"player.json", "", "", 210000, 210999},
        {"balance.json", "", "", 220000, 220999},
        {"retention.json", "", "", 230000, 230999},
        {"expeditions.json", "ShipConfig", "", 240000, 240999},
        {"expeditions.json", "ExpeditionConfig", "", 241000, 241999},
        {"offers.json", "", "", 250000, 250999},
        {"minirewards.json", "", "", 251000, 251999},
        {"chests.json", "", "", 255000, 255999},
        {"lands.json", "", "", 320000, 320999},
        {"generators.json", "", "", 400000, 400999},
        {"arena.json", "UnitConfig", "", 500000, 500999},
        {"arena.json", "BattleScenariosConfig", "", 510000, 510999},
        {"research.json", "", "", 610000, 610999},
        {"quests.json", "QuestlineTemplate", "", 700000, 700999},
        {"tutorials.json", "", "", 710000, 710099},
        {"quests.json", "QuestlineTemplate", "tasks", 710100, 710999},
        {"progression.json", "AchievementConfig", "", 720000, 720999},
        {"progression.json", "AvatarConfig", "", 730000, 730999},
        {"audio.json", "", "", 950000, 950999},
        {"language.json", "", "", 960000, 960999},
    };
    return ranges;
}

// One problem per line: an id outside the ranges of its file and kind, a kind without a range,
// or an id used twice (with both places).
std::vector<std::string> CheckIds(const fs::path& folder) {
    std::vector<std::string> problems;
    std::ifstream masterFile(folder / "master.json");
    // With exceptions turned off, a missing or broken file gives a discarded value, which is
    // reported as a problem instead of ending the test with a throw.
    const Json master = Json::parse(masterFile, nullptr, false);
    if (master.is_discarded() || !master.contains("files")) return {"master.json: not a list of files"};
    // Shared by all files and by outer and nested ids, so a clash between two files is found as
    // well as one within a file.
    std::map<uint64_t, std::string> seen;
    auto place = [&](const std::string& file, const std::string& what, uint64_t id, const std::string& nested,
                     const std::string& kind) {
        const std::string here = file + ": " + what + " " + std::to_string(id);
        bool known = false, inside = false;
        for (const auto& r : Ranges()) {
            // `nested` must match exactly, so a quest task is never judged by the range of its
            // questline. A questline with the id 710100 would be outside, although the tasks of
            // the same file may use it.
            if (r.file != file || r.nested != nested || (!r.kind.empty() && r.kind != kind)) continue;
            known = true;
            // Joined over all matching rows: the ItemConfig id 120005 misses the first two item
            // ranges but lies in the third.
            inside = inside || (id >= r.first && id <= r.last);
        }
        if (!known)
            problems.push_back(here + " has no id range (add one to content/README.md and this test)");
        else if (!inside)
            problems.push_back(here + " is outside the id ranges of its file");
        // emplace keeps an existing entry, so `it` points at the first use and every later clash
        // names that place. An id outside its range is recorded too and can be reported for both
        // reasons.
        const auto [it, added] = seen.emplace(id, here);
        if (!added) problems.push_back(here + " uses the id of " + it->second);
    };
    for (const auto& name : master["files"]) {
        const std::string file = name.get<std::string>();
        std::ifstream in(folder / file);
        const Json doc = Json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("configs")) {
            problems.push_back(file + ": not a list of configurations");
            // One unreadable file doesn't stop the walk; the remaining files are still checked.
            continue;
        }
        for (const auto& config : doc["configs"]) {
            const std::string kind = config.value("kind", "");
            // A configuration without an id counts as 0, which lies in no range and so shows up as
            // a problem.
            place(file, kind, config.value("id", uint64_t{0}), "", kind);
            // Only arrays named by a row are searched. For one file and kind an array may be named
            // by a single row: a second would place the same ids again and report each as a clash
            // with itself.
            for (const auto& r : Ranges()) {
                if (r.file != file || r.nested.empty() || (!r.kind.empty() && r.kind != kind)) continue;
                if (!config.contains(r.nested)) continue;
                // Inner objects may go without an id and are then skipped, unlike the
                // configurations themselves.
                for (const auto& inner : config[r.nested])
                    if (inner.contains("id"))
                        place(file, kind + " " + r.nested, inner["id"].get<uint64_t>(), r.nested, kind);
            }
        }
    }
    return problems;
}

// The ranges of different files never overlap, so an id tells its file.
TEST(ContentIdRanges, TheRangesOfDifferentFilesDoNotOverlap) {
    const auto& ranges = Ranges();
    // Compares each pair once, including rows of the same file. Two ranges are apart if one ends
    // before the other begins: 130000 to 130399 and 130400 to 130499 pass, but a shared 130400
    // would fail.
    for (size_t i = 0; i < ranges.size(); ++i)
        for (size_t j = i + 1; j < ranges.size(); ++j)
            EXPECT_TRUE(ranges[i].last < ranges[j].first || ranges[j].last < ranges[i].first)
                << ranges[i].file << " " << ranges[i].first << " and " << ranges[j].file << " " << ranges[j].first;
}

TEST(ContentIdRanges, EveryShippedIdIsInTheRangeOfItsFileAndUsedOnce) {
    // Adds one failure per problem, so a single run lists them all.
    for (const auto& problem : CheckIds(engine::DefaultContentFolder())) ADD_FAILURE() << problem;
}

// A clash is reported with the file and the id: an id in another file's range, an id used twice,
// a kind no range covers.
TEST(ContentIdRanges, AClashNamesTheFileAndTheId) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // The expected text is only part of a message. The DragonConfig id would fit the numbers of
    // UnitConfig, but no row covers its kind, so it is reported as having no range, not as outside
    // one.
    const Case cases[] = {
        {"chests.json", R"({"configs": [{"kind": "ChestConfig", "id": 250031}]})",
         "chests.json: ChestConfig 250031 is outside the id ranges of its file"},
        {"quests.json",
         R"({"configs": [{"kind": "QuestlineTemplate", "id": 700009, "tasks": [{"kind": "SellGoodsQuest", "id": 800101}]}]})",
         "quests.json: QuestlineTemplate tasks 800101 is outside the id ranges of its file"},
        {"tutorials.json", R"({"configs": [{"kind": "TutorialConfig", "id": 255001}]})",
         "tutorials.json: TutorialConfig 255001 is outside the id ranges of its file"},
        {"progression.json", R"({"configs": [{"kind": "AchievementConfig", "id": 720001}]})",
         "progression.json: AchievementConfig 720001 uses the id of progression.json: AchievementConfig 720001"},
        {"arena.json", R"({"configs": [{"kind": "DragonConfig", "id": 500100}]})",
         "arena.json: DragonConfig 500100 has no id range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh copy for each case, so a file spoiled by one case doesn't affect the next and
        // the shipped content stays untouched.
        testing::TempFolder content;
        fs::copy(engine::DefaultContentFolder(), content.Path(), fs::copy_options::recursive);
        // A clash needs a first use, so this case keeps the shipped configurations and relies on
        // 720001 being among them. The other cases replace the whole file.
        if (std::string(c.file) == "progression.json") {
            // Appended to the shipped file: the second use of an id.
            std::ifstream in(content.Path() / c.file);
            Json doc = Json::parse(in);
            doc["configs"].push_back(Json::parse(c.text)["configs"][0]);
            // The temporary stream closes at the end of the statement, so the text is fully
            // written before CheckIds() reads it.
            std::ofstream(content.Path() / c.file, std::ios::trunc) << doc.dump();
        } else {
            std::ofstream(content.Path() / c.file, std::ios::trunc) << c.text;
        }
        const auto problems = CheckIds(content.Path());
        bool found = false;
        // Further problems are allowed beside the expected one, since a foreign id such as 250031
        // may also clash with its rightful file.
        for (const auto& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(problems);
    }
}

}  // namespace archipel::content_id_ranges_test
