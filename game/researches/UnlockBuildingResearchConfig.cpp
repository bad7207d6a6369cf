/*
 * Links an unlock research to its building: finishing the research sets isUnlocked on the
 * building's configuration, and the research borrows the building's icon and title.
 */
#include "game/researches/UnlockBuildingResearchConfig.h"

#include "core/configs/MasterConfig.h"
#include "game/researches/Research.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

GeneratorConfig* UnlockBuildingResearchConfig::Building() const {
    const auto* registry = MasterConfig::Current();
    // Null without a registry or a building id, so callers test the result.
    return registry && buildingConfig.id != 0 ? registry->Get<GeneratorConfig>(buildingConfig.id) : nullptr;
}

// Restores the flag from the saved level, without the report that OnComplete sends, so loading
// does not count as a new unlock.
void UnlockBuildingResearchConfig::OnDataLoaded(Research& data) const {
    if (!data.IsCompleted()) return;
    if (GeneratorConfig* building = Building()) building->isUnlocked = true;
}

void UnlockBuildingResearchConfig::OnComplete(Research& data) const {
    if (!data.IsCompleted()) return;
    GeneratorConfig* building = Building();
    if (!building) return;
    AnalConsts::BuildingUnlocked(building->title);
    building->isUnlocked = true;
}

std::string UnlockBuildingResearchConfig::GetIcon() const {
    const GeneratorConfig* building = Building();
    return building ? building->GetIcon(0) : std::string();
}

std::string UnlockBuildingResearchConfig::GetTitle() const {
    const GeneratorConfig* building = Building();
    // Without a building, the research's own name stands in for the title.
    return building ? building->title : name;
}

}  // namespace archipel
