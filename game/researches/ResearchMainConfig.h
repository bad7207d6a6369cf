#pragma once

#include "core/configs/ScriptableConfig.h"

namespace archipel {

// Settings shared by every research.
class ResearchMainConfig : public ConfigOf<ResearchMainConfig> {
public:
    // Hard currency per missing point when a level is filled at once.
    double hcToResearchCurrencyConversionRate = 10.0;

    template <class V>
    void Fields(V& v) {
        v("hcToResearchCurrencyConversionRate", hcToResearchCurrencyConversionRate);
    }
};

}  // namespace archipel
