#pragma once

#include <cstdint>

#include "core/app/Event.h"

namespace archipel {

class Inventory;

// The player's level and the experience toward the next one. Experience is an ordinary item (the
// icons configuration's ExpCurrency); this record watches it and turns every full threshold into
// a level.
class PlayerExperience {
public:
    // The lowest threshold there is: a curve that rounds to 0 would make every experience change
    // a level-up that consumes nothing, without end.
    static constexpr double kMinimumThreshold = 100.0;
    // Level-ups taken from one experience change at most; what is left over is taken by the next.
    static constexpr int32_t kMaxLevelUpsPerChange = 100000;

    // Copies of the level curve, refreshed at every start.
    double initialThreshold = 0.0;
    float multiplier = 0.0f;
    // Levels gained; the level shown is level + 1.
    int32_t level = 0;
    // The experience amount last seen in the inventory.
    double currentExp = 0.0;
    double currentThreshold = 0.0;

    // Not saved: the experience item's id, and the views' callback (true for a level-up).
    uint64_t expCurrencyID = 0;
    Event<bool> OnExperienceChanged{"PlayerExperience.OnExperienceChanged"};

    PlayerExperience() = default;
    PlayerExperience(const PlayerExperience&) = delete;
    PlayerExperience& operator=(const PlayerExperience&) = delete;

    // Takes the curve of the player configuration, finds the experience item, starts watching the
    // inventory for the rest of the run and recomputes the current threshold.
    void Initialize(double initialThreshold, float multiplier);
    // currentThreshold := initialThreshold x (level + 1)^multiplier, to the nearest 100, and never
    // below kMinimumThreshold.
    void UpdateThreshold();

    int32_t Level() const { return level; }
    double CurrentExp() const;
    double CurrentThreshold() const;
    float Progress() const;

    // The experience check on an inventory change; only the current player's own record acts, on
    // the current player's inventory.
    void OnItemChanged(uint64_t id);
    // The same check against a given inventory.
    void CheckExperience(Inventory& inventory);

    template <class V>
    void Fields(V& v) {
        v("initialThreshold", initialThreshold);
        v("multiplier", multiplier);
        v("level", level);
        v("currentExp", currentExp);
        v("currentThreshold", currentThreshold);
    }

private:
    Subscription itemChanged_;
    bool checking_ = false;
};

}  // namespace archipel
