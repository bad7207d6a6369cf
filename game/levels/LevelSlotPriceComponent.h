#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/SpriteRenderer.h"

namespace archipel {

class LevelSlotComponent;

// The price label of a plot: the current slot price, coloured by whether the player can pay it,
// hidden once the plot is bought. It writes its text and colour into the sprite look of its
// object, so the front-end draws it like any other label.
class LevelSlotPriceComponent : public engine::ComponentOf<LevelSlotPriceComponent, MonoBase> {
public:
    uint32_t activeColor = 0xFFFFFFFFu;
    uint32_t inactiveColor = 0xFFFFFFFFu;
    std::string coinActive = "CoinActive";
    std::string coinInactive = "CoinInactive";

    // What the label shows now.
    std::string text;
    bool visible = false;
    bool affordable = false;
    uint64_t currencyID = 0;

    void Set(LevelSlotComponent* slot);
    void Setup();

    template <class V>
    void Fields(V& v) {
        v("activeColor", engine::ColorField(activeColor));
        v("inactiveColor", engine::ColorField(inactiveColor));
        v("coinActive", coinActive);
        v("coinInactive", coinInactive);
    }

protected:
    void OnDestroy() override;

private:
    engine::Ref<LevelSlotComponent> slot_;
    Subscriptions subscriptions_;
};

}  // namespace archipel
