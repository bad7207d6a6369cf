#include "game/quests/HaveXBuildingsQuest.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "game/generators/Generator.h"
#include "game/quests/QuestsManager.h"

namespace archipel {

int32_t HaveXBuildingsQuest::Count() const {
    if (!App::Player || generatorConfig.id == 0) return 0;
    // The records, not the building objects: a building object may appear a frame after its
    // purchase or its island, its record is there at once.
    const uint64_t island = App::Player->levels.CurrentLevelId();
    if (island == 0) return 0;
    int32_t count = 0;
    for (const auto& [id, data] : App::Player->generators.datas)
        if (data.templateID == generatorConfig.id && data.isBought && data.mapID == island) ++count;
    return count;
}

void HaveXBuildingsQuest::OnStart() {
    watch_ = Subscription(Events::OnGeneratorBought, [this](Generator& generator) {
        if (generator.templateID != generatorConfig.id) return;
        SetProgress(Count());
        CompleteIfReached();
    });
    // Before the island is loaded its buildings are not counted yet: the check waits for it.
    if (QuestsManager::IslandLoaded()) OnIslandLoaded();
}

void HaveXBuildingsQuest::OnIslandLoaded() {
    if (!IsRunning()) return;
    // What a saved game counted already stays counted.
    RaiseProgressTo(Count());
    CompleteIfReached();
}

void HaveXBuildingsQuest::CheckReference(FieldReader& reader) const {
    if (generatorConfig.id != 0) return;
    reader.Enter("generatorConfig");
    reader.Fail("expected the building kind to count");
}

}  // namespace archipel
