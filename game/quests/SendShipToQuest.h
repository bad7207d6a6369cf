#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "game/expeditions/ExpeditionConfig.h"
#include "game/quests/QuestTask.h"

namespace archipel {

// Sends ships on one expedition: every start of that expedition counts.
class SendShipToQuest : public PolyOf<SendShipToQuest, QuestTask> {
public:
    ConfigRef<ExpeditionConfig> expeditionConfig;

    std::optional<WindowID> GoWindow() const override;

    template <class V>
    void Fields(V& v) {
        BaseFields(v);
        v("expeditionConfig", expeditionConfig);
        if constexpr (std::is_same_v<V, FieldReader>) CheckReference(v);
    }

protected:
    void OnStart() override;

private:
    // Without it the task could never progress.
    void CheckReference(FieldReader& reader) const;
};

}  // namespace archipel
