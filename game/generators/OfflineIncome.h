#pragma once

#include <cstdint>

#include "core/app/Event.h"
#include "core/common/Fields.h"
#include "core/items/ItemAmount.h"

namespace archipel {

class OfflineIncomeConfig;

// Pays a flat amount of soft currency for the time the game was closed or in the background;
// the player collects it from the offline-income window. A member of the player record: only the
// current player's own record acts on the application and island events.
class OfflineIncome {
public:
    // Unix seconds from which the time away is counted; 0 = never set.
    int64_t lastTimeOnlineTimestamp = 0;
    // The island's intro animation has completed in this run (not saved).
    bool levelAnimationComplete = false;
    // Fetched when the record is made, and again whenever it is missing (not saved).
    mutable const OfflineIncomeConfig* config = nullptr;

    // Takes the configuration and starts listening to the application pausing and to the
    // island's intro finishing.
    OfflineIncome();
    OfflineIncome(const OfflineIncome&) = delete;
    OfflineIncome& operator=(const OfflineIncome&) = delete;

    // The timestamp is armed on the first try to show the income, not at start.
    void Initialize() {}

    void OnLevelAnimationComplete();
    // A resume first tries to show the income; both a pause and a resume then restart the count.
    void OnAppPaused(bool isPaused);
    void UpdateLastTimeOffline();

    // `customOfflineTimeInMinutes` when above 0; otherwise the whole minutes between now and the
    // timestamp, in either direction (a clock set back counts like one set forward).
    int32_t TimeOfflineInMinutes(int32_t customOfflineTimeInMinutes = 0) const;
    // minutes x (goldPerHour / 60, whole), of the soft currency.
    ItemAmount Calculate(int32_t customOfflineTimeInMinutes = 0) const;
    // The same in whole gold, without limit.
    static int64_t Amount(int64_t minutes, int32_t goldPerHour);

    // Offers the income of the time away when the island is up, the initial tutorial is done and
    // the storage has room; true when it was offered.
    bool TryShow();
    // Opens the window for `offlineMinutes` when that pays something and the window is not open;
    // the timestamp is left alone.
    bool ForceShow(int32_t offlineMinutes);

    // The configuration of the running content (looked up again when missing).
    const OfflineIncomeConfig* Config() const;

    template <class V>
    void Fields(V& v) {
        v("lastTimeOnlineTimestamp", lastTimeOnlineTimestamp);
    }

private:
    bool IsCurrentPlayers() const;

    Subscription appPaused_;
    Subscription levelAnimationComplete_;
};

}  // namespace archipel
