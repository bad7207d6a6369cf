#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/configs/DataHolder.h"
#include "game/rewards/ChestConfig.h"
#include "game/rewards/ChestData.h"
#include "game/rewards/UIRewardPopup.h"

namespace archipel {

// One chest record per chest configuration.
class ChestManager : public DataHolder<ChestData, ChestConfig> {
public:
    // The initial tutorial steps after which a chest kind can be opened from its slot.
    static constexpr int32_t kWorkerChestStep = 20;
    static constexpr int32_t kManagerChestStep = 34;

    // What the three loot tables of one opening gave; a slot whose table drew nothing is empty.
    using Rolled = std::array<const Reward*, 3>;
    // What one opening granted, slot by slot, as it was granted (a random amount drawn once).
    using Granted = std::array<std::optional<UIRewardPopup::Entry>, 3>;

    // Pays (unless free or `pay` is off), restarts the free timer of a free chest, rolls the three
    // tables and reports the opening. Nothing is granted here. None, with nothing changed, for an
    // unknown chest or a refused payment.
    std::optional<Rolled> Open(uint64_t tplID, bool pay);
    // Opens and grants what was rolled through the reward grant, so that whatever shows the
    // opening shows exactly what was added.
    std::optional<Granted> OpenAndGrant(uint64_t tplID, bool pay);

    bool IsAnyChestFree() const;
    // A saved free time further away than one period (a clock that was set back, a hand-edited
    // save) is brought back to one period from now, so no chest is locked for longer than that.
    void OnDataPrepared(ChestData& data) override;
    ChestData* GetDataByType(ChestType type);
    // Whether the initial tutorial lets the player open this kind from its slot yet.
    static bool IsOpenButtonUnlocked(ChestType type);
};

}  // namespace archipel
