#pragma once

#include <cstdint>
#include <vector>

#include "core/app/MonoBase.h"
#include "engine/Object.h"

namespace archipel {

class ItemAmountList;
class UIIcon;

// The icons of a list of required items ("held/required" each); icons beyond the list are hidden.
// The icons are the UIIcon children, found on first use ("iconCount" authored: made when the
// children are fewer).
class UIItemAmountList : public engine::ComponentOf<UIItemAmountList, MonoBase> {
public:
    std::vector<engine::Ref<UIIcon>> icons;
    int32_t iconCount = 0;

    void SetRequired(const ItemAmountList& list);

    template <class V>
    void Fields(V& v) {
        v("iconCount", iconCount);
    }
    void Load(const nlohmann::json& fields) override;

private:
    std::vector<engine::Ref<UIIcon>>& Icons();
    bool found_ = false;
};

}  // namespace archipel
