#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/ui/UIColor.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"

namespace archipel {

// The simple item icon: the item's picture and an amount. In the normal state it follows the
// held amount, in the required state it turns to `requiredAmountMet` once the player holds the
// amount (and back), and a constant amount stays as set.
class ItemIcon : public engine::ComponentOf<ItemIcon, MonoBase> {
public:
    enum class State : int32_t { Normal = 0, RequiredAmount = 1, ConstantAmount = 2 };
    static constexpr std::array<std::string_view, 3> kStateNames = {"Normal", "RequiredAmount",
                                                                    "ConstantAmount"};

    UIImage image;
    UIText txtAmount;
    UIColor requiredAmountMet = UIColor::Green();
    UIColor requiredAmountNotMet = UIColor::Red();
    uint64_t itemID = 0;
    double amount = 0.0;
    State state = State::Normal;

    void SetAmount(uint64_t id, double value);
    void SetRequiredAmount(uint64_t id, double value);
    void SetConstantAmount(uint64_t id, double value);

    OrderedJson Describe() const;

    template <class V>
    void Fields(V& v) {
        v("image", image);
        v("txtAmount", txtAmount);
        v("requiredAmountMet", requiredAmountMet);
        v("requiredAmountNotMet", requiredAmountNotMet);
    }

private:
    void Apply(uint64_t id, double value, State newState);
    void Colour();
    void OnItemChanged(uint64_t id);

    Subscriptions subscriptions_;
};

}  // namespace archipel
