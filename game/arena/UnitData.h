#pragma once

#include <cstdint>
#include <string>

#include "core/configs/BaseData.h"
#include "game/arena/UnitConfig.h"
#include "game/arena/UnitStats.h"

namespace archipel {

// One army unit.
class UnitData : public BaseDataOf<UnitConfig> {
public:
    // Killed in the arena and not yet resurrected.
    bool isDead = false;
    // Unix seconds at which training ends; 0 means trained.
    int64_t trainEndTimestamp = 0;
    // The unit's own stats: the kind's at creation, raised by upgrades.
    UnitStats stats;
    // Upgrades bought.
    int32_t level = 0;
    // Not part of the save file; nothing reads it.
    bool isSpawned = false;

    bool IsTrained() const { return trainEndTimestamp == 0; }
    // Trained and alive: the unit can fight.
    bool IsReady() const { return IsTrained() && !isDead; }
    // 0..1 of a training of `trainingSeconds` (the training barrack's time); 1 when trained, and
    // for a training time of 0 or less, which has no share to show.
    float TrainingProgress(int32_t trainingSeconds) const;
    std::string TrainingTimeLeftTxt() const;

    // The value of a stat; an unknown kind warns and falls back to the attack speed.
    float GetStatRef(UnitStat stat) const;
    // Damage and health are stored as whole numbers (halves to even), the others as given.
    void SetStatRef(UnitStat stat, float value);

    template <class V>
    void Fields(V& v) {
        v("isDead", isDead);
        v("trainEndTimestamp", trainEndTimestamp);
        v("stats", stats);
        v("level", level);
        BaseFields(v);
        BaseProperties(v);
    }

private:
    float* StatSlot(UnitStat stat);
};

}  // namespace archipel
