#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "game/quests/QuestTask.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

// Completes one research: finished when it is completed, at once when it already is.
class ResearchQuest : public PolyOf<ResearchQuest, QuestTask> {
public:
    ConfigRef<ResearchConfig> researchConfig;

    std::optional<WindowID> GoWindow() const override;

    template <class V>
    void Fields(V& v) {
        BaseFields(v);
        v("researchConfig", researchConfig);
        if constexpr (std::is_same_v<V, FieldReader>) CheckReference(v);
    }

protected:
    void OnStart() override;
    // Finishes when the research is completed.
    void Check();

private:
    // Without it the task could never progress.
    void CheckReference(FieldReader& reader) const;
};

}  // namespace archipel
