/*
 * Boots a real GameHost on a temporary data folder and checks how far the loading panel gets: with
 * or without consent, with a remote configuration that never answers, and with broken content.
 * Some tests load the Loading scene and step frames by hand, to see each text on the way; others
 * call Boot() and RunBoot(), which return when the panel waits for the player, the boot is done or
 * an error comes up. What a boot reached is read mostly from shared state such as
 * LoadingPanel::Current(), App::Player and the Events hub. Device preferences and services have to
 * be in place before the loading scene starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GameHost.h"
#include "core/app/LoadingPanel.h"
#include "core/configs/MasterConfig.h"
#include "core/language/Lang.h"
#include "core/save/GDRPConsent.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace boot_test {

// A remote service that never answers.
class SilentRemote : public engine::RemoteConfigService {
public:
    // The callback is dropped without being called, so the caller learns neither of success nor of
    // failure and can only go on by its own timeout.
    void FetchAsync(std::function<void(TaskStatus)>) override {}
    std::optional<FetchInfo> LastFetchInfo() const override { return std::nullopt; }
    void ActivateAsync(std::function<void(bool)>) override {}
    std::vector<std::string> ActiveKeys() const override { return {}; }
    std::string GetValue(const std::string&) const override { return {}; }
};

class BootTest : public ::testing::Test {
protected:
    // Consent is chosen through the data folder: the preferences are written before the host is
    // constructed on that folder. Without them the boot starts as on a fresh device. Seed and
    // start time are fixed, so they don't vary from run to run.
    std::unique_ptr<GameHost> MakeHost(bool consented) {
        if (consented) testing::PresetDevicePrefs(folder.Path());
        HostOptions options;
        options.dataFolder = folder.Path();
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = 5;
        options.startUnix = testing::kTestUnix;
        return std::make_unique<GameHost>(options);
    }
    // Steps frames, collecting the loading texts, until the boot is done or `frames` have run.
    std::vector<std::string> RunFrames(GameHost& host, int frames) {
        std::vector<std::string> texts;
        for (int i = 0; i < frames; ++i) {
            auto* panel = LoadingPanel::Current();
            // The panel is fetched anew on every frame, because stepping may finish it or remove
            // its scene; both end the loop.
            if (!panel || panel->IsDone()) break;
            // Only changes are stored: a text that stays for sixty frames gives one entry, while a
            // text that returns after another one is listed again.
            if (texts.empty() || texts.back() != panel->txtLoading) texts.push_back(panel->txtLoading);
            host.Engine().Step(1.0 / 60);
        }
        return texts;
    }
    // As a fixture member the folder outlives the hosts, which are locals of the test bodies and
    // use its path.
    testing::TempFolder folder;
};

TEST_F(BootTest, WithConsentAndAFetchedConfigurationNothingWaits) {
    auto host = MakeHost(true);
    ASSERT_FALSE(host->Engine().LoadScene("Loading").has_value());
    // 600 frames of 1/60 s allow ten seconds of engine time; the loop normally ends much earlier,
    // when the panel is done.
    auto texts = RunFrames(*host, 600);
    auto* panel = LoadingPanel::Current();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsDone());
    EXPECT_FALSE(panel->gdrpPopupVisible);
    for (const auto& t : texts) EXPECT_EQ(t.find("Fetching Configs"), std::string::npos) << t;
    EXPECT_TRUE(LoadingPanel::LoadingDone);
    EXPECT_FLOAT_EQ(panel->slider, 1.f);
    // This is engine time added up by Step, not wall time, so a slow machine doesn't fail the
    // test.
    EXPECT_LT(host->Engine().Time().time, 3.0) << "the boot takes a couple of seconds at most";
    ASSERT_NE(App::Player, nullptr);
    EXPECT_NE(App::Player->levels.CurrentLevelTemplate(), nullptr);
    // The island's intro (the camera's zoom behind the clouds) plays with input blocked.
    EXPECT_TRUE(App::Player->levels.IntroPlaying());
    EXPECT_FALSE(host->Engine().EventSystem()->enabled);
    int complete = 0, first = 0;
    // Subscribed while the intro is still playing, so both counters catch the end of it and would
    // show an event raised twice.
    Events::OnLevelAnimationComplete.Subscribe([&] { ++complete; });
    Events::OnFirstLevelAnimationComplete.Subscribe([&] { ++first; });
    // At most 360 frames, or six seconds; the loop stops as soon as the intro reports its end, and
    // the next check fails if it never does.
    for (int i = 0; i < 60 * 6 && App::Player->levels.IntroPlaying(); ++i) host->Engine().Step(1.0 / 60);
    EXPECT_FALSE(App::Player->levels.IntroPlaying());
    EXPECT_TRUE(host->Engine().EventSystem()->enabled);
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(first, 1);
    host->Engine().Step(1.0 / 60);
    EXPECT_EQ(host->Engine().GetScene("Loading"), nullptr) << "the first scene is unloaded";
}

TEST_F(BootTest, WithoutARemoteAnswerTheTextCountsDownFromTenToOne) {
    auto host = MakeHost(true);
    // Swapped in before the scene loads, so that the boot's fetch already goes to the service that
    // stays silent.
    host->Engine().Services().remoteConfig = std::make_unique<SilentRemote>();
    ASSERT_FALSE(host->Engine().LoadScene("Loading").has_value());
    // 1200 frames are twenty seconds: ten for the countdown and ample room for the rest of the
    // boot.
    auto texts = RunFrames(*host, 60 * 20);
    std::vector<std::string> counted;
    for (const auto& t : texts)
        if (t.rfind("Fetching Configs...", 0) == 0) counted.push_back(t);
    std::vector<std::string> expected;
    // RunFrames merges repeated texts, so each number must turn up exactly once and in falling
    // order, from (10) to (1), with no (0) at the end.
    for (int i = 10; i >= 1; --i) expected.push_back("Fetching Configs... (" + std::to_string(i) + ")");
    EXPECT_EQ(counted, expected);
    ASSERT_NE(LoadingPanel::Current(), nullptr);
    EXPECT_TRUE(LoadingPanel::Current()->IsDone()) << "the boot goes on with authored values";
    EXPECT_FALSE(MasterConfig::fetchCompleted);
    EXPECT_GE(host->Engine().Time().time, 10.0);
}

TEST_F(BootTest, TheBootWaitsForConsentAndRejectHidesThePopupForOneFrame) {
    auto host = MakeHost(false);
    // No value means no error, not a finished boot: the call also returns when the panel needs an
    // answer from the player.
    ASSERT_FALSE(host->Boot().has_value());
    auto* panel = LoadingPanel::Current();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->stage, LoadingPanel::Stage::Consent);
    EXPECT_TRUE(panel->gdrpPopupVisible);
    EXPECT_TRUE(panel->WaitsForPlayer());
    EXPECT_GE(host->Engine().Time().time, 1.0) << "the popup comes after a second";
    EXPECT_EQ(App::Player, nullptr) << "nothing of the game starts without consent";

    panel->OnClickGDRPRejected();
    EXPECT_FALSE(panel->gdrpPopupVisible);
    // The rejection only hides the popup; it takes one step for the panel, still in its consent
    // stage, to show it again.
    host->Engine().Step(1.0 / 60);
    EXPECT_TRUE(panel->gdrpPopupVisible) << "shown again on the next frame";
    EXPECT_EQ(panel->stage, LoadingPanel::Stage::Consent);

    panel->OnClickGDRPAccepted();
    EXPECT_TRUE(GDRPConsent::Value());
    // Accepting stores the consent, and RunBoot then carries the same panel on to its next stop.
    ASSERT_FALSE(host->RunBoot().has_value());
    // A first start with two languages: the boot waits for the player's choice.
    EXPECT_EQ(panel->stage, LoadingPanel::Stage::Language);
    EXPECT_TRUE(panel->WaitsForPlayer());
    ASSERT_NE(App::Player, nullptr) << "the gameplay scene is loaded before the choice";
    auto* windows = WindowManager::Instance();
    ASSERT_NE(windows, nullptr);
    EXPECT_TRUE(windows->IsOpened(WindowID::LanguagePopup));
    for (int i = 0; i < 60; ++i) host->Engine().Step(1.0 / 60);  // the popup's opening animation
    // A full second has passed since the popup opened, so the language stage isn't left by time
    // alone.
    EXPECT_EQ(panel->stage, LoadingPanel::Stage::Language) << "still waiting";
    // The choice and the closing of the window are two separate presses; the boot is run to its
    // end after both.
    const auto pressed = windows->Press("LanguagePopup", "fr");
    ASSERT_TRUE(pressed.Ok()) << pressed.message;
    ASSERT_TRUE(windows->Press("LanguagePopup", "Close").Ok());
    ASSERT_FALSE(host->RunBoot().has_value());
    EXPECT_TRUE(host->BootDone());
    EXPECT_EQ(Lang::CurrentLangugageCode(), "fr");
}

TEST_F(BootTest, TheTermsOfServiceOpenThroughThePlatformsLinkServiceWhichRecordsThem) {
    auto host = MakeHost(false);
    ASSERT_FALSE(host->Boot().has_value());
    auto* panel = LoadingPanel::Current();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> systemOpened;
    engine::LocalLinks::systemOpener = [&](const std::string& url) {
        systemOpened.push_back(url);
        return true;
    };
    panel->OnClickTermsOfService();
    // The opener is static and its lambda refers to a local of this test, so it is reset right
    // after the click, before it could be called with a dead reference.
    engine::LocalLinks::systemOpener = nullptr;
    const std::string url = LoadingPanel::TermsOfServiceUrl();
    ASSERT_FALSE(url.empty()) << "a default address when none is set";
    EXPECT_EQ(panel->lastOpenedUrl, url);
    EXPECT_EQ(systemOpened, std::vector<std::string>{url}) << "handed to the system's browser";
    const auto& links = *host->Engine().Services().links;
    EXPECT_EQ(links.Opened(), std::vector<std::string>{url});
    // The file holds one JSON object per line; the first line belongs to the click on the terms.
    std::ifstream file(folder.Path() / "links.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(file, line)) << "recorded in the data folder";
    EXPECT_EQ(nlohmann::json::parse(line)["url"], url);
    EXPECT_TRUE(panel->gdrpPopupVisible) << "reading the terms answers nothing";

    // Without a browser the service still records what the player asked for; an empty address
    // opens nothing.
    EXPECT_TRUE(host->Engine().Services().links->Open("https://example.org/a"));
    EXPECT_FALSE(host->Engine().Services().links->Open(""));
    // Two addresses are recorded, the terms and the example one; the refused empty address left no
    // entry.
    EXPECT_EQ(links.Opened().size(), 2u);
}

TEST_F(BootTest, BrokenContentStopsTheBootWithTheLoadersMessage) {
    // The shipped content is copied so that one file can be broken without touching the original.
    // The folder is declared before the host and so outlives it.
    testing::TempFolder content;
    std::filesystem::copy(engine::DefaultContentFolder(), content.Path(),
                          std::filesystem::copy_options::recursive);
    // Opening the stream truncates the copied file, and the temporary stream is closed at the end
    // of this statement, so the host reads the complete broken document.
    std::ofstream(content.Path() / "items.json")
        << R"({"configs": [{"kind": "ItemConfig", "id": 1, "name": "x", "isAddedToStack": "yes"}]})";
    testing::PresetDevicePrefs(folder.Path());
    HostOptions options;
    options.dataFolder = folder.Path();
    options.contentFolder = content.Path();
    options.startUnix = testing::kTestUnix;
    GameHost host(options);
    auto error = host.Boot();
    ASSERT_TRUE(error.has_value());
    // The message has to name the file, the place within it and the expected type; searching for
    // that part leaves room for other text around it.
    EXPECT_NE(error->find("items.json: at '/configs/0/isAddedToStack': expected true or false"),
              std::string::npos)
        << *error;
    EXPECT_EQ(App::Player, nullptr);
}

}  // namespace
}  // namespace archipel
