/*
 * Sets up one engine for the game and drives it through the boot. The constructor turns the host
 * options into a seed, a clock and a remote-configuration source, then registers the component
 * types and connects the hooks between game systems. Boot must follow, since it loads the first
 * scene, whose components come from that registration. RunBoot then steps frames and watches the
 * loading panel; it can be called again after the player has answered a question.
 */
#include "core/app/GameHost.h"

#include "game/arena/ArenaComponents.h"
#include "game/arena/MiniGameMonsterFight.h"
#include "game/arena/MonsterComponents.h"
#include "game/arena/UIMonsterFightButton.h"
#include "game/arena/UIMonsterFightPopup.h"
#include "game/expeditions/ExpeditionComponents.h"
#include "game/generators/BuildingWindowComponents.h"
#include "game/generators/GeneratorComponents.h"
#include "game/quests/QuestComponents.h"
#include "game/quests/QuestsManager.h"
#include "game/researches/ResearchComponents.h"
#include "game/stack/StackComponents.h"

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/app/InputManager.h"
#include "core/app/LoadingPanel.h"
#include "core/app/ThreadDispatcher.h"
#include "core/audio/AudioModule.h"
#include "core/common/MRnd.h"
#include "core/configs/ConfigManager.h"
#include "core/configs/MasterConfig.h"
#include "core/language/LanguageModule.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/ui/UIComponents.h"
#include "core/app/Log.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/camera/CameraComponents.h"
#include "game/feedback/FeedbackComponents.h"
#include "game/levels/LevelComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/rewards/AnalConsts.h"
#include "game/rewards/RewardComponents.h"
#include "game/rewards/Shop.h"
#include "game/rewards/TimelinePlayer.h"
#include "game/tutorial/TutorialKinds.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/UINPCDialog.h"

namespace archipel {

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
    // Set before the engine is built, and the same optional seed is also handed to the engine
    // below.
    engine::Seeds::SetRunSeed(options_.seed);
    engine::EngineOptions engineOptions;
    engineOptions.dataFolder = options_.dataFolder;
    engineOptions.contentFolder = options_.contentFolder;
    engineOptions.seed = options_.seed;
    // With the system clock, startUnix only sets the time it runs on from. A frozen clock starts
    // at startUnix or, without one, at the present time cut to a whole second: 1000.75 becomes
    // 1000. It takes the UTC offset from the system.
    if (options_.systemClock) {
        engineOptions.clock = engine::WallClock::System();
        if (options_.startUnix) engineOptions.clock.Set(*options_.startUnix);
    } else {
        auto system = engine::WallClock::System();
        engineOptions.clock = engine::WallClock::Frozen(
            options_.startUnix.value_or(std::floor(engine::WallClock::SystemNow())), system.UtcOffset());
    }
    // Applied after both branches, so a given offset replaces the system's for either kind of
    // clock.
    if (options_.utcOffset) engineOptions.clock.SetUtcOffset(*options_.utcOffset);
    engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
    // An explicit file wins over the one in the data folder; with neither, the engine keeps the
    // service it was built with. This has to follow the engine's creation because it uses the
    // engine's services and clock.
    if (options_.remoteFile)
        engine_->Services().remoteConfig =
            std::make_unique<engine::LocalRemoteConfig>(*options_.remoteFile, engine_->Clock().UnixSeconds());
    else if (!options_.dataFolder.empty())
        engine_->Services().remoteConfig = std::make_unique<engine::LocalRemoteConfig>(
            options_.dataFolder / "remote_config.json", engine_->Clock().UnixSeconds());
    RegisterComponents(engine_->Factory());
    // These hooks are static, so they apply to the whole process: constructing another host
    // overwrites them.
    TutorialManager::runTutorials = options_.tutorials;
    TutorialManager::stepCompletedAnalytics = &AnalConsts::TutorialStepCompleted;
    TutorialManager::completedAnalytics = &AnalConsts::TutorialCompleted;
    // The quest-giver's words after a quest claim are spoken in the tutorial's dialog (without a
    // dialog in the scene they go to the log).
    QuestsManager::showNpcDialog = [](const std::vector<std::string>& texts) {
        if (UINPCDialog::Open(texts, nullptr, UINPCDialog::kQuestDialogDelay)) return;
        for (const auto& line : texts) Log::Msg("[Quests] Quest-giver: " + line);
    };
}

