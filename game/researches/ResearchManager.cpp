/*
 * Keeps the level and points of each research, takes payment for points, and turns levels into
 * building bonuses. AddExp, AddExpFew and UpgradeForHC all lead to TryAddExp, where points are
 * checked, paid for, added and turned into a level. ApplyBuildingModifiers then rebuilds the
 * modifier lists on the building stats from the levels, while the effects of a completion are left
 * to the config's OnComplete. At load, Initialize has to come before OnAllDataPrepared, which
 * works on the records that Initialize sets up.
 */
#include "game/researches/ResearchManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "game/generators/GeneratorConfig.h"
#include "game/levels/LevelManager.h"
#include "core/configs/LevelTemplate.h"
#include "game/researches/ResearchMainConfig.h"
#include "game/researches/UnlockBuildingResearchConfig.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

namespace {
constexpr const char* kLog = "[Research] ";
// Used when the content has no ResearchMainConfig; equal to that config's own initial value, so
// both cases price a point alike.
constexpr double kDefaultConversionRate = 10.0;
}  // namespace

void ResearchManager::Initialize() {
    auto* registry = MasterConfig::Current();
    Config = registry ? registry->Get<ResearchMainConfig>() : nullptr;
    // Which kinds may be built is derived from the records loaded below, never carried over from
    // an earlier player of this run.
    if (registry)
        for (auto* building : registry->GetAll<GeneratorConfig>()) building->isUnlocked = false;
    DataHolder::Initialize();
}

void ResearchManager::OnAllDataPrepared() {
    for (auto& [id, data] : datas) data.OnDataLoaded();
    for (auto& [id, config] : configs)
        if (config->startsCompleted) ForceComplete(id);
    // Has to come last: ForceComplete raises levels without touching any stat, so an upgrade
    // research completed just above would otherwise have no bonus until some research gained a
    // level.
    ApplyBuildingModifiers();
}

Research* ResearchManager::CreateData(uint64_t tplID, bool addToDatas) {
    if (addToDatas) {
        auto it = datas.find(tplID);
        if (it != datas.end()) {
            // The existing record is handed back with its level and points, so a second request
            // cannot reset progress.
            Log::Wrn("Data already created");
            return &it->second;
        }
    }
    return DataHolder::CreateData(tplID, addToDatas);
}

bool ResearchManager::AddExp(uint64_t dataID, int32_t exp, bool pay) {
    return TryAddExp(dataID, exp, pay).Ok();
}

// Every refusal comes before OnPay, so a refused call leaves the record as it was. With thresholds
// {5, 10} and 4 points at level 0, adding 3 makes 7; 7 reaches 5, so the record moves to level 1
// and keeps 2 points.
ActionResult ResearchManager::TryAddExp(uint64_t dataID, int32_t exp, bool pay) {
    auto it = datas.find(dataID);
    const ResearchConfig* config = it == datas.end() ? nullptr : it->second.Config();
    if (!config) return ActionResult::Refused(fmt::format("there is no research {}", dataID));
    if (exp < 0) return ActionResult::Refused("points cannot be taken away");
    Research& data = it->second;
    if (data.IsCompleted()) {
        Log::Wrn("Research already completed!");
        return ActionResult::Refused(config->GetTitle() + " is already completed");
    }
    if (pay) {
        if (!config->CanBeBought(data)) {
            const Price price = config->GetBuyPrice(data);
            const auto* currency = price.currency.Get();
            return ActionResult::Refused(fmt::format("a point costs {} {}{}", price.ToString(),
                                                     currency ? currency->name : "?",
                                                     " and materials; not enough held"));
        }
        // Runs before the points are added, so the price is that of the current state. OnPay is
        // not told `exp`, which is why AddExpFew buys its points one by one.
        config->OnPay(data);
    }

    data.expPoints += exp;
    config->OnExpAdded(data, exp);
    bool levelGained = false;
    // Read before the level changes, since the points belong to the level being left. The single
    // check leaves a large surplus for the next call: with thresholds {5, 3}, adding 9 gives level
    // 1 with 4 points, already past 3, and the next accepted call takes the second level.
    const int32_t threshold = config->GetExpThreshold(data.level);
    if (data.expPoints >= threshold) {
        data.expPoints -= threshold;
        data.level += 1;
        config->OnLevelUp(data);
        levelGained = true;
    }
    // Plays for every accepted call, whether or not a level or the research was finished.
    AudioManager::PlayWrapperSFX(&AudioWrapper::researchCompleted);

    if (data.IsCompleted()) {
        // The subtraction above left only the surplus. The level is now past the last entry, so
        // the lookup returns the last threshold: {5, 10} ends at level 2 with 10 points, the same
        // state ForceComplete sets.
        data.expPoints = config->GetExpThreshold(data.level);
        config->OnComplete(data);
        Events::OnResearchComplete.Raise(dataID);
        AnalConsts::ResearchComplete(config->GetTitle(), data.level, CompletedBuildingResearcheCount());
    }
    // Bonuses follow the levels before anybody hears of the new level.
    if (levelGained) ApplyBuildingModifiers();
    // A completion has already been raised above, so listeners hear completion first, then the
    // added points, then the level.
    Events::OnResearchExpAdded.Raise(dataID);
    if (levelGained) Events::OnResearchLevelUp.Raise(dataID);
    return ActionResult::Done();
}

