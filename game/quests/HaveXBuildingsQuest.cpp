#include "game/quests/HaveXBuildingsQuest.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorComponent.h"
#include "game/quests/QuestsManager.h"

namespace archipel {

int32_t HaveXBuildingsQuest::Count() const {
    if (!App::Player || generatorConfig.id == 0) return 0;
    int32_t count = 0;
    for (auto* component : App::Player->generators.GetActiveGenerators())
        if (const Generator* data = component ? component->Data() : nullptr;
            data && data->templateID == generatorConfig.id)
            ++count;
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
