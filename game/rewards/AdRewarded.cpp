/*
 * Runs the load, show and reload cycle of a rewarded advertisement on top of the mediation
 * service. A load request ends in OnLoaded, or in OnLoadFailed, which schedules another try after
 * a growing delay. Watch stores the requester's callbacks and shows the advertisement; a reward or
 * a display failure then takes those callbacks out and runs the matching one. Closing or failing
 * to show starts the next load. Several flags are set before the service is called, because it may
 * answer within the call.
 */
#include "game/rewards/AdRewarded.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/app/ThreadDispatcher.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "game/rewards/Ads.h"
#include "game/rewards/AdsConfig.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

namespace {
constexpr const char* kEmptyUnitWarning = "[Ads] The advertisement unit id is empty";

double GameTimeNow() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Time().time : 0.0;
}
}  // namespace

// Without a configuration the unit id stays empty, and HasUnitId then stops loading and readiness
// checks.
AdRewarded::AdRewarded(engine::AdMediationService* service, const AdsConfig* cfg)
    : adUnitId(cfg ? cfg->unit_rewarded : std::string()), config(cfg), service_(service) {}

// Needs the object to be owned by a shared_ptr already, because weak_from_this is empty before
// that; this is why it is a separate step after construction.
void AdRewarded::Attach() {
    if (!service_) return;
    // The service may outlive this unit (a new run builds a new one), so it calls through a weak
    // reference.
    std::weak_ptr<AdRewarded> weak = weak_from_this();
    // Gives back the unit only if it still exists and the event carries its id. The returned
    // shared_ptr also keeps the unit alive until the handler has finished.
    auto mine = [weak](const std::string& unitId) -> std::shared_ptr<AdRewarded> {
        auto self = weak.lock();
        return self && self->adUnitId == unitId ? self : nullptr;
    };
    engine::RewardedAdCallbacks callbacks;
    callbacks.loaded = [mine](const std::string& unit, const engine::AdInfo& info) {
        if (auto self = mine(unit)) self->OnLoaded(info);
    };
    callbacks.loadFailed = [mine](const std::string& unit, const std::string& error) {
        if (auto self = mine(unit)) self->OnLoadFailed(error);
    };
    callbacks.displayFailed = [mine](const std::string& unit, const std::string& error) {
        if (auto self = mine(unit)) self->OnDisplayFailed(error);
    };
    callbacks.displayed = [mine](const std::string& unit) {
        if (auto self = mine(unit)) self->OnDisplayed();
    };
    callbacks.clicked = [mine](const std::string& unit) {
        if (auto self = mine(unit)) self->OnClicked();
    };
    callbacks.hidden = [mine](const std::string& unit) {
        if (auto self = mine(unit)) self->OnHidden();
    };
    callbacks.rewardReceived = [mine](const std::string& unit, const engine::AdInfo& info) {
        if (auto self = mine(unit)) self->OnRewardReceived(info);
    };
    service_->SetRewardedCallbacks(std::move(callbacks));
}

bool AdRewarded::HasUnitId() const {
    if (!adUnitId.empty()) return true;
    Log::Wrn(kEmptyUnitWarning);
    return false;
}

// False until a load has been requested, whatever the service reports. An empty unit id also gives
// false and logs a warning at each call.
bool AdRewarded::IsReady() const {
    if (!Ads::IsInitialized() || !wasRequested || !service_) return false;
    if (!HasUnitId()) return false;
    return service_->IsRewardedReady(adUnitId);
}

// Doubles per failure: 1 gives 2 s, 3 gives 8 s, and 10 is clamped to 6 and gives 64 s.
double AdRewarded::RetryDelay(int32_t failures) {
    const int32_t exponent = std::clamp(failures, 0, kMaxRetryExponent);
    return std::ldexp(1.0, exponent);
}

double AdRewarded::NextRetryIn() const {
    // A retry set for 130.0 s gives 3.5 at 126.5 s; once its time has passed the result stays at 0
    // instead of going negative.
    return retryPending_ ? std::max(0.0, retryAt_ - GameTimeNow()) : 0.0;
}

void AdRewarded::LoadRewardedAd() {
    if (!HasUnitId() || !service_) return;
    if (service_->IsRewardedReady(adUnitId)) return;
    // A load that is under way answers for both requests.
    if (loading_) return;
    // Marked before the request: a service that answers at once finds the unit requested.
    wasRequested = true;
    // Also set before the request: if the service answered inside the call, setting it afterwards
    // would leave the unit marked as loading and block later loads.
    loading_ = true;
    service_->LoadRewarded(adUnitId);
}

