#include "game/generators/OfflineIncome.h"

#include <cstdlib>
#include <limits>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowManager.h"
#include "game/generators/OfflineIncomeConfig.h"
#include "game/generators/UIOfflineIncomePopup.h"
#include "game/stack/StackData.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

OfflineIncome::OfflineIncome() {
    Config();
    appPaused_ = Subscription(Events::OnAppPaused, [this](bool isPaused) {
        if (IsCurrentPlayers()) OnAppPaused(isPaused);
    });
    levelAnimationComplete_ = Subscription(Events::OnLevelAnimationComplete, [this] {
        if (IsCurrentPlayers()) OnLevelAnimationComplete();
    });
}

bool OfflineIncome::IsCurrentPlayers() const {
    return App::Player && &App::Player->offlineIncome == this;
}

const OfflineIncomeConfig* OfflineIncome::Config() const {
    // Looked up every time: a restarted game brings a new registry.
    const auto* registry = MasterConfig::Current();
    config = registry ? registry->Get<OfflineIncomeConfig>() : nullptr;
    return config;
}

void OfflineIncome::OnLevelAnimationComplete() {
    levelAnimationComplete = true;
    TryShow();
}

void OfflineIncome::OnAppPaused(bool isPaused) {
    if (!isPaused) TryShow();
    // Before the island's intro has finished nothing of the time away has been offered in this
    // run: a pause or resume then must not throw the absence that brought the player back away.
    if (!levelAnimationComplete) return;
    // The root saves right after a pause, so the saved stamp is the moment the player left. After
    // a resume this forfeits a time away that could not be offered (tutorial, full storage).
    UpdateLastTimeOffline();
}

void OfflineIncome::UpdateLastTimeOffline() {
    lastTimeOnlineTimestamp = Epoch::Timestamp();
}

int32_t OfflineIncome::TimeOfflineInMinutes(int32_t customOfflineTimeInMinutes) const {
    if (customOfflineTimeInMinutes > 0) return customOfflineTimeInMinutes;
    // The absolute difference, either way round (a clock set back pays like one set forward); a
    // saved stamp of any 64-bit value is held to the longest duration instead of overflowing.
    const int64_t now = Epoch::Timestamp();
    const int64_t seconds =
        Epoch::Duration(now, lastTimeOnlineTimestamp) + Epoch::Duration(lastTimeOnlineTimestamp, now);
    const int64_t minutes = seconds / 60;
    return minutes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(minutes);
}

int64_t OfflineIncome::Amount(int64_t minutes, int32_t goldPerHour) {
    if (minutes <= 0 || goldPerHour <= 0) return 0;
    return minutes * (goldPerHour / 60);
}

ItemAmount OfflineIncome::Calculate(int32_t customOfflineTimeInMinutes) const {
    const OfflineIncomeConfig* rate = Config();
    const int64_t minutes = TimeOfflineInMinutes(customOfflineTimeInMinutes);
    const int64_t amount = rate ? Amount(minutes, rate->goldPerHour) : 0;
    return {StackData::SoftCurrencyID(), static_cast<double>(amount)};
}

bool OfflineIncome::TryShow() {
    if (lastTimeOnlineTimestamp == 0) {
        // A new save starts counting now and pays nothing yet.
        UpdateLastTimeOffline();
        return false;
    }
    if (!levelAnimationComplete) return false;
    if (!TutorialHelper::IsInitialCompleted()) return false;
    if (App::Player && App::Player->inventory.stackData &&
        App::Player->inventory.stackData->IsFull(App::Player->inventory))
        return false;
    if (!Config()) {
        Log::Wrn("[OfflineIncome] No OfflineIncomeConfig in the content: nothing is paid for the time away");
        return false;
    }
    const ItemAmount amount = Calculate(0);
    if (!(amount.amount > 0.0) || amount.itemID == 0) return false;

    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UIOfflineIncomePopup>() : nullptr;
    if (!popup) {
        // Kept for the next try rather than consumed unseen.
        Log::Wrn("[OfflineIncome] No offline-income window: the time away waits");
        return false;
    }
    // An absence that ends while the window still shows the previous one adds to it.
    if (!popup->Offer(amount, TimeOfflineInMinutes(0))) return false;

    UpdateLastTimeOffline();
    Events::OnOfflineIncomeChanged.Raise();
    return true;
}

bool OfflineIncome::ForceShow(int32_t offlineMinutes) {
    const ItemAmount amount = Calculate(offlineMinutes);
    if (!(amount.amount > 0.0) || amount.itemID == 0) return false;
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UIOfflineIncomePopup>() : nullptr;
    if (!popup || popup->IsOpen()) return false;
    return popup->Offer(amount, TimeOfflineInMinutes(offlineMinutes));
}

}  // namespace archipel
