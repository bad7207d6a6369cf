#pragma once

#include <cstdint>
#include <string>

#include "core/common/ActionResult.h"
#include "core/ui/WindowDisplay.h"

namespace archipel {

class Achievement;

// One row of the achievements window: the title (as authored), the icon, the level text (the
// level claimed + 1), the progress "{0}/{1}" toward the next threshold with its bar, a line telling
// what counts in the player's language, and the claim button, interactable exactly when the
// threshold is reached.
class UIAchievementSlot {
public:
    // --- what the slot shows, set by Set()
    uint64_t achievementID = 0;
    std::string name;
    std::string title;
    std::string icon;
    std::string levelText;
    std::string description;
    std::string progressText;
    float progress = 0.0f;
    bool claimInteractable = false;

    void Set(const Achievement& achievement);
    // The claim button: claims the record's next level (the reward popup shows what it gave).
    ActionResult OnClaim() const;
    // The slot as a row of the window, with the window's claim button for it.
    DisplayRow Row(DisplayButton claim) const;

    // The localisation key of an achievement's description: its content name + "_desc".
    static std::string DescriptionKey(const std::string& achievementName);
};

}  // namespace archipel