GameHost::~GameHost() = default;

// Besides registering types, this installs two TimelinePlayer hooks, so a caller that uses it
// without a host gets them too.
void GameHost::RegisterComponents(engine::ComponentFactory& factory) {
    factory.Register<App>();
    factory.Register<LoadingPanel>();
    RegisterLevelComponents(factory);
    RegisterGeneratorComponents(factory);
    RegisterStackComponents(factory);
    RegisterExpeditionComponents(factory);
    RegisterMonsterComponents(factory);
    // The timeline offers the monster fight and holds its loop while one runs.
    TimelinePlayer::monsterEntryStarted = [](int32_t seconds) {
        UIMonsterFightButton::OnMonsterEntryStarted(seconds);
    };
    TimelinePlayer::monsterFightRunning = [] {
        // The fight is looked up on each call, and having none counts as not running, so the
        // timeline's loop is not held.
        auto* fight = MiniGameMonsterFight::Current();
        return fight && fight->IsActive();
    };
    RegisterQuestComponents(factory);
    RegisterArenaComponents(factory);
    RegisterBuildingWindowComponents(factory);
    RegisterRewardComponents(factory);
    RegisterFeedbackComponents(factory);
    RegisterResearchComponents(factory);
    RegisterTutorialComponents(factory);
    RegisterUIComponents(factory);
    RegisterLanguageComponents(factory);
    RegisterAudioComponents(factory);
    RegisterCameraComponents(factory);
    RegisterPlayerComponents(factory);
    factory.Register<ConfigManager>();
    factory.Register<GM>();
    factory.Register<InputManager>();
    factory.Register<SaveManager>();
    factory.Register<ThreadDispatcher>();
}

std::optional<std::string> GameHost::Boot() {
    // A second call does nothing and reports no error.
    if (booted_) return std::nullopt;
    if (auto error = engine_->LoadScene("Loading")) return error;
    // Set only after the scene has loaded, so a failed load can be tried again. It is set before
    // the boot frames run, so a boot that stops for the player is continued with RunBoot, not
    // Boot.
    booted_ = true;
    return RunBoot();
}

std::optional<std::string> GameHost::RunBoot(double maxSeconds) {
    // Frames run until the boot is done, fails, or waits for the player (consent, language).
    const int maxFrames = static_cast<int>(maxSeconds * 60);
    for (int frame = 0; frame < maxFrames; ++frame) {
        // At least one frame: an answer given just now (consent, a language) is read by the boot
        // on its next frame.
        engine_->Step(1.0 / 60);
        // After the loading screen, the island's intro plays before the game takes input.
        const bool introPlaying = App::Player && App::Player->levels.IntroPlaying();
        // Fetched anew after each step, because a frame may remove the panel. A missing panel
        // means the loading screen is over, and only the intro can still keep the loop going.
        auto* panel = LoadingPanel::Current();
        if (!panel) {
            if (introPlaying) continue;
            break;
        }
        if (panel->stage == LoadingPanel::Stage::Failed) return panel->error.value_or("the boot failed");
        // Stops even while the boot is unfinished, since further frames cannot supply the player's
        // answer.
        if (panel->WaitsForPlayer()) break;
        if (panel->IsDone() && !introPlaying) break;
    }
    // The loop reports a failure right after the frame that shows it, so this check matters when
    // no frame was run and the panel had already failed.
    if (auto* panel = LoadingPanel::Current(); panel && panel->stage == LoadingPanel::Stage::Failed)
        return panel->error.value_or("the boot failed");
    return std::nullopt;
}

// A missing panel counts as finished whatever the reason, so ask Booted whether the boot was
// started at all. A failed boot whose panel remains gives false, and the island's intro is not
// considered here.
bool GameHost::BootDone() const {
    auto* panel = LoadingPanel::Current();
    return !panel || panel->IsDone();
}

}  // namespace archipel
