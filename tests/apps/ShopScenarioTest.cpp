#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>

#include "engine/DataFolder.h"
#include "tests/support/ConsoleScenario.h"

namespace archipel {
namespace shop_scenario_test {

using Json = Console::Json;

// The shop through the console and the local store, across restarts and kills.
class ShopScenario : public testing::ConsoleScenario {
protected:
    ShopScenario() {
        seed = 5;
        bootInSetUp = false;
    }
    void Start() { Reboot(); }
    double Gems() { return Run("state /inventory/items/100002/amount")["state"].get<double>(); }
    Json Offer(const std::string& name) {
        const Json shop = Run("shop");
        for (const auto& offer : shop["offers"])
            if (offer["name"] == name) return offer;
        ADD_FAILURE() << "no offer " << name;
        return Json();
    }
    // Runs the game binary on a script in this data folder and kills it after `delayMicros`, or
    // lets it end by itself when 0; the wait status.
    int RunBinary(const std::string& script, int delayMicros) {
        const auto file = folder.Path() / "script.txt";
        std::ofstream(file) << script;
        testing::PresetDevicePrefs(folder.Path());
        const pid_t pid = fork();
        if (pid == 0) {
            // The answers are not read: the files left behind are.
            if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
            const std::string dir = folder.Path().string();
            ::execl(ARCHIPEL_BINARY, ARCHIPEL_BINARY, "console", "--data-dir", dir.c_str(), "--script",
                    file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (delayMicros > 0) {
            // Kill only once the game saves: a slow machine may take longer than the delay to boot.
            const auto save = folder.Path() / "sv2.data";
            for (int waited = 0; !std::filesystem::exists(save) && waited < 600; ++waited) ::usleep(100'000);
            ::usleep(delayMicros);
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(ShopScenario, AGemPackIsBoughtAndAPendingOneCompletesAfterARestart) {
    Start();
    const Json shop = Run("shop");
    EXPECT_EQ(shop["store"]["available"], true);
    EXPECT_EQ(shop["chain"]["current"], "special_harbour");
    EXPECT_GT(shop["chain"]["secondsLeft"], 24 * 3600 - 60) << "a fresh 24-hour countdown";
    EXPECT_LE(shop["chain"]["secondsLeft"], 24 * 3600);
    EXPECT_EQ(shop["freeGems"]["ladder"], Json::parse("[5.0, 10.0, 20.0]"));
    EXPECT_EQ(Offer("gems_pouch")["price"], "$4.99");

    const double start = Gems();
    const Json bought = Run("buy gems_pouch");
    EXPECT_EQ(bought["result"], "delivered");
    EXPECT_DOUBLE_EQ(Gems() - start, 500);

    Run("store pending");
    EXPECT_EQ(Run("buy \"Chest of Gems\"")["result"], "pending");
    EXPECT_DOUBLE_EQ(Gems() - start, 500) << "nothing until the store clears it";
    Run("store fail");
    EXPECT_EQ(Run("buy gems_hoard")["result"], "failed");
    EXPECT_EQ(Run("shop")["purchasing"], 0) << "a failed purchase leaves nothing selected";

    Run("restart");
    EXPECT_DOUBLE_EQ(Gems() - start, 1700);
    EXPECT_EQ(Offer("gems_chest")["boughtCounter"], 1);
    EXPECT_EQ(Run("shop")["store"]["pending"].size(), 0u);
    Run("restart");
    EXPECT_DOUBLE_EQ(Gems() - start, 1700) << "delivered once";

    const Json refused = *console->Execute("buy nothing_like_it");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ((*console->Execute("store sometimes"))["ok"], false);
}

// The special-offer popup opens by itself when the fourth building stands, not the third or fifth,
// with the starter pack while it can be bought.
TEST_F(ShopScenario, TheFourthBuildingOpensTheSpecialOfferPopup) {
    Start();
    auto popupOpen = [&] {
        const Json windows = Run("windows");
        const auto& opened = windows["opened"];
        return std::find(opened.begin(), opened.end(), "SpecialOfferPopup") != opened.end();
    };
    Run("grant soft 100000");
    for (const char* slot : {"0", "3", "5"}) Run(std::string("slot buy ") + slot);
    for (const char* slot : {"1", "2", "0"}) Run(std::string("build ") + slot + " lumberyard");
    Run("run 2");
    EXPECT_FALSE(popupOpen()) << "three buildings";
    Run("build 3 lumberyard");
    Run("run 2");
    ASSERT_TRUE(popupOpen()) << "four buildings";
    const Json windows = Run("windows");
    for (const auto& w : windows["windows"])
        if (w["name"] == "SpecialOfferPopup") {
            EXPECT_EQ(w["content"]["offerID"], 250010);
        }
    Run("window close SpecialOfferPopup");
    Run("run 1");
    Run("build 5 lumberyard");
    Run("run 2");
    EXPECT_FALSE(popupOpen()) << "five buildings";
}

// The process dies after the goods were granted and saved and before the store finished the
// transaction; the next start leaves the goods exactly once.
TEST_F(ShopScenario, AKillBetweenGrantAndCompletionLeavesTheGoodsOnce) {
    const int status = RunBinary("store crash\nbuy gems_pouch\nsave\n", 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    Start();
    EXPECT_DOUBLE_EQ(Gems(), 10 + 500);
    EXPECT_EQ(Offer("gems_pouch")["boughtCounter"], 1);
    EXPECT_EQ(Run("shop")["store"]["pending"].size(), 0u);
}

// Killed at random moments while buying: after the next start, every transaction the store
// finished is among the player's delivered ones, and the gems match the delivered count exactly.
TEST_F(ShopScenario, KillsAtRandomMomentsNeverLoseOrRepeatAPurchase) {
    std::string script;
    for (int i = 0; i < 3000; ++i) script += "buy gems_handful\n";
    std::mt19937 rng(3);
    int64_t count = 0;
    for (int round = 0; round < 6; ++round) {
        RunBinary(script, std::uniform_int_distribution<int>(20'000, 300'000)(rng));
        Start();
        const Json offer = Offer("gems_handful");
        const Json saved = Run("state /offers/deliveredTransactions")["state"];
        count = offer["boughtCounter"].get<int64_t>();
        EXPECT_EQ(static_cast<int64_t>(saved.size()), count) << "round " << round;
        EXPECT_DOUBLE_EQ(Gems(), 10 + 80.0 * static_cast<double>(count)) << "round " << round;
        EXPECT_EQ(Run("state /offersPurchased")["state"], count) << "round " << round;
        EXPECT_EQ(Run("shop")["store"]["pending"].size(), 0u) << "round " << round;
        const auto store =
            nlohmann::json::parse(engine::ReadFile(folder.Path() / "store.json").value_or("{}"));
        for (const auto& id : store.value("finished", nlohmann::json::array()))
            EXPECT_NE(std::find(saved.begin(), saved.end(), id), saved.end())
                << "round " << round << ": " << id << " was charged and finished but not delivered";
        Run("save");
        console.reset();
    }
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 6 * 3000) << "the kills came while the game was buying";
    std::cout << "[ shop ] " << count << " purchases delivered across 6 killed runs\n";
}

}  // namespace shop_scenario_test
}  // namespace archipel
