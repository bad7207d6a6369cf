#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/common/Poly.h"
#include "game/quests/QuestTask.h"

namespace archipel {

// Sends ships out: every expedition start counts.
class SendShipQuest : public PolyOf<SendShipQuest, QuestTask> {
public:
    std::optional<WindowID> GoWindow() const override;

    template <class V>
    void Fields(V& v) {
        BaseFields(v);
    }

protected:
    void OnStart() override;
};

}  // namespace archipel
