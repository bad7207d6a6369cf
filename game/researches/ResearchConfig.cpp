/*
 * Provides the default rules of a research: a fixed point price paid from the player's inventory,
 * and hooks that do nothing. ResearchManager and Research call these virtual methods, so a derived
 * kind changes behaviour by overriding them.
 */
#include "game/researches/ResearchConfig.h"

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/save/Player.h"
#include "game/researches/Research.h"

namespace archipel {

int32_t ResearchConfig::GetExpThreshold(int32_t level) const {
    if (level < 0) {
        Log::Err("Incorrent level value");
        return 0;
    }
    // Must come before the back() call below, which is undefined on an empty vector.
    if (expThresholds.empty()) return 0;
    // With thresholds 5, 10, 20, level 1 gives 10 and level 3, the completed one, gives 20.
    if (level >= MaxLevel()) return expThresholds.back();
    return expThresholds[static_cast<size_t>(level)];
}

Price ResearchConfig::GetBuyPrice(const Research& /*data*/) const {
    return buyPrice;
}

void ResearchConfig::OnPay(Research& data) const {
    // Does not check the balance itself; TryAddExp calls CanBeBought first. Both go through the
    // virtual GetBuyPrice, so an overridden price applies to each.
    if (App::Player) App::Player->inventory.Spend(GetBuyPrice(data));
}

bool ResearchConfig::CanBeBought(const Research& data) const {
    return App::Player && App::Player->inventory.HasEnough(GetBuyPrice(data));
}

void ResearchConfig::OnExpAdded(Research& /*data*/, int32_t /*expAdded*/) const {}
void ResearchConfig::OnLevelUp(Research& /*data*/) const {}
void ResearchConfig::OnDataLoaded(Research& /*data*/) const {}
void ResearchConfig::OnComplete(Research& /*data*/) const {}

std::string ResearchConfig::GetIcon() const {
    return {};
}

std::string ResearchConfig::GetTitle() const {
    return name;
}

void ResearchConfig::CheckThresholds(FieldReader& reader) const {
    reader.Enter("expThresholds");
    if (expThresholds.empty()) reader.Fail("expected at least one threshold (a research needs a level)");
    for (size_t i = 0; i < expThresholds.size(); ++i) {
        if (expThresholds[i] < 1) {
            // The index is entered so that the error names the entry at fault.
            reader.Enter(std::to_string(i));
            reader.Fail(fmt::format("expected a threshold of at least 1 point, got {}", expThresholds[i]));
        }
    }
    reader.Leave();
}

}  // namespace archipel
