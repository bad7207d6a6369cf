#pragma once

#include <cstdint>
#include <vector>

#include "core/app/MonoBase.h"
#include "core/configs/BiomesConfig.h"

namespace archipel {

// One building plot of an island scene. Its slot index is its place among its siblings; the
// saved slot record of the current island with that index says whether it is bought.
class LevelSlotComponent : public engine::ComponentOf<LevelSlotComponent, MonoBase> {
public:
    ::archipel::Biome biome = ::archipel::Biome::Grass;
    // The land that must be unlocked first (0: none).
    uint64_t landConfig = 0;
    // Other plots, by slot index: when listed, this plot is available once one of them is bought.
    std::vector<int32_t> requiredSlos;
    // Kept for the slot index while the object exists (the index is the sibling position).
    int32_t slotIndex = -1;

    int32_t SlotIndex() const { return slotIndex; }
    ::archipel::Biome Biome() const { return biome; }

    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace archipel
