#pragma once

#include "core/app/MonoBase.h"
#include "core/ui/UIText.h"

namespace archipel {

class Price;

// A price label: the currency's inline picture followed by the amount ("<sprite=3>1.5K").
class UIPrice : public engine::ComponentOf<UIPrice, MonoBase> {
public:
    UIText txtPrice;

    void Set(const Price& price);
};

}  // namespace archipel
