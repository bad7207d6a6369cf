/*
 * Runs the life of one mini reward at a time: TryShow picks a registered place, Tick counts its
 * seconds, and either EndCurrent hides it or RewardFound hides it and pays. The reference to the
 * current place is the state that decides whether a reward is active; clearing it is what allows
 * the next one. Places register themselves through Current, and Awake collects those that were
 * enabled earlier.
 */
#include "game/rewards/MiniRewardsManager.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/MRnd.h"
#include "core/common/NumberUtils.h"
#include "core/common/Stats.h"
#include "core/configs/BalanceConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/Engine.h"
#include "game/camera/CameraView.h"
#include "game/rewards/MiniRewardComponent.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {
MiniRewardsManager*& CurrentMiniRewards() {
    static MiniRewardsManager* current = nullptr;
    return current;
}
// Registered once during static initialization, so that an engine static reset also forgets the
// manager instead of leaving a stale pointer.
const bool miniRewardsReset = [] {
    engine::Engine::AddStaticReset([] { CurrentMiniRewards() = nullptr; });
    return true;
}();
}  // namespace

MiniRewardsManager* MiniRewardsManager::Current() {
    (void)miniRewardsReset;
    return CurrentMiniRewards();
}

void MiniRewardsManager::Awake() {
    CurrentMiniRewards() = this;
    // Places enabled before the manager woke up.
    for (auto* place : engine().FindObjectsOfType<MiniRewardComponent>())
        if (place->enabled()) Add(place);
}

void MiniRewardsManager::OnDestroy() {
    // The comparison keeps a newer manager registered when an older one is destroyed after it.
    if (CurrentMiniRewards() == this) CurrentMiniRewards() = nullptr;
}

void MiniRewardsManager::OnEnable() {
    subscriptions_.Add(Events::OnEverySecond, [this] { Tick(); });
    // The start of a level animation hides a visible reward at once, and the flag keeps TryShow
    // from showing another until the animation completes.
    subscriptions_.Add(Events::OnLevelAnimationStarted, [this] {
        levelAnimationRunning = true;
        if (IsAnyRewardActive()) EndCurrent(false);
    });
    subscriptions_.Add(Events::OnLevelAnimationComplete, [this] { levelAnimationRunning = false; });
}

void MiniRewardsManager::OnDisable() {
    subscriptions_.Clear();
}

// An explicitly set configuration wins even if its reference resolves to nothing; the registry is
// asked only when the id is 0.
const MiniRewardsConfig* MiniRewardsManager::Config() const {
    if (config.id != 0) return config.Get();
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<MiniRewardsConfig>() : nullptr;
}

MiniRewardComponent* MiniRewardsManager::CurrentReward() const {
    return currentReward_.Get();
}

// A place can arrive both from its own OnEnable and from the search in Awake. A duplicate entry
// would count its weight twice in the draw.
void MiniRewardsManager::Add(MiniRewardComponent* component) {
    if (component && std::find(miniRewards.begin(), miniRewards.end(), component) == miniRewards.end())
        miniRewards.push_back(component);
}

void MiniRewardsManager::Remove(MiniRewardComponent* component) {
    miniRewards.erase(std::remove(miniRewards.begin(), miniRewards.end(), component), miniRewards.end());
    // A place that is disabled while shown must stop being the current one, or it would keep
    // blocking TryShow.
    if (CurrentReward() == component) currentReward_.Reset();
}

void MiniRewardsManager::TryShow() {
    if (!TutorialHelper::IsInitialCompleted() || levelAnimationRunning || IsAnyRewardActive()) return;
    const auto picked = MRnd::Pick(
        miniRewards, [](MiniRewardComponent* place) { return static_cast<double>(place->Weight()); });
    if (!picked || !*picked) return;
    MiniRewardComponent* place = *picked;
    place->Show();
    currentReward_ = place;
    timer = 0;
    gameVisible = true;
    AudioManager::PlayWrapperSFX(&AudioWrapper::miniRewardShowUp);
}

void MiniRewardsManager::Tick() {
    if (!IsAnyRewardActive()) return;
    timer += 1;
    const auto* settings = Config();
    const int32_t duration = settings ? settings->duration : 0;
    // With a duration of 10 the reward ends on the tenth tick after it was shown. Without a
    // configuration the duration is 0, so the first tick ends it.
    if (timer >= duration) EndCurrent(true);
}

void MiniRewardsManager::EndCurrent(bool resetTimer) {
    // Hiding comes before the reference is reset, since CurrentReward finds no place afterwards.
    if (auto* place = CurrentReward()) place->Hide();
    gameVisible = false;
    if (resetTimer) timer = 0;
    lastRewardTimestamp = Epoch::Timestamp();
    currentReward_.Reset();
}

void MiniRewardsManager::ForceHideCurrent() {
    if (IsAnyRewardActive()) EndCurrent(true);
}

double MiniRewardsManager::Payout(const ItemReward& reward) {
    const double miniMultiplier = App::balance ? App::balance->miniMultiplier : 1.0;
    // An amount of 2 with multipliers 1.5 and 2 pays 6; an amount of 0.2 with the same multipliers
    // gives 0.6 and is raised to 1.
    return std::max(1.0, reward.Amount() * Stats::MiniGameRewardsMlt.Value() * miniMultiplier);
}

void MiniRewardsManager::RewardFound() {
    MiniRewardComponent* place = CurrentReward();
    if (!place) return;
    const MiniRewardType type = place->type;
    place->Hide();
    const auto* settings = Config();
    const ItemReward* reward = settings ? settings->GetReward() : nullptr;
    gameVisible = false;
    lastRewardTimestamp = Epoch::Timestamp();
    // Cleared before the payout, so a second tap finds no current place and cannot pay again.
    currentReward_.Reset();
    if (!reward || reward->item.id == 0) {
        // An authoring gap: the place goes away and pays nothing, and the game goes on.
        Log::Err("[MiniRewards] no reward to pay: the mini rewards config lists none");
        return;
    }
    const double amount = Payout(*reward);
    // Stays empty without a main camera; the flight then gets no start position.
    std::optional<engine::Vec3> from;
    if (auto* camera = CameraView::Main()) from = camera->WorldToScreen(place->transform().Position());
    // The flight is given the amount when one exists; otherwise the item goes straight into the
    // inventory. Only that direct path rounds here, with halves going to the even number: 2.5 adds
    // 2 and 3.5 adds 4.
    if (auto* flight = ParticleToTarget::Current())
        flight->PlayCurrency(5, reward->item.id, amount, {}, from);
    else if (App::Player)
        App::Player->inventory.AddItem(reward->item.id, NumberUtils::RoundHalfEven(amount, 0));
    AudioManager::PlayWrapperSFX(&AudioWrapper::miniRewardPickup);
    Events::OnMiniRewardFound.Raise(type);
}

}  // namespace archipel
