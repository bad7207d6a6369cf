#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "core/timers/Epoch.h"
#include "game/expeditions/ExpeditionConfig.h"

namespace archipel {

enum class ExpeditionState : int32_t { NotStarted = 0, InProgress = 1, ReadyForClaim = 2, Completed = 3 };

// The saved run of one expedition; its id is its configuration's id.
class Expedition : public BaseDataOf<ExpeditionConfig> {
public:
    // Unix seconds; 0 when not running.
    int64_t timestampStart = 0;
    int64_t timestampEnd = 0;
    // The player's daily reset moment when the expedition was started.
    int64_t globalResetTimestamp = 0;
    // Seconds used at the start, after the ship's speed.
    int32_t duration = 0;
    ExpeditionState state = ExpeditionState::NotStarted;
    // The ship on this expedition; 0 once claimed.
    uint64_t shipID = 0;

    // Seconds until timestampEnd, never below 0.
    int32_t SecondsLeft() const { return Epoch::Duration(timestampEnd); }

    template <class V>
    void Fields(V& v) {
        v("timestampStart", timestampStart);
        v("timestampEnd", timestampEnd);
        v("globalResetTimestamp", globalResetTimestamp);
        v("duration", duration);
        v("state", state);
        v("shipID", shipID);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
