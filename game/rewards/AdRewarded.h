#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/AdMediation.h"

namespace archipel {

class AdsConfig;

// The one rewarded advertisement unit: keeps an advertisement loaded (retrying failed loads after
// 2, 4, 8, 16, 32 and then 64 seconds of game time), shows it for a placement and calls the
// requester back when it paid out. An advertisement closed before its end pays nothing.
class AdRewarded : public std::enable_shared_from_this<AdRewarded> {
public:
    // The longest wait between two load attempts is 2^kMaxRetryExponent seconds.
    static constexpr int32_t kMaxRetryExponent = 6;

    std::string adUnitId;
    // The placement of the advertisement being shown; empty otherwise.
    std::string adOrigin;
    // Load failures in a row.
    int32_t retryAttempt = 0;
    std::function<void()> onCompleted;
    std::function<void()> onFailed;
    bool wasRequested = false;
    const AdsConfig* config = nullptr;

    AdRewarded(engine::AdMediationService* service, const AdsConfig* config);

    // Subscribes to the service's rewarded callbacks.
    void Attach();

    bool IsReady() const;
    // Shows an advertisement for `origin`; onComplete runs when it paid out. Without a ready
    // advertisement only onFailed runs (when given).
    void Watch(const std::string& origin, std::function<void()> onFailed, std::function<void()> onComplete);
    void LoadRewardedAd();

    // The wait before the retry after `failures` load failures in a row.
    static double RetryDelay(int32_t failures);

    // --- state, for the console and the tests
    bool IsLoading() const { return loading_; }
    bool IsShowing() const { return showing_; }
    bool IsRetryPending() const { return retryPending_; }
    // Game-time seconds until the pending retry; 0 when none is pending.
    double NextRetryIn() const;

    // --- the service's callbacks
    void OnLoaded(const engine::AdInfo& info);
    void OnLoadFailed(const std::string& error);
    void OnDisplayFailed(const std::string& error);
    void OnDisplayed();
    void OnClicked();
    void OnHidden();
    void OnRewardReceived(const engine::AdInfo& info);

private:
    bool HasUnitId() const;
    void ScheduleRetry();
    void ClearRequest();

    engine::AdMediationService* service_ = nullptr;
    bool loading_ = false;
    bool showing_ = false;
    bool retryPending_ = false;
    double retryAt_ = 0.0;
};

}  // namespace archipel
