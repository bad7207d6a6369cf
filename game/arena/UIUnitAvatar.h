#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/WindowDisplay.h"

namespace archipel {

// The small portrait of a unit kind used by the barrack slots, the missing-units popup and the
// battle result: the kind's picture, a dead overlay and a count ("-2" for two lost, "3" for three
// alive, nothing for 0). A hidden portrait shows nothing.
class UIUnitAvatar {
public:
    bool shown = false;
    // The dead overlay.
    bool objDead = false;
    std::string txtUnitsLost;
    // The kind's portrait picture.
    std::string avatar;
    uint64_t unitConfigID = 0;

    void Set(uint64_t unitConfigID, bool isDead, int32_t count);
    void Hide();

    // "-{0}" when dead, "{0}" otherwise, empty for a count of 0.
    static std::string CountText(int32_t count, bool isDead);
    // The portrait as a window row: picture, the kind's name and the count.
    DisplayRow Row() const;

    // Fills the portraits with the groups (kind, count) in order and hides the spare ones;
    // groups beyond the portraits are not shown.
    static void Fill(std::vector<UIUnitAvatar>& avatars, const std::vector<std::pair<uint64_t, int32_t>>& groups,
                     bool isDead);
};

}  // namespace archipel