// The count is fixed before the first purchase. Points beyond the threshold go toward the next
// level, and purchases that are refused, for want of currency or after completion, change nothing
// while the loop runs on.
void ResearchManager::AddExpFew(uint64_t dataID) {
    const auto n = static_cast<int64_t>(GetFewAmount(dataID));
    for (int64_t i = 0; i < n; ++i) AddExp(dataID, 1, true);
}

double ResearchManager::GetFewAmount(uint64_t dataID) {
    auto it = datas.find(dataID);
    if (it == datas.end() || !it->second.Config()) return 10.0;
    const Research& data = it->second;
    const Price price = data.BuyPrice();
    const double owned = App::Player ? std::trunc(App::Player->inventory.GetAmount(price.currency.id)) : 0.0;
    const double missing = static_cast<double>(data.CurrentExpThreshold() - data.expPoints);
    // Holding 25.7 with 40 points missing gives 25; holding 3, or missing only 4, still gives 10.
    return std::max(10.0, std::min(owned, missing));
}

bool ResearchManager::CanAddFew(uint64_t dataID) {
    auto it = datas.find(dataID);
    if (it == datas.end() || !it->second.Config() || !App::Player) return false;
    const Price price = it->second.BuyPrice();
    // Compares a number of points with the amount of currency held. As the number is at least 10,
    // a player holding 9 gets false even when only 3 points are missing.
    return GetFewAmount(dataID) <= App::Player->inventory.GetAmount(price.currency.id);
}

Price ResearchManager::GetFillPriceInHC(uint64_t templateID) {
    Price price(ConfigRef<ItemConfig>(HardCurrencyID()), 1.0);
    auto it = datas.find(templateID);
    if (it == datas.end() || !it->second.Config()) return price;
    const int32_t missing = it->second.CurrentExpThreshold() - it->second.expPoints;
    // At a rate of 10, a record with 13 of 20 points lacks 7 and costs 70. With nothing missing
    // the amount stays at the 1 set above.
    if (missing > 0) price.amount = ConversionRate() * missing;
    return price;
}

bool ResearchManager::UpgradeForHC(uint64_t dataID) {
    return TryUpgradeForHC(dataID).Ok();
}

ActionResult ResearchManager::TryUpgradeForHC(uint64_t dataID) {
    auto it = datas.find(dataID);
    const ResearchConfig* config = it == datas.end() ? nullptr : it->second.Config();
    if (!config) return ActionResult::Refused(fmt::format("there is no research {}", dataID));
    // A completed research takes no points: nothing may be spent on it.
    if (it->second.IsCompleted()) {
        Log::Wrn("Research already completed!");
        return ActionResult::Refused(config->GetTitle() + " is already completed");
    }
    if (!App::Player) return ActionResult::Refused("there is no player");
    const Price price = GetFillPriceInHC(dataID);
    // Taken from the same record state as the price, before paying. When a surplus already covers
    // the threshold this is 0, and TryAddExp still grants the level because it compares with >=.
    const int32_t missing = std::max(0, it->second.CurrentExpThreshold() - it->second.expPoints);
    if (auto paid = App::Player->inventory.Pay(price); !paid) {
        UINotEnoughPopup::Show(price);
        return paid;
    }
    return TryAddExp(dataID, missing, false);
}

