#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "game/generators/GeneratorConfig.h"
#include "game/quests/QuestTask.h"

namespace archipel {

// Builds one building of a kind: finished on the first purchase of that kind.
class BuildBuildingQuest : public PolyOf<BuildBuildingQuest, QuestTask> {
public:
    ConfigRef<GeneratorConfig> buildingConfig;

    // The building kind's first-level icon.
    std::string GetIcon() const override;

    template <class V>
    void Fields(V& v) {
        BaseFields(v);
        v("buildingConfig", buildingConfig);
        if constexpr (std::is_same_v<V, FieldReader>) CheckReference(v);
    }

protected:
    void OnStart() override;

private:
    // Without it the task could never progress.
    void CheckReference(FieldReader& reader) const;
};

}  // namespace archipel
