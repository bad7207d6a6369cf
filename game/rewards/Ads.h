#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/AdMediation.h"

namespace archipel {

class AdRewarded;
class AdsConfig;

// The rewarded advertisements of the game, over the platform's ad-mediation service. Started once
// per run by the application root. The player's consent to personalised ads is told to the
// service when it has started; a change of the setting during a run takes effect at the next start.
class Ads {
public:
    // What the service was told when it started.
    struct StartConfiguration {
        bool userConsent = true;
        bool doNotSell = false;
    };

    static inline bool isInitialized = false;
    static inline const AdsConfig* config = nullptr;
    static inline std::optional<StartConfiguration> startConfiguration;
    // What the service told about the last advertisement it loaded.
    static inline std::optional<engine::AdInfo> LastAdInfo;

    static void Initialize();
    static bool IsInitialized() { return isInitialized; }
    static AdRewarded* Rewarded();
    // The service the advertisements come from; none before Initialize.
    static engine::AdMediationService* Service();

    // Shows a rewarded advertisement for `placement` (see AdRewarded::Watch); without the service
    // only onFailed runs.
    static void Watch(const std::string& placement, std::function<void()> onFailed,
                      std::function<void()> onComplete);

    // What every feature calls to show a rewarded advertisement: Watch, unless a test put a
    // stand-in in its place (empty: no advertisement can be shown at all). Reset to Watch with the
    // rest of the advertisements.
    using Watcher = std::function<void(const std::string& placement, std::function<void()> onFailed,
                                       std::function<void()> onComplete)>;
    static inline Watcher watchRewarded = &Ads::Watch;

    // The service's key is a setting of the build (ARCHIPEL_ADS_SDK_KEY), never a constant; a key
    // that is not 86 letters, digits, '-' or '_' is not used.
    static std::string SdkKey();
    static bool IsValidSdkKey(const std::string& key);

    static void ResetStatic();

private:
    static void OnStarted();
    static void ApplyConsent();
    static inline std::shared_ptr<AdRewarded> rewarded_;
    static inline engine::AdMediationService* service_ = nullptr;
};

}  // namespace archipel
