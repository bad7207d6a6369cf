#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/common/ActionResult.h"
#include "core/configs/DataHolder.h"
#include "game/levels/LandConfig.h"
#include "game/levels/LandData.h"

namespace archipel {

// One land record per land configuration: whether the land is unlocked and what has been paid
// toward its price so far.
class LandManager : public DataHolder<LandData, LandConfig> {
public:
    // False for a land without a record.
    bool IsUnlocked(uint64_t landTplID) const;
    // The player's displayed level reaches the land's required level.
    bool CanBeUnlocked(uint64_t landTplID) const;
    // Unlocks the land (true at once when it already is). The payment is checked by the pay
    // window, not here.
    bool TryUnlock(uint64_t landTplID);

    // Moves what can be paid now of `itemID` (what is still missing and held, at most `cap`) from
    // the inventory into the land's paid list. Refused, with nothing moved, for an unknown or
    // unlocked land, a player level below the land's, an item the price does not ask for, an item
    // already paid up, an item the player does not hold, or a cap that is not above 0.
    ActionResult PayIn(uint64_t landTplID, uint64_t itemID, std::optional<double> cap = std::nullopt);
    // Every entry of the price is paid up.
    bool IsPayedUp(uint64_t landTplID) const;
    // (price entries paid up, price entries).
    std::pair<int, int> Progress(uint64_t landTplID) const;

    const LandData* Find(uint64_t landTplID) const;
    LandData* Find(uint64_t landTplID);

    // The player's displayed level (levels gained + 1).
    static int32_t DisplayedPlayerLevel();
};

}  // namespace archipel
