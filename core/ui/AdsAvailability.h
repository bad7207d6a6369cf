#pragma once

#include <functional>

namespace archipel {

// Whether a rewarded advertisement is ready to be shown, for the buttons that offer one. The ad
// service installs its readiness check here and raises Events::OnRewardedAdStatusChanged when it
// changes (an advertisement loaded or paid out); advertisement buttons follow that event. Until a
// service is installed no advertisement is ever ready.
class AdsAvailability {
public:
    using ReadyCheck = std::function<bool()>;

    static bool IsRewardedReady();
    // Installs (or with an empty check, removes) the readiness check and announces the change.
    static void SetReadyCheck(ReadyCheck check);
    static bool HasReadyCheck();
    // The same without the announcement (resets between runs).
    static void SetReadyCheckQuietly(ReadyCheck check);
    // Raises Events::OnRewardedAdStatusChanged.
    static void NotifyChanged();

private:
    static ReadyCheck& Check();
};

}  // namespace archipel
