/*
 * Moves the player between the home island and the arena behind a cloud transition, and gives
 * other code static access to the scene's managers, currencies and camera. OpenArena and OpenMain
 * share one sequence: raise the clouds, load the level from the clouds' callback, swap the windows
 * in the load callback, then lower the clouds. The flag switching_ spans that whole sequence and
 * keeps a second switch from starting inside it. Lookups go through the current registry or a
 * component's Current() at call time, and give null when that is absent.
 */
#include "core/app/GM.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/configs/GameConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UIClouds.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/BattleScenariosConfig.h"
#include "game/arena/MiniGameMonsterFight.h"
#include "game/arena/UnitManager.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraShake.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/InfoBox.h"
#include "game/generators/TapController.h"
#include "game/expeditions/ShipPassage.h"
#include "game/rewards/MiniRewardsManager.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/SeagullComponent.h"
#include "game/stack/StackComponent.h"

namespace archipel {

namespace {
// Initialising this constant runs the lambda, so the reset is registered during static
// initialisation without anyone having to call for it.
const bool gMRegistered = [] {
    engine::Engine::AddStaticReset(&GM::ResetStatic);
    return true;
}();
}  // namespace

// These members are static and outlive any GM object, so they must be put back by hand. A camera
// pointer left over would refer to an object of an earlier run, and a switching_ left true would
// make OpenArena and OpenMain refuse.
void GM::ResetStatic() {
    (void)gMRegistered;
    Camera = nullptr;
    buildingMode_ = BuildingMode::Default;
    switching_ = false;
}

// The mode is stored before the event is raised, so listeners that call GetBuildingMode see the
// new value. The event is raised even when the mode is unchanged.
void GM::SetBuildingMode(BuildingMode mode) {
    buildingMode_ = mode;
    Events::OnBuildingModeChanged.Raise();
}

void GM::OnEnable() {
    auto* registry = MasterConfig::Current();
    itemsConfig = registry ? registry->Get<ItemIconsConfig>() : nullptr;
}

ItemConfig* GM::SoftCurrencyConfig() const {
    auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemConfig>(softCurrencyConfig) : nullptr;
}

ItemConfig* GM::HardCurrencyConfig() const {
    auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemConfig>(hardCurrencyConfig) : nullptr;
}

GameConfig* GM::GetGameConfig() {
    auto* registry = MasterConfig::Current();
    return registry ? registry->Get<GameConfig>() : nullptr;
}

ParticleToTarget* GM::RewardTweener() {
    return ParticleToTarget::Current();
}

MiniRewardsManager* GM::MiniRewards() {
    return MiniRewardsManager::Current();
}

SeagullComponent* GM::Seagull() {
    return SeagullComponent::Current();
}

// Inside GM the method ShipPassage hides the class of the same name, hence the qualified type here
// and in the body.
archipel::ShipPassage* GM::ShipPassage() {
    return archipel::ShipPassage::Current();
}

MiniGameMonsterFight* GM::Monster() {
    return MiniGameMonsterFight::Current();
}

namespace {
engine::Vec3 CounterAt(ParticleToTarget::Target target) {
    auto* flight = ParticleToTarget::Current();
    return flight ? flight->TargetPosition(target) : engine::Vec3{};
}
}  // namespace

engine::Vec3 GM::SoftCurrencyTopTransform() {
    return CounterAt(ParticleToTarget::Target::Soft);
}

engine::Vec3 GM::HardCurrencyTopTransform() {
    return CounterAt(ParticleToTarget::Target::Hard);
}

engine::Vec3 GM::ExpCurrencyTopTransform() {
    return CounterAt(ParticleToTarget::Target::Exp);
}

namespace {

constexpr double kCloudsSeconds = 0.25;
constexpr double kSearchPauseSeconds = 0.5;

// The parameter is a pointer to a member of AudioWrapper: the caller names the track, and it is
// read from the wrapper only once an instance is at hand. IsDestroyed is tested first so that
// Instance is not asked for a wrapper that is already gone.
void PlaySwitchMusic(ConfigRef<AudioEntry> AudioWrapper::*track) {
    auto* audio = AudioManager::Current();
    if (!audio || AudioWrapper::IsDestroyed()) return;
    if (auto* wrapper = AudioWrapper::Instance()) audio->PlayMusic((wrapper->*track).Get(), 1.0);
}

void ShakeAndZoom() {
    if (!GM::Camera) return;
    if (auto* shaker = GM::Camera->Shaker()) shaker->Shake(0.5, 1.f);
    GM::Camera->IntroZoomFast();
}

// Loads the island under the cover of the clouds, then runs `onLoaded`.
void LoadUnderClouds(uint64_t levelTplID, std::function<void()> onLoaded) {
    GM* gm = GM::Instance();
    if (!gm || !App::Player) return;
    // The load runs as a routine on the GM instance, so this returns before the level is ready.
    // Work that needs the new level belongs in onLoaded.
    gm->StartRoutine(App::Player->levels.LoadLevel(levelTplID, std::move(onLoaded)));
}

void OpenWindow(WindowID id) {
    if (auto* windows = WindowManager::Instance()) windows->Open(id);
}

void CloseWindow(WindowID id) {
    if (auto* windows = WindowManager::Instance()) windows->Close(id);
}

}  // namespace

bool GM::OpenArena(bool checkUnits) {
    // One battle at a time: a second call during a switch or a battle changes nothing.
    if (!App::Player || switching_ || ArenaComponent::Instance) return false;
    if (checkUnits) {
        // One dead unit is enough to stop the player: three alive and one dead gives anyDead, so
        // the popup opens. With no trained units both tests are false, and !anyAlive opens the
        // popup as well.
        const auto trained = App::Player->units.TrainedUnits();
        const bool anyAlive = std::any_of(trained.begin(), trained.end(), [](auto* u) { return !u->isDead; });
        const bool anyDead = std::any_of(trained.begin(), trained.end(), [](auto* u) { return u->isDead; });
        if (!anyAlive || anyDead) {
            OpenWindow(WindowID::UIMissingUnits);
            return false;
        }
    }
    // The scenario is settled before anything is changed, so each return of false leaves
    // switching_ and the current scenario as they were.
    const auto* scenarios = ArenaComponent::Scenarios();
    const BattleScenario* scenario = scenarios ? scenarios->Get(App::Player->battleScenarioIndex) : nullptr;
    if (!scenario) {
        // Every ordered battle is won and no random one is authored: there is nobody to fight.
        Log::Wrn("[Arena] No battle scenario is left to fight");
        InfoBox::ShowText(Lang::GetText("No opponent is left to fight"));
        return false;
    }
    // Set before the level starts loading, so the scenario is already there for whatever the arena
    // level creates. OpenMain clears it again.
    ArenaComponent::BattleScenario = scenario;
    // Raised before the clouds are shown, so a second call made while they close is turned away.
    // It is lowered only in the callback of UIClouds::Hide.
    switching_ = true;
    const uint64_t level = scenario->levelTplID;
    UIClouds::Show(
        kCloudsSeconds,
        [level] {
            PlaySwitchMusic(&AudioWrapper::arenaMusic);
            LoadUnderClouds(level, [] {
                CloseWindow(WindowID::WorldmapContainer);
                OpenWindow(WindowID::ArenaContainer);
                CloseWindow(WindowID::MainContainer);
                // The island's menus are away during the battle; the way home opens them again.
                for (WindowID id : {WindowID::BottomMenuCollection, WindowID::LeftMenuCollection,
                                    WindowID::RightMenuCollection})
                    CloseWindow(id);
                UIClouds::Hide(kCloudsSeconds, [] {
                    switching_ = false;
                    // The arena is looked up again here because this callback runs later than the
                    // code around it. By now switching_ is false, and the live arena instance is
                    // what keeps OpenArena from starting another battle.
                    if (ArenaComponent::Instance) ArenaComponent::Instance->OnCloudsHided();
                });
                ShakeAndZoom();
                // The arena is small: the camera comes closer than on an island.
                if (auto* arena = ArenaComponent::Instance)
                    if (CameraMovement* movement = GM::Camera ? GM::Camera->Movement() : nullptr) {
                        // The move and the zoom are given the same duration, so the camera arrives
                        // as the zoom ends. Both are requested after ShakeAndZoom, which starts
                        // the ordinary intro zoom.
                        movement->Teleport(arena->Position(), CameraController::kIntroFastZoomSeconds);
                        movement->ZoomFromDistance(CameraController::kIntroFastZoomSeconds,
                                                   CameraController::kIntroFromZoom, arena->cameraZoom);
                    }
            });
        },
        kSearchPauseSeconds, Lang::GetText(kSearchingText));
    return true;
}

bool GM::OpenMain() {
    GM* gm = Instance();
    // The instance is needed for the home level's id, which is a scene field. The flag is shared
    // with OpenArena, so neither switch can start during the other.
    if (!gm || !App::Player || switching_) return false;
    switching_ = true;
    const uint64_t level = gm->LevelMain();
    UIClouds::Show(kCloudsSeconds, [level] {
        // Cleared in the clouds' callback and not at the call, so the battle scenario stays
        // readable while the arena is still in view.
        ArenaComponent::BattleScenario = nullptr;
        PlaySwitchMusic(&AudioWrapper::musicTrack_01);
        LoadUnderClouds(level, [] {
            CloseWindow(WindowID::ArenaContainer);
            for (WindowID id : {WindowID::BottomMenuCollection, WindowID::TopMenuCollection,
                                WindowID::LeftMenuCollection, WindowID::RightMenuCollection, WindowID::MainContainer})
                OpenWindow(id);
            UIClouds::Hide(kCloudsSeconds, [] { switching_ = false; });
            ShakeAndZoom();
        });
    });
    return true;
}

namespace {
// Without a camera movement the window opens at once, so the player still gets it. Otherwise it
// opens from the teleport's callback, which is why the window id is captured by value. Both ways
// return true; false comes only from the callers, when there is no building to go to.
bool GoToAndOpen(engine::Vec3 position, WindowID window) {
    CameraMovement* movement = GM::Camera ? GM::Camera->Movement() : nullptr;
    if (!movement) {
        OpenWindow(window);
        return true;
    }
    movement->Teleport(position, 0.5, 0.f, [window] { OpenWindow(window); });
    return true;
}
}  // namespace

bool GM::GoToStackAndOpen() {
    StackComponent* stack = App::Player ? App::Player->generators.stack : nullptr;
    if (!stack) return false;
    return GoToAndOpen(stack->Position(), WindowID::StackPopup);
}

bool GM::GoToPortAndOpen() {
    PortComponent* port = App::Player ? App::Player->generators.port : nullptr;
    if (!port) return false;
    return GoToAndOpen(port->Position(), WindowID::Expeditions);
}

}  // namespace archipel
