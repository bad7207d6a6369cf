/*
 * Connects the game to the platform's advertisement service and owns the rewarded unit. Initialize
 * picks the service and configuration, builds and attaches the unit, then starts the service; once
 * that has started, OnStarted sends the consent choice and requests the first load. Later consent
 * changes go through ApplyConsent again. The state is static, so ResetStatic has to return it to
 * its initial values before Initialize can run anew.
 */
#include "game/rewards/Ads.h"

#include <cstdlib>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/configs/ConfigManager.h"
#include "core/configs/MasterConfig.h"
#include "core/save/AppSettings.h"
#include "core/ui/AdsAvailability.h"
#include "engine/Engine.h"
#include "game/rewards/AdRewarded.h"
#include "game/rewards/AdsConfig.h"

namespace archipel {

namespace {
// The initialiser runs for its side effect, registering the reset with the engine.
const bool adsRegistered = [] {
    engine::Engine::AddStaticReset(&Ads::ResetStatic);
    return true;
}();

SubscriptionId& ConsentSubscription() {
    static SubscriptionId id = 0;
    return id;
}
}  // namespace

void Ads::ResetStatic() {
    (void)adsRegistered;
    // An id of 0 means no subscription. Dropping the old one keeps a second Initialize from
    // leaving two handlers on the event.
    if (ConsentSubscription() != 0) Events::OnUserConsentChanged.Unsubscribe(ConsentSubscription());
    ConsentSubscription() = 0;
    isInitialized = false;
    config = nullptr;
    startConfiguration.reset();
    LastAdInfo.reset();
    watchRewarded = &Ads::Watch;
    // Callbacks already handed to the service hold weak references, so they do nothing once the
    // unit is destroyed.
    rewarded_.reset();
    service_ = nullptr;
}

std::string Ads::SdkKey() {
    const char* key = std::getenv("ARCHIPEL_ADS_SDK_KEY");
    return key ? std::string(key) : std::string();
}

// The length is checked first, so a key of 85 characters fails without a look at its content. The
// explicit ranges keep the test independent of the locale.
bool Ads::IsValidSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void Ads::Initialize() {
    if (isInitialized) return;
    // Set at the start, so a run without a service is not tried again: the unit then stays null,
    // the readiness check answers false and Watch reports failure.
    isInitialized = true;
    auto* engine = engine::Engine::CurrentOrNull();
    service_ = engine ? engine->Services().ads.get() : nullptr;
    config = App::Configs ? App::Configs->Get<AdsConfig>() : nullptr;
    // The master configuration is asked only when the application's own set has no entry.
    if (!config && MasterConfig::Current()) config = MasterConfig::Current()->Get<AdsConfig>();
    if (!config) Log::Wrn("[Ads] No advertisement configuration: no advertisement can be shown");
    ConsentSubscription() = Events::OnUserConsentChanged.Subscribe([] { ApplyConsent(); });
    // The readiness view of the buttons asks this service from now on.
    AdsAvailability::SetReadyCheckQuietly([] { return rewarded_ && rewarded_->IsReady(); });
    if (!service_) {
        Log::Wrn("[Ads] No advertisement service on this platform");
        return;
    }
    const std::string key = SdkKey();
    if (!key.empty() && !IsValidSdkKey(key))
        Log::Wrn("[Ads] The advertisement SDK key is not 86 letters, digits, '-' or '_': it is not used");
    else if (!key.empty())
        service_->SetSdkKey(key);
    // The unit exists before the service starts, so the first load finds it.
    rewarded_ = std::make_shared<AdRewarded>(service_, config);
    if (config && !config->testDevices.empty()) service_->SetTestDevices(config->testDevices);
    // Attached before Start, so the callbacks are in place when the first load is answered.
    rewarded_->Attach();
    service_->Start([] { OnStarted(); });
}

void Ads::OnStarted() {
    if (!service_) return;
    // Consent goes out before the first load, so that the request is already made under the
    // player's choice.
    ApplyConsent();
    if (rewarded_) rewarded_->LoadRewardedAd();
}

void Ads::ApplyConsent() {
    if (!service_) return;
    StartConfiguration applied;
    applied.userConsent = AppSettings::PersonalisedAds();
    // The two flags are opposites: with personalised advertisements off, consent is false and
    // do-not-sell is true.
    applied.doNotSell = !applied.userConsent;
    service_->SetUserConsent(applied.userConsent);
    service_->SetDoNotSell(applied.doNotSell);
    startConfiguration = applied;
}

AdRewarded* Ads::Rewarded() {
    return rewarded_.get();
}

engine::AdMediationService* Ads::Service() {
    return service_;
}

void Ads::Watch(const std::string& placement, std::function<void()> onFailed,
                std::function<void()> onComplete) {
    // The callbacks are moved only on this branch; without a unit, onFailed is still intact for
    // the call below and onComplete is dropped.
    if (auto* rewarded = Rewarded()) {
        rewarded->Watch(placement, std::move(onFailed), std::move(onComplete));
        return;
    }
    Log::Wrn("[Ads] No rewarded advertisement for " + placement);
    if (onFailed) onFailed();
}

}  // namespace archipel
