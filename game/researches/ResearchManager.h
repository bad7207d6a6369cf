#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/ActionResult.h"
#include "core/configs/DataHolder.h"
#include "core/items/Price.h"
#include "game/researches/Research.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

class ResearchMainConfig;
class UnlockBuildingResearchConfig;
class UpgradeBuildingResearchConfig;

// One research record per research configuration. It owns the derived state research puts on the
// building kinds: which kinds may be built, and the bonuses of the upgrade researches.
class ResearchManager : public DataHolder<Research, ResearchConfig> {
public:
    // Taken at initialisation; not saved. Null when the content has none (the default rate applies).
    const ResearchMainConfig* Config = nullptr;

    // Takes the shared settings, then creates or loads and binds the records.
    void Initialize() override;
    // Runs every record's load hook, then force-completes the researches that start completed.
    void OnAllDataPrepared() override;

    Research* CreateData(uint64_t tplID, bool addToDatas) override;

    // The one way points are added: refused on a completed research (a warning), on a missing
    // record, and with `pay` when the point's price is not held. At most one level per call.
    bool AddExp(uint64_t dataID, int32_t exp, bool pay);
    // The same, with the reason of a refusal.
    ActionResult TryAddExp(uint64_t dataID, int32_t exp, bool pay);
    // AddExp(id, 1, true) GetFewAmount times; each point pays the price of its moment.
    void AddExpFew(uint64_t dataID);
    // max(10, min(owned research currency, missing points)).
    double GetFewAmount(uint64_t dataID);
    bool CanAddFew(uint64_t dataID);

    // Hard currency for the missing points of the current level (1 when none are missing).
    Price GetFillPriceInHC(uint64_t templateID);
    // Pays the fill price and adds the missing points without their point price. Refused before
    // anything is spent when the research is completed or missing; an unaffordable price opens
    // the not-enough window.
    bool UpgradeForHC(uint64_t dataID);
    ActionResult TryUpgradeForHC(uint64_t dataID);

    // Sets the last level without events.
    void ForceComplete(uint64_t dataID);
    // False when there is no record.
    bool IsCompleted(uint64_t templateID) const;

    // The records that are not completed and whose configuration is a T, in record order; upgrade
    // researches only while their building kind stands on the island now loaded (from the
    // player's records).
    template <class T>
    std::vector<Research*> GetAvailable() {
        std::vector<Research*> out;
        for (auto& [id, data] : datas)
            if (dynamic_cast<const T*>(data.Config()) && IsAvailable(data)) out.push_back(&data);
        return out;
    }
    // How many of GetAvailable<T>() can be bought now.
    template <class T>
    int32_t GetNumberOfResearchesAvailableToBuy() {
        int32_t count = 0;
        for (auto* data : GetAvailable<T>())
            if (data->CanBeBought()) ++count;
        return count;
    }
    int32_t CompletedBuildingResearcheCount() const;

    // Puts the bonuses of every upgrade research's completed levels on its building figure,
    // replacing what was there; called at load and at every level gained.
    void ApplyBuildingModifiers();
    // The item research points are counted in (0 when the content names none).
    uint64_t ResearchCurrencyID() const;

    template <class V>
    void Fields(V& v) {
        DataHolder::Fields(v);
    }

private:
    // Not completed, and for an upgrade research its building kind stands on the current island.
    bool IsAvailable(const Research& data) const;
    double ConversionRate() const;
    uint64_t HardCurrencyID() const;
};

}  // namespace archipel
