#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/configs/ConfigRef.h"
#include "core/items/ItemRequirementList.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/UpgradableStat.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

// The bonus an upgrade research stands for: a fraction (0.1 is +10 %) that raises a figure, or
// lowers it with Substract.
struct UpgradableStatMod {
    double value = 0.0;
    OperationType operationType = OperationType::Add;

    template <class V>
    void Fields(V& v) {
        v("value", value);
        v("operationType", operationType);
    }
};

// Belongs to a building kind; every completed level puts its modifier once on one figure of every
// building of that kind. A point costs research currency that grows with level and progress, plus
// materials that grow with the level.
class UpgradeBuildingResearchConfig : public ConfigOf<UpgradeBuildingResearchConfig, ResearchConfig> {
public:
    ConfigRef<GeneratorConfig> generatorConfig;
    UpgradableStatMod mod;
    // The figure the modifier acts on, by its name in a building kind.
    std::string stat = "ProductionPerCycle";
    float materialsPriceMlt = 1.0f;
    // Mutable: the amount scale of the current level is set on it when asked.
    mutable ItemRequirementList requiredMaterials;

    // The materials of `level` (clamped to 0 ... MaxLevel): every amount scaled by
    // materialsPriceMlt x level (a scale below 1 counts as 1). The list is updated in place.
    const ItemRequirementList& GetRequiredMaterials(int32_t level) const;

    Price GetBuyPrice(const Research& data) const override;
    bool CanBeBought(const Research& data) const override;
    void OnPay(Research& data) const override;
    std::string GetIcon() const override;
    std::string GetTitle() const override;

    GeneratorConfig* Building() const;
    // The named figure of the building kind's definition; null for an unknown name.
    UpgradableStat* TargetStat() const;
    // The modifier as a figure applies it (negative for Substract).
    double SignedModValue() const;

    template <class V>
    void Fields(V& v) {
        ResearchConfig::Fields(v);
        v("generatorConfig", generatorConfig);
        v("mod", mod);
        v("stat", stat);
        v("materialsPriceMlt", materialsPriceMlt);
        v("requiredMaterials", requiredMaterials);
        if constexpr (std::is_same_v<V, FieldReader>) CheckStat(v);
    }

    // The figure names an upgrade research may act on.
    static UpgradableStat* FindStat(GeneratorConfig& building, const std::string& name);

private:
    void CheckStat(FieldReader& reader) const;
};

}  // namespace archipel
