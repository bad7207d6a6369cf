#pragma once

#include <functional>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel {

// The attention badge on the shop button: an exclamation mark while the chain has an offer the
// player has not seen, free gems can be collected now, or a chest is free.
class ShopIndicator : public engine::ComponentOf<ShopIndicator, MonoBase> {
public:
    static bool ShouldShow();
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