// Works on the record directly, so no sound, payment or modifier update happens here. OnComplete
// runs again at each load for researches that start completed, so a config's hook has to bear
// being repeated.
void ResearchManager::ForceComplete(uint64_t dataID) {
    auto it = datas.find(dataID);
    const ResearchConfig* config = it == datas.end() ? nullptr : it->second.Config();
    if (!config) return;
    Research& data = it->second;
    data.level = config->MaxLevel();
    data.expPoints = config->GetExpThreshold(config->MaxLevel() - 1);
    config->OnComplete(data);
}

bool ResearchManager::IsCompleted(uint64_t templateID) const {
    auto it = datas.find(templateID);
    return it != datas.end() && it->second.IsCompleted();
}

// Only upgrade researches depend on the island; other kinds are available until completed. For an
// upgrade, one building record must match the kind and the current map and also be bought.
bool ResearchManager::IsAvailable(const Research& data) const {
    if (data.IsCompleted()) return false;
    const auto* upgrade = dynamic_cast<const UpgradeBuildingResearchConfig*>(data.Config());
    if (!upgrade) return true;
    if (!App::Player) return false;
    const LevelTemplate* current = App::Player->levels.CurrentLevelTemplate();
    const uint64_t mapID = current ? current->id : 0;
    if (mapID == 0) return false;
    // The player's own records say which kinds stand on this island, not the scene.
    const auto& buildings = App::Player->generators.datas;
    return std::any_of(buildings.begin(), buildings.end(), [&](const auto& entry) {
        return entry.second.templateID == upgrade->generatorConfig.id && entry.second.mapID == mapID &&
               entry.second.isBought;
    });
}

// Counts unlock researches only; completed upgrade researches are left out. TryAddExp calls it
// after raising the level, so an unlock research just finished is included.
int32_t ResearchManager::CompletedBuildingResearcheCount() const {
    int32_t count = 0;
    for (const auto& [id, data] : datas)
        if (dynamic_cast<const UnlockBuildingResearchConfig*>(data.Config()) && data.IsCompleted()) ++count;
    return count;
}

// Clears all target stats first and fills them in a second pass, because several researches may
// share one stat. Clearing and filling in one pass would wipe the modifiers of an earlier
// research; this way levels 2 and 3 on the same stat leave five modifiers.
void ResearchManager::ApplyBuildingModifiers() {
    std::vector<std::pair<UpgradableStat*, const Research*>> targets;
    for (auto& [id, data] : datas) {
        const auto* upgrade = dynamic_cast<const UpgradeBuildingResearchConfig*>(data.Config());
        if (!upgrade) continue;
        if (UpgradableStat* stat = upgrade->TargetStat()) {
            stat->statModifiers.clear();
            targets.emplace_back(stat, &data);
        }
    }
    for (auto& [stat, data] : targets) {
        // The static cast relies on the first pass, which lets in only records whose config passed
        // the dynamic cast.
        const auto* upgrade = static_cast<const UpgradeBuildingResearchConfig*>(data->Config());
        // A saved level beyond the research's last one (a broken or edited save) counts as the
        // last: one modifier per level the content has.
        const int32_t levels = std::clamp(data->level, 0, std::max(0, upgrade->MaxLevel()));
        for (int32_t i = 0; i < levels; ++i)
            stat->statModifiers.push_back(StatMod{upgrade->SignedModValue()});
    }
}

double ResearchManager::ConversionRate() const {
    return Config ? Config->hcToResearchCurrencyConversionRate : kDefaultConversionRate;
}

uint64_t ResearchManager::HardCurrencyID() const {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->HardCurrency.id : 0;
}

uint64_t ResearchManager::ResearchCurrencyID() const {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->ResearchCurrency.id : 0;
}

}  // namespace archipel
