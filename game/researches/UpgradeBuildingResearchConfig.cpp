/*
 * Turns an upgrade research's authored data into the costs charged for a point and the building
 * figure it acts on. The figure is found by name in one table, which serves both the lookup on a
 * building and the check made while the config is read. CanBeBought and OnPay take the price and
 * the materials from the same two methods, so what is tested is also what is charged. The
 * materials list is a shared mutable member that is rescaled on request, so its amounts reflect
 * the last level asked for.
 */
#include "game/researches/UpgradeBuildingResearchConfig.h"

#include <algorithm>
#include <cmath>

#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "game/researches/Research.h"

namespace archipel {

namespace {
// Names pair with pointers to members, so one entry works on whichever GeneratorConfig is passed
// in. The error text in CheckStat spells the names out separately and has to be extended together
// with this table.
constexpr std::pair<const char*, UpgradableStat GeneratorConfig::*> kStats[] = {
    {"ProductionPerCycle", &GeneratorConfig::ProductionPerCycle},
    {"ProductionTime", &GeneratorConfig::ProductionTime},
    {"Capacity", &GeneratorConfig::Capacity},
    {"WorkerCount", &GeneratorConfig::WorkerCount},
    {"WorkerSpeed", &GeneratorConfig::WorkerSpeed},
    {"WorkerSentRate", &GeneratorConfig::WorkerSentRate},
};
}  // namespace

UpgradableStat* UpgradeBuildingResearchConfig::FindStat(GeneratorConfig& building, const std::string& name) {
    for (const auto& [statName, member] : kStats)
        if (name == statName) return &(building.*member);
    return nullptr;
}

void UpgradeBuildingResearchConfig::CheckStat(FieldReader& reader) const {
    for (const auto& [statName, member] : kStats)
        if (stat == statName) return;
    reader.Enter("stat");
    reader.Fail("unknown figure '" + stat +
                "' (ProductionPerCycle, ProductionTime, Capacity, WorkerCount, WorkerSpeed, WorkerSentRate)");
}

GeneratorConfig* UpgradeBuildingResearchConfig::Building() const {
    const auto* registry = MasterConfig::Current();
    // An id of 0 counts as no building; that case and a missing registry both give null, which the
    // callers here test for.
    return registry && generatorConfig.id != 0 ? registry->Get<GeneratorConfig>(generatorConfig.id) : nullptr;
}

UpgradableStat* UpgradeBuildingResearchConfig::TargetStat() const {
    GeneratorConfig* building = Building();
    return building ? FindStat(*building, stat) : nullptr;
}

double UpgradeBuildingResearchConfig::SignedModValue() const {
    return mod.operationType == OperationType::Substract ? -mod.value : mod.value;
}

const ItemRequirementList& UpgradeBuildingResearchConfig::GetRequiredMaterials(int32_t level) const {
    const int32_t clamped = std::clamp(level, 0, MaxLevel());
    // With a multiplier of 1.5, level 3 sets a scale of 4.5. The returned reference is to the
    // shared list, so a later call for another level changes the amounts an earlier caller still
    // sees.
    for (auto& requirement : requiredMaterials.requiredItems)
        requirement.AmountMod().Set(static_cast<double>(materialsPriceMlt) * clamped);
    return requiredMaterials;
}

Price UpgradeBuildingResearchConfig::GetBuyPrice(const Research& data) const {
    // Both factors in single precision, as the price table was authored.
    const float levelFactor = std::max(buyPriceLevelMlt * static_cast<float>(data.level), 1.0f);
    // Neither factor can drop below 1, so a fresh research costs the base price. With a base of
    // 10, a level multiplier of 0.5 at level 3 and a progress multiplier of 0.25 at 2 points, the
    // factors are 1.5 and 1 (raised from 0.5), giving 15.
    const float expFactor = std::max(1.0f, buyPriceExpMlt * static_cast<float>(data.expPoints));
    Price price(buyPrice.currency, 0.0);
    price.amount = NumberUtils::RoundHalfEven(
        buyPrice.amount * static_cast<double>(levelFactor) * static_cast<double>(expFactor), 0);
    return price;
}

bool UpgradeBuildingResearchConfig::CanBeBought(const Research& data) const {
    if (!App::Player) return false;
    const Inventory& inventory = App::Player->inventory;
    return inventory.HasEnough(GetBuyPrice(data)) && GetRequiredMaterials(data.level).AreMet(inventory);
}

void UpgradeBuildingResearchConfig::OnPay(Research& data) const {
    if (!App::Player) return;
    Inventory& inventory = App::Player->inventory;
    // Price and materials both depend on data, so payment has to happen before the level or the
    // points advance.
    inventory.Spend(GetBuyPrice(data));
    GetRequiredMaterials(data.level).RemoveFrom(inventory);
}

std::string UpgradeBuildingResearchConfig::GetIcon() const {
    const GeneratorConfig* building = Building();
    return building ? building->GetIcon(0) : std::string();
}

std::string UpgradeBuildingResearchConfig::GetTitle() const {
    const GeneratorConfig* building = Building();
    return building ? building->title : name;
}

}  // namespace archipel
