#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/ActionResult.h"
#include "core/common/StatMod.h"
#include "core/items/Price.h"

namespace archipel {

enum class OperationType : int32_t { Add = 0, Substract = 1 };
enum class ScaleType : int32_t { Linear = 0, Exp = 1 };

// One upgradable production figure of a building. The same class is the authored definition inside
// a GeneratorConfig and the per-building state inside a Generator, which links to its definition;
// every definition field is read through Config().
class UpgradableStat {
public:
    // --- state (saved)
    // Upgrades bought.
    int32_t level = 0;
    // Accumulated change over the definition's starting value.
    double upgradeAddedValue = 0.0;

    // --- definition (authored)
    std::string title;
    std::string icon;
    // The value at level 0.
    double startingValue = 1.0;
    // The price of the first upgrade; later ones grow by upgradePriceMlt per level.
    Price upgradePrice;
    float upgradePriceMlt = 1.0f;
    // Highest level; 0 or less means no limit.
    float maxLevel = 0.0f;
    // Displayed player level needed to upgrade; below 1 means no gate.
    int32_t requiredPlayerLevel = 0;
    // Linear steps are drawn between minChangePerLevel and maxChangePerLevel instead of fixed.
    bool rndChangePerLevel = false;
    float minChangePerLevel = 1.0f;
    float maxChangePerLevel = 2.0f;
    // The fixed linear step, or the base of the exponential growth.
    float changePerLvl = 1.0f;
    OperationType operationType = OperationType::Add;
    ScaleType scaleType = ScaleType::Linear;
    // The accumulated change is rounded to a whole number after each upgrade.
    bool roundValue = true;
    // Success chance in percent, used only by upgrades asked to roll.
    float upgradeChance = 100.0f;

    // --- run time, on a definition: percentage bonuses every building of the kind gets (research);
    // neither authored nor saved
    std::vector<StatMod> statModifiers;

    // --- link to the definition (not saved); none on a definition itself
    const UpgradableStat* config = nullptr;

    UpgradableStat() = default;
    UpgradableStat(int32_t startLevel, double addedValue)
        : level(startLevel), upgradeAddedValue(addedValue) {}

    // The linked definition, else this object.
    const UpgradableStat& Config() const { return config ? *config : *this; }
    const std::string& Title() const { return Config().title; }
    const std::string& Icon() const { return Config().icon; }
    int32_t RequiredPlayerLevel() const { return Config().requiredPlayerLevel; }

    // The current figure: starting value plus (or minus) the added value, scaled by the
    // definition's modifiers, to two decimals.
    double Value() const;
    // The same without the modifiers.
    double BaseValue() const;
    const std::vector<StatMod>& StatModifiers() const { return Config().statModifiers; }
    // The price of the next upgrade, in the definition's currency, rounded to a whole amount.
    Price UpgradePrice() const;
    // Buys one level; refused, with the reason, by the player-level gate, the price, the chance roll
    // or the maximum level. A price paid before a failed chance roll or the maximum-level test stays
    // paid.
    ActionResult Upgrade(bool useChance, bool pay);
    // The player's inventory holds the next upgrade's price.
    bool HasEnough() const;
    bool IsOnMaxLevel() const;
    void Reset();
    void SetConfig(const UpgradableStat* other) { config = other; }

    // The saved part: only the state.
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("upgradeAddedValue", upgradeAddedValue);
    }

    // The authored part, as a definition is written in content.
    template <class V>
    void DefinitionFields(V& v) {
        v("title", title);
        v("icon", icon);
        v("startingValue", startingValue);
        v("upgradePrice", upgradePrice);
        v("upgradePriceMlt", upgradePriceMlt);
        v("maxLevel", maxLevel);
        v("requiredPlayerLevel", requiredPlayerLevel);
        v("rndChangePerLevel", rndChangePerLevel);
        v("minChangePerLevel", minChangePerLevel);
        v("maxChangePerLevel", maxChangePerLevel);
        v("changePerLvl", changePerLvl);
        v("operationType", operationType);
        v("scaleType", scaleType);
        v("roundValue", roundValue);
        v("upgradeChance", upgradeChance);
    }

    // Describes a stat by its definition fields, for the configurations that author it.
    struct Definition {
        UpgradableStat& stat;
        template <class V>
        void Fields(V& v) {
            stat.DefinitionFields(v);
        }
    };

private:
    // The last base value and the figures it came from, compared bit for bit: a building reads
    // its figures every frame, and they change only when it is upgraded or its kind re-authored.
    struct BaseMemo {
        uint64_t startingValue = 0;
        uint64_t addedValue = 0;
        OperationType operationType = OperationType::Add;
        double value = 0.0;
        bool valid = false;
    };
    mutable BaseMemo baseMemo_;
};

}  // namespace archipel
