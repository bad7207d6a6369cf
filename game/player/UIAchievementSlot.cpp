/*
 * Copies an achievement record into display values and turns those into a window row with a claim
 * button. Set() must come first: Row() and OnClaim() work from the copied fields, so a slot does
 * not follow later changes to the record until Set() runs again.
 */
#include "game/player/UIAchievementSlot.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "game/player/AchievementManager.h"

namespace archipel {

std::string UIAchievementSlot::DescriptionKey(const std::string& achievementName) {
    return achievementName + "_desc";
}

void UIAchievementSlot::Set(const Achievement& achievement) {
    const auto* config = achievement.Config();
    achievementID = achievement.ID();
    name = config ? config->name : std::string();
    // Achievement titles are shown as authored.
    title = config ? config->title : std::string();
    icon = config ? config->icon : std::string();
    // Widened before the + 1, so a level at the 32-bit limit would not overflow.
    levelText = LanguageExtensions::Format("Level {0}", static_cast<int64_t>(achievement.level) + 1);
    description = name.empty() ? std::string() : Lang::GetText(DescriptionKey(name));
    progressText = fmt::format("{0}/{1}", achievement.count, achievement.CurrentThreshold());
    // A progress of 1.5 is held at a full bar of 1, while progressText keeps the actual count.
    progress = std::clamp(achievement.Progress(), 0.0f, 1.0f);
    claimInteractable = achievement.CanBeClaimed();
}

ActionResult UIAchievementSlot::OnClaim() const {
    if (!App::Player) return ActionResult::Refused("there is no player");
    return App::Player->achievements.Claim(achievementID);
}

DisplayRow UIAchievementSlot::Row(DisplayButton claim) const {
    DisplayRow row;
    row.key = name;
    row.picture = icon;
    row.label = title;
    row.value = levelText;
    row.detail = description;
    row.progress = progress;
    row.progressText = progressText;
    // The content name is the argument that the window's "Claim" action resolves back to the
    // record.
    claim.args = {name};
    if (!claimInteractable) claim.DisabledBecause(Lang::GetText("Not reached yet"));
    row.buttons.push_back(std::move(claim));
    return row;
}

}  // namespace archipel
