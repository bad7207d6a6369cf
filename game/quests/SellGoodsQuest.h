#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/common/Poly.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "game/quests/QuestTask.h"

namespace archipel {

// Sells an amount of one good: every exchange that gives the good away counts its amount.
class SellGoodsQuest : public PolyOf<SellGoodsQuest, QuestTask> {
public:
    ConfigRef<ItemConfig> itemToSell;

    std::optional<WindowID> GoWindow() const override;

    template <class V>
    void Fields(V& v) {
        BaseFields(v);
        v("itemToSell", itemToSell);
        if constexpr (std::is_same_v<V, FieldReader>) CheckReference(v);
    }

protected:
    void OnStart() override;

private:
    // Without it the task could never progress.
    void CheckReference(FieldReader& reader) const;
};

}  // namespace archipel
