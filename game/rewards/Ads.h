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

    // Reports an advertisement that paid out for a placement, with the information of the last
    // loaded advertisement (for its impression). Installed by the analytics.
    using RewardReporter =
        std::function<void(const std::string& placement, const std::optional<engine::AdInfo>& info)>;
    static inline RewardReporter reportRewarded;

    static void Initialize();
    static bool IsInitialized() { return isInitialized; }
    static AdRewarded* Rewarded();
    // The service the advertisements come from; none before Initialize.
    static engine::AdMediationService* Service();

    // Shows a rewarded advertisement for `placement` (see AdRewarded::Watch); without the service
    // only onFailed runs.
    static void Watch(const std::string& placement, std::function<void()> onFailed,
                      std::function<void()> onComplete);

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
