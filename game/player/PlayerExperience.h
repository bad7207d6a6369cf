#pragma once

#include <cstdint>

namespace archipel {

// The player's level and the experience toward the next one.
class PlayerExperience {
public:
    // Copies of the level curve, refreshed at every start.
    double initialThreshold = 0.0;
    float multiplier = 0.0f;
    // Levels gained; the level shown is level + 1.
    int32_t level = 0;
    // The experience amount last seen in the inventory.
    double currentExp = 0.0;
    double currentThreshold = 0.0;

    // Takes the curve of the player configuration and recomputes the current threshold.
    void Initialize(double initialThreshold, float multiplier);
    // currentThreshold := initialThreshold x (level + 1)^multiplier, to the nearest 100.
    void UpdateThreshold();

    int32_t Level() const { return level; }
    double CurrentExp() const;
    double CurrentThreshold() const;
    float Progress() const;

    template <class V>
    void Fields(V& v) {
        v("initialThreshold", initialThreshold);
        v("multiplier", multiplier);
        v("level", level);
        v("currentExp", currentExp);
        v("currentThreshold", currentThreshold);
    }
};

}  // namespace archipel
