#include "game/quests/BuildBuildingQuest.h"

#include <algorithm>

#include "core/app/Events.h"
#include "game/generators/Generator.h"
#include "game/quests/QuestData.h"

namespace archipel {

void BuildBuildingQuest::OnStart() {
    watch_ = Subscription(Events::OnGeneratorBought, [this](Generator& generator) {
        if (generator.templateID != buildingConfig.id) return;
        // Finished on the first purchase, whatever the target: the progress meets it, so the quest
        // that shows claimable can be claimed.
        if (QuestData* data = Data()) SetProgress(std::max(data->progress + 1.0, Target()));
        Complete();
    });
}

std::string BuildBuildingQuest::GetIcon() const {
    const GeneratorConfig* kind = buildingConfig.Get();
    const std::string level0 = kind ? kind->GetIcon(0) : std::string();
    return level0.empty() ? icon : level0;
}

void BuildBuildingQuest::CheckReference(FieldReader& reader) const {
    if (buildingConfig.id != 0) return;
    reader.Enter("buildingConfig");
    reader.Fail("expected the building kind to build");
}

}  // namespace archipel