void AdRewarded::ScheduleRetry() {
    const double delay = RetryDelay(retryAttempt);
    retryPending_ = true;
    retryAt_ = GameTimeNow() + delay;
    // The delayed call must not keep the unit alive; if the unit is gone by then, nothing happens.
    std::weak_ptr<AdRewarded> weak = weak_from_this();
    ThreadDispatcher::DelayCall(
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before the load, because a load that fails at once schedules a new retry,
            // whose flag must survive.
            self->retryPending_ = false;
            self->LoadRewardedAd();
        },
        delay);
}

void AdRewarded::OnLoaded(const engine::AdInfo& info) {
    loading_ = false;
    retryAttempt = 0;
    // Kept for OnRewardReceived, which reports the network and revenue from here.
    Ads::LastAdInfo = info;
    Events::OnRewardedAdStatusChanged.Raise();
}

void AdRewarded::OnLoadFailed(const std::string& error) {
    loading_ = false;
    // Counted before the delay is worked out, so the first failure waits 2 s. The count stops at
    // the largest int32_t to avoid signed overflow.
    if (retryAttempt < std::numeric_limits<int32_t>::max()) ++retryAttempt;
    Log::Wrn("[Ads] The rewarded advertisement did not load (" + error + "); retry " +
             std::to_string(retryAttempt) + " in " +
             std::to_string(static_cast<int>(RetryDelay(retryAttempt))) + " s");
    ScheduleRetry();
}

void AdRewarded::Watch(const std::string& origin, std::function<void()> failed,
                       std::function<void()> complete) {
    // Nothing is stored on this path, so a refused request leaves the callbacks of an earlier one
    // untouched.
    if (!IsReady()) {
        if (failed) failed();
        return;
    }
    adOrigin = origin;
    onFailed = std::move(failed);
    onCompleted = std::move(complete);
    // The time in the advertisement is not time away, and a kill meanwhile loses nothing.
    if (App::Player) App::Player->offlineIncome.UpdateLastTimeOffline();
    App::Save();
    // Set before the call, so that a display failure reported inside it can reset the flag; the
    // status event below is then skipped.
    showing_ = true;
    service_->ShowRewarded(adUnitId, origin);
    // The advertisement on screen is used up: the buttons that offered it wait for the next one.
    if (showing_) Events::OnRewardedAdStatusChanged.Raise();
}

void AdRewarded::ClearRequest() {
    adOrigin.clear();
    onFailed = nullptr;
    onCompleted = nullptr;
}

void AdRewarded::OnRewardReceived(const engine::AdInfo& info) {
    (void)info;
    if (App::Player && App::Player->adsWatched < std::numeric_limits<int32_t>::max())
        ++App::Player->adsWatched;
    // Has to come before ClearRequest, which empties adOrigin.
    AnalConsts::RewardedAd(adOrigin);
    if (Ads::LastAdInfo) {
        const AnalConsts::AdInfo shown{Ads::LastAdInfo->networkName, Ads::LastAdInfo->revenue};
        AnalConsts::AdImpression(&shown);
    } else {
        AnalConsts::AdImpression(nullptr);
    }
    // The requester's callback may ask for the next advertisement, so it is taken out first.
    auto complete = std::move(onCompleted);
    // Drops the failure callback too, so a request that has paid out can no longer be reported as
    // failed.
    ClearRequest();
    if (complete) complete();
    Events::OnRewardedAdStatusChanged.Raise();
}

void AdRewarded::OnDisplayFailed(const std::string& error) {
    showing_ = false;
    Log::Wrn("[Ads] The rewarded advertisement could not be shown (" + error + ")");
    // Taken out before the request is cleared and run after it, so the callback may start a new
    // Watch without having its request wiped.
    auto failed = std::move(onFailed);
    ClearRequest();
    if (failed) failed();
    LoadRewardedAd();
}

// Runs neither callback and leaves the request in place, so a reward reported after closing still
// finds its requester.
void AdRewarded::OnHidden() {
    showing_ = false;
    LoadRewardedAd();
}

void AdRewarded::OnDisplayed() {}

void AdRewarded::OnClicked() {}

}  // namespace archipel
