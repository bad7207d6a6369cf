#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "game/quests/QuestTask.h"
#include "game/rewards/ChestConfig.h"

namespace archipel {

// Opens chests: every opening of the chest kind counts, or of any chest when no kind is named.
class OpenChestQuest : public PolyOf<OpenChestQuest, QuestTask> {
public:
    // None counts every chest.
    ConfigRef<ChestConfig> chestConfig;

    std::optional<WindowID> GoWindow() const override;

    template <class V>
    void Fields(V& v) {
        BaseFields(v);
        v("chestConfig", chestConfig);
    }

protected:
    void OnStart() override;
};

}  // namespace archipel
