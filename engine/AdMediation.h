#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace archipel::engine {

// What the mediation service tells about one advertisement it loaded or paid for.
struct AdInfo {
    std::string networkName;
    // What the impression earned, in US dollars.
    double revenue = 0.0;
};

// The service's calls back for the rewarded format, per ad unit. They come on the main thread.
struct RewardedAdCallbacks {
    std::function<void(const std::string& unitId, const AdInfo& info)> loaded;
    std::function<void(const std::string& unitId, const std::string& error)> loadFailed;
    std::function<void(const std::string& unitId, const std::string& error)> displayFailed;
    std::function<void(const std::string& unitId)> displayed;
    std::function<void(const std::string& unitId)> clicked;
    std::function<void(const std::string& unitId)> hidden;
    std::function<void(const std::string& unitId, const AdInfo& info)> rewardReceived;
};

// The ad-mediation service: started once with a key, told the player's consent, and asked to
// load and show rewarded advertisements by unit id.
class AdMediationService {
public:
    virtual ~AdMediationService() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    // onStarted is called once the service can load advertisements.
    virtual void Start(std::function<void()> onStarted) = 0;
    virtual bool IsStarted() const = 0;
    virtual void SetTestDevices(const std::vector<std::string>& advertisingIds) = 0;
    virtual void SetUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetRewardedCallbacks(RewardedAdCallbacks callbacks) = 0;
    virtual void LoadRewarded(const std::string& unitId) = 0;
    virtual bool IsRewardedReady(const std::string& unitId) const = 0;
    virtual void ShowRewarded(const std::string& unitId, const std::string& placement) = 0;
};

// The stand-in the desktop, the console and the tests use. Loads succeed at once unless the next
// outcomes are scripted (or loads are held until they are); a shown advertisement stays on until
// it is watched to its end (it pays, then closes) or closed early (it pays nothing). The desktop
// runs its countdown with Advance.
class LocalAdMediation final : public AdMediationService {
public:
    // What a load does when no outcome is scripted for it.
    enum class LoadPolicy { Succeed, Fail, Hold };

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void Start(std::function<void()> onStarted) override;
    bool IsStarted() const override { return started_; }
    void SetTestDevices(const std::vector<std::string>& advertisingIds) override {
        testDevices_ = advertisingIds;
    }
    void SetUserConsent(bool consent) override { userConsent_ = consent; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void SetRewardedCallbacks(RewardedAdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void LoadRewarded(const std::string& unitId) override;
    bool IsRewardedReady(const std::string& unitId) const override;
    void ShowRewarded(const std::string& unitId, const std::string& placement) override;

    // --- scripting
    // The next load succeeds (or fails); a load that is waiting is answered at once.
    void ScriptNextLoad(bool succeeds);
    void SetLoadPolicy(LoadPolicy policy) { policy_ = policy; }
    // The next show fails to display.
    void FailNextDisplay() { failNextDisplay_ = true; }
    // What the loaded advertisements tell about themselves.
    void SetAdInfo(AdInfo info) { info_ = std::move(info); }
    // How long the desktop shows an advertisement before it pays.
    void SetShowSeconds(double seconds) { showSeconds_ = seconds > 0.0 ? seconds : 0.0; }

    // --- the advertisement on screen
    bool IsShowing() const { return showing_; }
    const std::string& ShowingPlacement() const { return showingPlacement_; }
    double ShowSeconds() const { return showSeconds_; }
    double SecondsLeft() const {
        return showing_ ? (showSeconds_ > elapsed_ ? showSeconds_ - elapsed_ : 0.0) : 0.0;
    }
    // Runs the countdown of the advertisement on screen; at its end it pays and closes.
    void Advance(double realSeconds);
    // Watched to its end: the reward, then the advertisement closes. False when none is shown.
    bool FinishShowing();
    // Closed before its end: it closes and pays nothing. False when none is shown.
    bool CloseShowing();

    // --- what the game asked
    bool IsLoading() const { return pendingLoad_.has_value(); }
    const std::string& SdkKey() const { return sdkKey_; }
    const std::vector<std::string>& TestDevices() const { return testDevices_; }
    std::optional<bool> UserConsent() const { return userConsent_; }
    std::optional<bool> DoNotSell() const { return doNotSell_; }
    int LoadRequests() const { return loadRequests_; }
    int Shows() const { return shows_; }
    size_t ScriptedLoads() const { return scripted_.size(); }

private:
    void Answer(const std::string& unitId, bool succeeds);

    RewardedAdCallbacks callbacks_;
    std::string sdkKey_;
    std::vector<std::string> testDevices_;
    std::optional<bool> userConsent_;
    std::optional<bool> doNotSell_;
    bool started_ = false;
    LoadPolicy policy_ = LoadPolicy::Succeed;
    std::deque<bool> scripted_;
    std::optional<std::string> pendingLoad_;
    std::vector<std::string> readyUnits_;
    bool failNextDisplay_ = false;
    AdInfo info_{"local", 0.01};
    bool showing_ = false;
    std::string showingUnit_;
    std::string showingPlacement_;
    double showSeconds_ = 5.0;
    double elapsed_ = 0.0;
    int loadRequests_ = 0;
    int shows_ = 0;
};

}  // namespace archipel::engine
