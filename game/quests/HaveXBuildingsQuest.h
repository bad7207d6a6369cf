#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "game/generators/GeneratorConfig.h"
#include "game/quests/QuestTask.h"

namespace archipel {

// Owns a number of buildings of one kind on the island: progress is the count of them, recounted on
// every purchase of that kind and checked once the island is loaded.
class HaveXBuildingsQuest : public PolyOf<HaveXBuildingsQuest, QuestTask> {
public:
    ConfigRef<GeneratorConfig> generatorConfig;

    bool NeedsIsland() const override { return true; }
    void OnIslandLoaded() override;
    // The player's buildings of the kind on the loaded island.
    int32_t Count() const;

    template <class V>
    void Fields(V& v) {
        BaseFields(v);
        v("generatorConfig", generatorConfig);
        if constexpr (std::is_same_v<V, FieldReader>) CheckReference(v);
    }

protected:
    void OnStart() override;

private:
    // Without it the task could never progress.
    void CheckReference(FieldReader& reader) const;
};

}  // namespace archipel
