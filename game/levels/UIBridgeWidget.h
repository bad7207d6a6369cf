#pragma once

#include <cstdint>
#include <string>

#include "core/app/MonoBase.h"

namespace archipel {

class BridgeComponent;

// The label at a bridge: hidden once the land is unlocked (and during the initial tutorial);
// otherwise the land's biome, and either the level it needs ("Req {0} lvl", greyed) or how many
// goods of its price are paid up ("{0}/{1}"), with a notifier when the price is paid or the
// player holds some of a good still missing. It refreshes when enabled, then every 2 s from 1 s
// after that. The parts are child objects named by path; the text goes to the label of the
// sprite look of `txtProgress`.
class UIBridgeWidget : public engine::ComponentOf<UIBridgeWidget, MonoBase> {
public:
    static constexpr double kFirstRefreshSeconds = 1.0;
    static constexpr double kRefreshSeconds = 2.0;
    static constexpr uint32_t kActiveColor = 0x5D4037FFu;
    static constexpr uint32_t kGreyColor = 0x8A8A8AFFu;

    std::string content = "Content";
    std::string txtProgress = "Content/Progress";
    std::string notifier = "Content/Notifier";
    std::string biomeIcon = "Content/Biome";

    // What the label shows now.
    bool visible = false;
    std::string text;
    bool greyed = false;
    bool notify = false;
    std::string biomeSprite;

    // The bridge the label belongs to: the one on this object or the nearest parent.
    BridgeComponent* Bridge() const;
    void Refresh();

    template <class V>
    void Fields(V& v) {
        v("content", content);
        v("txtProgress", txtProgress);
        v("notifier", notifier);
        v("biomeIcon", biomeIcon);
    }

protected:
    void OnEnable() override;
    void Update() override;

private:
    double nextRefresh_ = 0.0;
};

}  // namespace archipel
