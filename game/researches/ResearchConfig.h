#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/common/Fields.h"
#include "core/configs/ConfigRef.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/Price.h"

namespace archipel {

class Research;

// A research: points poured in one at a time, a level per threshold reached. The kinds below
// (unlock and upgrade) supply what a point costs and what a level does; this base is a research
// that only counts.
class ResearchConfig : public ConfigOf<ResearchConfig> {
public:
    std::string description;
    // The price of one point.
    Price buyPrice;
    // Growth factors of an upgrade research's point price.
    float buyPriceLevelMlt = 1.0f;
    float buyPriceExpMlt = 1.0f;
    // Forced to completion at every load.
    bool startsCompleted = false;
    // Points needed to leave level 0, 1, 2...
    std::vector<int32_t> expThresholds;

    int32_t MaxLevel() const { return static_cast<int32_t>(expThresholds.size()); }
    // The entry at `level`; past the last entry the last one; 0 (with an error) for a negative
    // level or an empty list.
    int32_t GetExpThreshold(int32_t level) const;

    virtual Price GetBuyPrice(const Research& data) const;
    virtual void OnPay(Research& data) const;
    virtual bool CanBeBought(const Research& data) const;
    virtual void OnExpAdded(Research& data, int32_t expAdded) const;
    virtual void OnLevelUp(Research& data) const;
    virtual void OnDataLoaded(Research& data) const;
    virtual void OnComplete(Research& data) const;
    virtual std::string GetIcon() const;
    virtual std::string GetTitle() const;

    template <class V>
    void Fields(V& v) {
        v("description", description);
        v("buyPrice", buyPrice);
        v("buyPriceLevelMlt", buyPriceLevelMlt);
        v("buyPriceExpMlt", buyPriceExpMlt);
        v("startsCompleted", startsCompleted);
        v("expThresholds", expThresholds);
        if constexpr (std::is_same_v<V, FieldReader>) CheckThresholds(v);
    }

private:
    // A research without a threshold, or with one below a point, could never be worked on as a
    // research: content that says so is refused where it is read.
    void CheckThresholds(FieldReader& reader) const;
};

}  // namespace archipel
