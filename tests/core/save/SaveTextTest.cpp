/*
 * Holds the two ways of writing a player to the same bytes and the two ways of reading one to the
 * same result. SerializeText writes directly, while Serialize builds a tree that TreeText dumps as
 * the reference; ReadPlayer is measured against Parse in the same manner. Records built by hand
 * and players of a running game go through ExpectSameTextBothWays, odd texts go to both readers,
 * and the last test takes non-finite numbers through a save and a restart. Players are compared by
 * their serialised text, so a field that is not saved is not covered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/app/App.h"
#include "core/common/FieldTextReader.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/generators/GeneratorConfig.h"
#include "tests/support/LateGame.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace save_text_test {

using testing::MakeLateGame;
using testing::TempFolder;
using testing::TestGame;

constexpr uint64_t kCoins = 100001;

// The reference text, indented by two spaces and with non-ASCII characters left as they are. The
// replace handler is needed for the record with broken UTF-8, on which dump would otherwise throw.
std::string TreeText(const Player& player) {
    return SaveManager::Serialize(player).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The change is applied to a newly constructed Player, so a case sets only what it is about.
struct PlayerCase {
    const char* name;
    std::function<void(Player&)> change;
};

// Kinds of player record whose text must not change by a byte.
const std::vector<PlayerCase>& PlayerCases() {
    static const std::vector<PlayerCase> cases = {
        {"late game", MakeLateGame},
        {"texts needing escapes",
         [](Player& p) {
             p.displayName = "Quote \" back \\ tab \t line \n bell \x07 del \x7f";
             p.name = "</color>{\"x\": 1}";
             // \xff and \xfe never occur in UTF-8, and \xe2\x82 is a three-byte character cut off
             // by the end of the text. Both writers have to replace them alike.
             p.debugID = "broken \xff\xfe utf-8 \xe2\x82";
         }},
        {"unicode",
         [](Player& p) {
             p.displayName = "Île aux Oiseaux – 島 🏝";
             p.saveVersion = "ü";
         }},
        {"extreme numbers",
         [](Player& p) {
             // Values on which number formatting can differ: the ends of the range, the sign of
             // zero, exponents, and 2^53 + 1, which a double cannot hold and rounds to
             // 9007199254740992.
             const double values[] = {std::numeric_limits<double>::max(),
                                      -std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(),
                                      0.1,
                                      -0.0,
                                      1e21,
                                      1e-7,
                                      9007199254740993.0};
             uint64_t id = 100001;
             // The IDs run from 100001 to 100008, so each value gets an item of its own.
             for (const double v : values) p.inventory.items[id++].amount = v;
             p.playerExperience.multiplier = std::numeric_limits<float>::max();
             p.expeditions.experience = std::numeric_limits<double>::min();
             p.globalResetTime = std::numeric_limits<int32_t>::min();
             p.profileCreatedTime = std::numeric_limits<int32_t>::max();
             p.levels.lastPlayedLevelTplID = std::numeric_limits<uint64_t>::max();
         }},
    };
    return cases;
}

// The text each kind of record gets: through the direct writer and through the tree dump.
void ExpectSameTextBothWays(const Player& player, const std::string& what) {
    const std::string text = SaveManager::SerializeText(player);
    EXPECT_EQ(text, TreeText(player)) << what;

    // Its own text is one the direct reader takes, and it reads back to the same bytes, through
    // either reader.
    Player direct;
    // Asked directly because ReadPlayer falls back to the tree reader and would hide that the
    // direct one had declined the text.
    EXPECT_TRUE(FieldTextReader::ReadObject(text, direct, FieldReader::Lists::Append)) << what;
    EXPECT_EQ(SaveManager::SerializeText(direct), text) << what;
    auto read = SaveManager::ReadPlayer(text);
    ASSERT_NE(read, nullptr) << what;
    EXPECT_EQ(SaveManager::SerializeText(*read), text) << what;
    Player tree;
    ASSERT_TRUE(SaveManager::Parse(text, tree)) << what;
    EXPECT_EQ(SaveManager::SerializeText(tree), text) << what;
}

TEST(SaveText, RecordsOfEveryKindAreWrittenAsTheTreeAndReadBack) {
    {
        Player empty;
        ExpectSameTextBothWays(empty, "constructed record");
    }
    for (const auto& c : PlayerCases()) {
        Player player;
        c.change(player);
        ExpectSameTextBothWays(player, c.name);
    }
}

TEST(SaveText, AFreshAndAPlayedGameAreWrittenAsTheTreeAndReadBack) {
    TestGame game;
    ExpectSameTextBothWays(*App::Player, "fresh player");

    // A few minutes of play: a slot bought, a building placed and running, goods carried.
    auto& player = *App::Player;
    // The slot has to be bought before the building below can be placed in it.
    ASSERT_TRUE(player.levels.BuyLevelSlot(0, false));
    const auto kinds = MasterConfig::Current()->GetAll<GeneratorConfig>();
    ASSERT_FALSE(kinds.empty());
    ASSERT_TRUE(player.generators.Buy(kinds.front()->id, 0, false));
    player.inventory.AddItem(kCoins, 12345);
    game.Frames(60 * 30);
    ASSERT_TRUE(App::SaveManager->Save());
    ExpectSameTextBothWays(player, "played game");
    // No frame has run since the save, so the live player still matches the file byte for byte.
    EXPECT_EQ(*engine::ReadFile(game.DataFolder() / "sv2.data"), TreeText(player));
}

// A text that the direct reader leaves alone is read by the tree reader, with its result and errors.
TEST(SaveText, ReadPlayerGivesTheTreeReadersAnswerForEveryText) {
    Player base;
    MakeLateGame(base);
    const std::string canonical = SaveManager::SerializeText(base);
    std::string withWholeFloat = canonical;
    // 19 is the length of the text searched for, and 812 is the session count that MakeLateGame
    // sets. If that count changes, find fails and replace throws.
    withWholeFloat.replace(withWholeFloat.find("\"sessionCount\": 812"), 19, "\"sessionCount\": 812.0");
    const std::string texts[] = {
        canonical,
        withWholeFloat,
        R"({"displayName":"caf\u00e9","adsWatched":3,"adsWatched":4})",
        R"({"sessionCount": 4, "someFutureFeature": {"x": [1, 2]}})",
        R"({"sessionCount": 4, "inventory": )",
        R"({"sessionCount": "many"})",
        R"({"inventory": {"items": {"abc": {"amount": 5}}}})",
        R"([1, 2, 3])",
        "\xff\xfe garbage",
        "null",
        " null ",
        "",
    };
    for (const auto& text : texts) {
        // Three outcomes are told apart: a text for a player, an error message for a throw, and
        // neither when the reader gives no player without throwing. Both readers must agree on the
        // outcome and on its wording.
        std::optional<std::string> treeError, directError;
        std::optional<std::string> treeText, directText;
        try {
            Player tree;
            if (SaveManager::Parse(text, tree)) treeText = SaveManager::SerializeText(tree);
        } catch (const std::exception& e) {
            treeError = e.what();
        }
        try {
            if (auto read = SaveManager::ReadPlayer(text)) directText = SaveManager::SerializeText(*read);
        } catch (const std::exception& e) {
            directError = e.what();
        }
        EXPECT_EQ(directError, treeError) << text.substr(0, 60);
        EXPECT_EQ(directText, treeText) << text.substr(0, 60);
    }
}

// Non-finite numbers used to be written as null, and the next start refused the whole file.
TEST(SaveText, NonFiniteNumbersAreSavedFiniteLoggedAndThePlayerIsKept) {
    const double inf = std::numeric_limits<double>::infinity();
    TempFolder folder;
    std::string name;
    {
        TestGame game(folder.Path());
        auto& player = *App::Player;
        name = *player.displayName;
        // Set in the field itself, since AddItem would cap the infinity and the writer would never
        // meet it.
        player.inventory.items[kCoins].amount = inf;
        player.playerExperience.currentExp = std::numeric_limits<double>::quiet_NaN();
        player.playerExperience.multiplier = -std::numeric_limits<float>::infinity();
        engine::EngineLog::Clear();
        ASSERT_TRUE(App::SaveManager->Save());
        const std::string text = *engine::ReadFile(folder.Path() / "sv2.data");
        const auto saved = nlohmann::json::parse(text);
        EXPECT_TRUE(saved["inventory"]["items"][std::to_string(kCoins)]["amount"].is_number());
        EXPECT_TRUE(saved["playerExperience"]["currentExp"].is_number());
        EXPECT_TRUE(saved["playerExperience"]["multiplier"].is_number());
        // Infinity becomes the largest double, and minus infinity the lowest float, which shows
        // more digits because it is written as a double. NaN has no nearest number and becomes 0.
        EXPECT_NE(text.find("\"amount\": 1.7976931348623157e+308"), std::string::npos);
        EXPECT_NE(text.find("\"multiplier\": -3.4028234663852886e+38"), std::string::npos);
        EXPECT_NE(text.find("\"currentExp\": 0.0"), std::string::npos);
        int logged = 0;
        for (const auto& line : engine::EngineLog::Last(50))
            if (line.level == engine::LogLevel::Error && line.text.rfind("sv2.data: at '/", 0) == 0) ++logged;
        // One error for each of the three fields spoiled above, naming its place in the save.
        EXPECT_EQ(logged, 3);
    }
    TestGame game(folder.Path());
    auto& player = *App::Player;
    // A refused file would have led to a new player with a count of 1.
    EXPECT_EQ(player.sessionCount, 2) << "the saved player, not a new one";
    EXPECT_EQ(player.displayName, name);
    EXPECT_EQ(player.inventory.GetAmount(kCoins), std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace archipel
