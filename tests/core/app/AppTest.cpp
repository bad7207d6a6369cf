/*
 * Boots the game through the test host and checks the application layer: start, autosave, pause
 * and quit, the daily reset, singletons, input, work from other threads, haptics and pooled
 * objects. Most tests build a TestGame, move time by stepping frames by hand, then read counters
 * from App or records kept by the engine's services. Much of the state is reached through statics
 * such as App, GM, Events and AppSettings, so each test starts its own game or engine. Two tests
 * use a bare engine to see what happens without a scene instance or an event system.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/InputManager.h"
#include "core/app/Pool.h"
#include "core/app/ThreadDispatcher.h"
#include "core/app/Vibrations.h"
#include "core/save/AppSettings.h"
#include "core/save/SaveManager.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "engine/Log.h"
#include "game/rewards/ParticleToTarget.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace app_test {

using testing::TestGame;

// The cast is unchecked, so it holds only while the engine's attribution service really is a
// LocalAttribution.
engine::LocalAttribution& Attribution(engine::Engine& e) {
    return static_cast<engine::LocalAttribution&>(*e.Services().attribution);
}

TEST(App, StartBuildsTheServicesOnce) {
    TestGame game;
    ASSERT_NE(App::Instance(), nullptr);
    EXPECT_EQ(App::gameStartedTimestamp, static_cast<int32_t>(testing::kTestUnix));
    // ASSERT where the pointer is used further down: a null would otherwise crash the test program
    // instead of failing this test.
    ASSERT_NE(App::Timers, nullptr);
    EXPECT_NE(App::Notifications, nullptr);
    ASSERT_NE(App::Input, nullptr);
    EXPECT_EQ(App::Input->gameObject().Name(), "Input");
    ASSERT_NE(App::SaveManager, nullptr);
    EXPECT_NE(App::Windows, nullptr);
    EXPECT_NE(App::Audio, nullptr);
    EXPECT_NE(App::Configs, nullptr);
    EXPECT_NE(App::balance, nullptr);
    EXPECT_NE(App::Items, nullptr);
    EXPECT_TRUE(game.Engine().Services().social->IsInitialized());
    EXPECT_EQ(Attribution(game.Engine()).ConnectCount(), 1);
    EXPECT_TRUE(Attribution(game.Engine()).OptedIn());
    // The boot ran frames after the application object appeared: the once-per-second timer runs.
    EXPECT_TRUE(App::Timers->HasTimer(TimersManager::kEverySecondTimerId));
}

TEST(App, ALongStalledFrameTriggersOneAutosaveAndTheCounterRestarts) {
    TestGame game;
    auto* app = App::Instance();
    // The counter is compared with its limit before the frame's time is added. This 61-second
    // frame therefore still sees the old small value, and the save comes on the next frame.
    game.Engine().Step(61.0);
    EXPECT_EQ(App::SaveManager->saveCount, 0) << "the test comes before the addition";
    game.Engine().Step(1.0 / 60);
    EXPECT_EQ(App::SaveManager->saveCount, 1);
    // The save sets the counter back to zero and then the frame's own time is added, giving 0 +
    // 1/60. The second left over from the 61 is dropped, not carried into the next interval.
    EXPECT_NEAR(app->autoSaveTimer, 1.0 / 60, 1e-9);
    game.Frames(10);
    EXPECT_EQ(App::SaveManager->saveCount, 1);
}

TEST(App, AutosavesEverySixtySecondsOfGameTime) {
    TestGame game;
    // 6005 frames of 0.1 s make 600.5 s. The spare frames leave room for a save that comes one
    // frame after its minute is full.
    game.Frames(10 * 60 * 10 + 5, 1.0 / 10);  // a bit more than ten minutes at 10 frames per second
    EXPECT_EQ(App::SaveManager->saveCount, 10);
}

TEST(App, PausedGameTimeDoesNotCountTowardsTheAutosave) {
    TestGame game;
    game.Engine().SetApplicationPaused(true);
    // Pausing saves by itself, so the count is taken after the pause. The 200 seconds that follow
    // would add three autosaves if game time still ran.
    const int afterPause = App::SaveManager->saveCount;
    game.Frames(200, 1.0);
    EXPECT_EQ(App::SaveManager->saveCount, afterPause);
}

TEST(App, PlayTimeIsReportedEveryMinute) {
    TestGame game;
    // 18005 frames of 0.1 s are just over 30 minutes, hence 30 events with the minute count
    // written as text.
    game.Frames(30 * 60 * 10 + 5, 0.1);
    const auto& events = Attribution(game.Engine()).Events();
    ASSERT_EQ(events.size(), 30u);
    EXPECT_EQ(events.front()["attribution_event"], "Timer");
    EXPECT_EQ(events.front()["values"]["timer"], "1");
    EXPECT_EQ(events.back()["values"]["timer"], "30");
    // Another 5400 seconds bring the total to about two hours, yet the last report still reads 60.
    game.Frames(90 * 60, 1.0);
    EXPECT_EQ(Attribution(game.Engine()).Events().back()["values"]["timer"], "60") << "clamped to an hour";
}

TEST(App, PauseSavesAndSchedulesRemindersResumeOnlyReconnects) {
    TestGame game;
    auto& notifications = *game.Engine().Services().notifications;
    std::vector<bool> paused;
    Events::OnAppPaused.Subscribe([&](bool p) { paused.push_back(p); });
    // Read before the pause because the reminders count from that moment: 23 and 47 hours, each an
    // hour short of one and two full days.
    const int32_t now = Epoch::Timestamp();

    game.Engine().SetApplicationPaused(true);
    EXPECT_EQ(paused, std::vector<bool>{true});
    EXPECT_EQ(App::SaveManager->saveCount, 1);
    ASSERT_EQ(notifications.Scheduled().size(), 2u);
    EXPECT_EQ(notifications.Scheduled()[0].title, "Offline income!");
    EXPECT_EQ(notifications.Scheduled()[0].text,
              "Your villagers were working hard! Collect your offline income.");
    EXPECT_EQ(notifications.Scheduled()[0].fireUnix, now + 23 * 3600);
    EXPECT_EQ(notifications.Scheduled()[1].fireUnix, now + 47 * 3600);

    game.Engine().SetApplicationPaused(false);
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
    EXPECT_EQ(App::SaveManager->saveCount, 1);
    // The start made the first connection and the resume makes the second. Saves and reminders
    // keep the counts they had after the pause.
    EXPECT_EQ(Attribution(game.Engine()).ConnectCount(), 2);
    EXPECT_EQ(notifications.Scheduled().size(), 2u);
}

TEST(App, QuitSchedulesRemindersAndSaves) {
    TestGame game;
    game.Engine().Quit();
    EXPECT_EQ(App::SaveManager->saveCount, 1);
    EXPECT_EQ(game.Engine().Services().notifications->Scheduled().size(), 2u);
    // After quitting, the singleton answers nothing, with a warning.
    EXPECT_EQ(App::Instance(), nullptr);
    // Only the newest log line is read, so nothing may log between the Instance() call above and
    // this one.
    auto lines = engine::EngineLog::Last(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "[Singleton] Instance 'App' already destroyed. Returning null.");
}

TEST(App, RemindersRespectTheNotificationsSetting) {
    TestGame game;
    // Must come before the pause, which is when reminders are scheduled. The save on pause doesn't
    // depend on this setting.
    AppSettings::SetNotificationsEnabled(false);
    game.Engine().SetApplicationPaused(true);
    EXPECT_TRUE(game.Engine().Services().notifications->Scheduled().empty());
    EXPECT_EQ(App::SaveManager->saveCount, 1);
}

TEST(App, SceneOffsetShiftsTheDailyReset) {
    TestGame game;  // 12:00 UTC
    // The default reset is at 04:00 UTC, so from 12:00 the next one is 16 hours away, on the
    // following day.
    EXPECT_EQ(Epoch::GlobalResetTimestamp(), static_cast<int32_t>(testing::kTestUnix) + 16 * 3600);
    App::Instance()->globalRestTimestampOffset = 10 * 3600;  // reset at 14:00
    // Called after the offset is set so that the new value counts: 04:00 plus 10 hours is 14:00,
    // still ahead today, so the next reset is 2 hours away.
    App::UpdatePlayerResetTime();
    EXPECT_EQ(Epoch::GlobalResetTimestamp(), static_cast<int32_t>(testing::kTestUnix) + 2 * 3600);
}

TEST(Singleton, CreatesItsOwnObjectWhenTheSceneHasNone) {
    // A bare engine has no booted game scene, so the first Instance() call has to create the
    // object itself. The "(Singleton)" suffix in its name shows that path was taken.
    engine::Engine engine(testing::EngineOptionsForTest());
    auto* gm = GM::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject().Name(), "GM (Singleton)");
    EXPECT_EQ(gm->gameObject().GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(GM::Instance(), gm);
    EXPECT_TRUE(GM::isInitialized);
    engine.Destroy(gm->gameObject());
    // Carries out the queued destruction. From then on Instance() returns null and doesn't create
    // a replacement.
    engine.FlushDestroyed();
    EXPECT_TRUE(GM::IsDestroyed());
    EXPECT_EQ(GM::Instance(), nullptr);
}

TEST(Singleton, FindsTheSceneInstanceAndStartsCleanInTheNextRun) {
    {
        // The inner scope tears the first game down before the second one boots, since both use
        // the same static singleton state.
        TestGame game;
        auto* gm = GM::Instance();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->gameObject().Name(), "GM");
        game.Engine().Quit();
        EXPECT_TRUE(GM::IsDestroyed());
    }
    TestGame next;
    EXPECT_FALSE(GM::IsDestroyed());
    EXPECT_NE(GM::Instance(), nullptr);
}

TEST(GM, SettingTheBuildingModeRaisesTheEvent) {
    TestGame game;
    int changes = 0;
    // The event carries no value; a listener asks GetBuildingMode() for the new mode.
    Events::OnBuildingModeChanged.Subscribe([&] { ++changes; });
    GM::SetBuildingMode(BuildingMode::Upgrade);
    EXPECT_EQ(GM::GetBuildingMode(), BuildingMode::Upgrade);
    EXPECT_EQ(changes, 1);
}

// The booted game's scene manager reaches every world component the other parts look for, and
// the landing points of flying currency are where the interface last put the counters.
TEST(GM, ReachesTheWorldComponentsOfTheBootedGame) {
    TestGame game;
    EXPECT_NE(GM::MiniRewards(), nullptr);
    EXPECT_NE(GM::Seagull(), nullptr);
    EXPECT_NE(GM::ShipPassage(), nullptr);
    EXPECT_NE(GM::Monster(), nullptr);
    auto* flight = GM::RewardTweener();
    ASSERT_NE(flight, nullptr);
    using Target = ParticleToTarget::Target;
    // The three targets get different coordinates so that a mix-up shows: returning Exp for Soft
    // would give 50 instead of 10.
    flight->SetTarget(Target::Soft, {10.f, 20.f, 0.f});
    flight->SetTarget(Target::Hard, {30.f, 40.f, 0.f});
    flight->SetTarget(Target::Exp, {50.f, 60.f, 0.f});
    EXPECT_EQ(GM::SoftCurrencyTopTransform().x, 10.f);
    EXPECT_EQ(GM::HardCurrencyTopTransform().y, 40.f);
    EXPECT_EQ(GM::ExpCurrencyTopTransform().x, 50.f);
}

TEST(InputManager, TapsPassOnlyWhileTheEventSystemIsEnabled) {
    TestGame game;
    int taps = 0;
    std::vector<bool> blocked;
    Events::OnInputTap.Subscribe([&](const engine::Finger&) { ++taps; });
    Events::OnInputBlocked.Subscribe([&](bool b) { blocked.push_back(b); });
    App::Input->OnTap({});
    EXPECT_EQ(taps, 1);
    App::Input->BlockInput(true);
    EXPECT_FALSE(game.Engine().EventSystem()->enabled);
    // A blocked tap is dropped, not kept for later: after unblocking, one more tap brings the
    // count to 2, not 3.
    App::Input->OnTap({});
    EXPECT_EQ(taps, 1);
    App::Input->BlockInput(false);
    App::Input->OnTap({});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(blocked, (std::vector<bool>{true, false}));
}

TEST(InputManager, WithoutAnEventSystemNothingHappens) {
    auto options = testing::EngineOptionsForTest();
    options.createEventSystem = false;
    engine::Engine engine(options);
    auto& input = engine.CreateObject("Input").AddComponent<InputManager>();
    int events = 0;
    // Both handlers raise the same counter, so a zero at the end proves that neither event was
    // raised.
    Events::OnInputBlocked.Subscribe([&](bool) { ++events; });
    Events::OnInputTap.Subscribe([&](const engine::Finger&) { ++events; });
    input.BlockInput(true);
    input.OnTap({});
    EXPECT_EQ(events, 0);
}

TEST(ThreadDispatcher, RunsWorkFromOtherThreadsOnTheNextFrame) {
    TestGame game;
    std::vector<std::string> order;
    std::thread producer([&] {
        ThreadDispatcher::Enqueue([&] {
            order.push_back("first");
            ThreadDispatcher::Enqueue([&] { order.push_back("queued by first"); });
        });
    });
    // Joining first means the work is surely queued and the list is never touched by two threads
    // at once. It is still empty because Enqueue doesn't run the work on the calling thread.
    producer.join();
    EXPECT_TRUE(order.empty());
    // One frame runs both entries: work queued while the queue is being emptied still runs in that
    // frame, after the work that queued it.
    game.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "queued by first"}));
    EXPECT_EQ(ThreadDispatcher::Pending(), 0u);
    EXPECT_EQ(ThreadDispatcher::Instance()->gameObject().Name(), "Dispatcher");
}

TEST(ThreadDispatcher, DelayedCallsWaitInGameTime) {
    TestGame game;
    int delayed = 0, nextFrame = 0;
    // Due after 0.5 s of game time. The frames below bring 0.1 s, nothing during the pause, then
    // 0.3 s for 0.4 in all, and the last two reach 0.6 s.
    ThreadDispatcher::DelayCall([&] { ++delayed; }, 0.5);
    ThreadDispatcher::DelayCallOneFrame([&] { ++nextFrame; });
    EXPECT_EQ(nextFrame, 0);
    game.Frames(1, 0.1);
    EXPECT_EQ(nextFrame, 1);
    game.Engine().SetApplicationPaused(true);
    game.Frames(10, 0.1);
    EXPECT_EQ(delayed, 0) << "game time stands still while paused";
    game.Engine().SetApplicationPaused(false);
    game.Frames(3, 0.1);
    EXPECT_EQ(delayed, 0);
    game.Frames(2, 0.1);
    EXPECT_EQ(delayed, 1);
}

TEST(Vibrations, PlayOnlyWhenSwitchedOn) {
    TestGame game;
    auto& haptics = *game.Engine().Services().haptics;
    Vibrations::VibrateBuildingSpawnedOrDestroyed();
    Vibrations::VibrateWorkerSpawn();
    AppSettings::SetVibrationsEnabled(false);
    Vibrations::VibrateWorkerSpawn();
    // The third call came after the switch was turned off and leaves no entry, so only the heavy
    // and the first light pattern remain, in call order.
    EXPECT_EQ(haptics.Played(), (std::vector<engine::HapticPattern>{engine::HapticPattern::Heavy,
                                                                    engine::HapticPattern::Light}));
}

TEST(Pool, SpawnsFreshCopiesAndDespawnDestroys) {
    TestGame game;
    engine::Template tmpl{"crate", {{"name", "Crate"}, {"position", {1, 2}}}};
    auto& a = Pool::Spawn(tmpl);
    auto& b = Pool::Spawn(tmpl, engine::Vec3{5, 5});
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Parent(), &Pool::Root());
    EXPECT_EQ(Pool::Root().Name(), "Pool");
    EXPECT_EQ(b.transform().Position(), (engine::Vec3{5, 5}));
    // The Ref turns false once its object is gone, so it can be tested after the despawn, when the
    // plain reference `a` must no longer be used.
    engine::Ref<engine::GameObject> ref(&a);
    Pool::Despawn(a);
    game.Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace archipel
