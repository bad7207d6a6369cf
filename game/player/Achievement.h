#pragma once

#include <cstdint>

#include "core/configs/BaseData.h"
#include "game/player/AchievementConfig.h"

namespace archipel {

struct AchievementWrapper;

// The saved counter and claimed levels of one achievement.
class Achievement : public BaseDataOf<AchievementConfig> {
public:
    // Without threshold constants for its kind an achievement is out of reach.
    static constexpr int32_t kUnreachable = 1'000'000;

    int32_t count = 0;
    // Levels claimed; shown as level + 1.
    int32_t level = 0;

    // max(b, b * floor(round(m^L * L * b) / b)), in single precision as the balance is tuned;
    // saturates at the int32 limit.
    static int32_t CalculateThresholdForLevel(int32_t level, int32_t baseValue, float multiplier);

    // The constants of the configuration's kind in the balance; none when it has none.
    const AchievementWrapper* Balance() const;
    // The threshold of the level claimed last; 0 at level 0.
    int32_t LastThreshold() const;
    // The threshold of the next level.
    int32_t CurrentThreshold() const;
    // Share of the way from the last threshold to the next.
    float Progress() const;
    bool CanBeClaimed() const { return count >= CurrentThreshold(); }
    // Counts one deed; raises OnAchivementChanged once the next level can be claimed.
    void Increment();

    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("level", level);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
