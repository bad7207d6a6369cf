#include "game/player/PlayerExperience.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/Finite.h"
#include "core/common/MRnd.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"

namespace archipel {

void PlayerExperience::Initialize(double threshold, float curveMultiplier) {
    // The curve may come from a remote value: anything not finite is taken at the nearest finite
    // value (NaN as the minimum curve), so the threshold below stays a number.
    initialThreshold = Finite::Amount(threshold);
    multiplier = Finite::Float(curveMultiplier);

    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    expCurrencyID = icons ? icons->ExpCurrency.id : 0;
    if (expCurrencyID == 0)
        Log::Wrn("[PlayerExperience] No experience item is configured: the level cannot grow");

    itemChanged_ = Subscription(Events::OnItemChanged, [this](uint64_t id) { OnItemChanged(id); });
    UpdateThreshold();
}

void PlayerExperience::UpdateThreshold() {
    const double rounded = MRnd::RoundByNearest(
        initialThreshold * std::pow(static_cast<double>(level) + 1.0, multiplier), 100.0);
    // Written so that a NaN curve lands on the minimum too; a steep curve ends at the largest
    // finite threshold rather than infinity.
    currentThreshold = rounded >= kMinimumThreshold ? std::min(rounded, Finite::kMax) : kMinimumThreshold;
}

double PlayerExperience::CurrentExp() const {
    return std::clamp(currentExp, 0.0, std::numeric_limits<double>::max());
}

double PlayerExperience::CurrentThreshold() const {
    return std::clamp(currentThreshold, 1.0, std::numeric_limits<double>::max());
}

float PlayerExperience::Progress() const {
    return static_cast<float>(CurrentExp() / CurrentThreshold());
}

void PlayerExperience::OnItemChanged(uint64_t id) {
    if (id == 0 || id != expCurrencyID) return;
    if (!App::Player || &App::Player->playerExperience != this) return;
    CheckExperience(App::Player->inventory);
}

void PlayerExperience::CheckExperience(Inventory& inventory) {
    // Our own SetAmount below raises the item change again; the loop here takes those level-ups,
    // so a large gain cannot grow the stack.
    if (checking_) return;
    // A threshold from an old save or an edit could be below the minimum.
    if (!(currentThreshold >= kMinimumThreshold)) UpdateThreshold();

    // Every level-up of one gain consumes the threshold in force when the gain arrived.
    const double threshold = currentThreshold;
    int32_t levelUps = 0;
    checking_ = true;
    double amount = inventory.GetAmount(expCurrencyID);
    currentExp = amount;
    while (levelUps < kMaxLevelUpsPerChange && level + levelUps < std::numeric_limits<int32_t>::max() &&
           std::isfinite(amount) && amount >= threshold) {
        const double left = amount - threshold;
        // An amount so large that subtracting does not change it would never run out.
        if (!(left < amount)) break;
        inventory.SetAmount(expCurrencyID, left);
        ++levelUps;
        amount = inventory.GetAmount(expCurrencyID);
    }
    checking_ = false;

    if (levelUps == 0) {
        OnExperienceChanged.Raise(false);
        return;
    }
    // The check that found the rest below the threshold reports no level-up first, then every
    // level-up reports in turn with its own level and threshold.
    currentExp = amount;
    OnExperienceChanged.Raise(false);
    for (int32_t i = 0; i < levelUps; ++i) {
        ++level;
        currentExp = inventory.GetAmount(expCurrencyID);
        UpdateThreshold();
        OnExperienceChanged.Raise(true);
    }
}

}  // namespace archipel
