#pragma once

#include <string>
#include <vector>

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The advertisement units of the build. The rewarded unit is the one the game shows; an empty
// unit id means no advertisement is ever available.
class AdsConfig : public ConfigOf<AdsConfig> {
public:
    std::string unit_rewarded;
    // Interstitial and banner formats are not shown by this game.
    std::string unit_inter;
    std::string unit_banner;
    bool useAdInfoPopup = true;
    // Advertising ids that the service treats as test devices.
    std::vector<std::string> testDevices;

    template <class V>
    void Fields(V& v) {
        v("unit_rewarded", unit_rewarded);
        v("unit_inter", unit_inter);
        v("unit_banner", unit_banner);
        v("useAdInfoPopup", useAdInfoPopup);
        v("testDevices", testDevices);
    }
};

}  // namespace archipel
