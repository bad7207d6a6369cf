/*
 * Turns the player's achievement records into sorted window rows, a JSON description and a "Claim"
 * action. Items() collects and sorts the records, and both Display() and DescribeContent() walk
 * its result, so they agree on the order. Rows, progress texts and claims go through a temporary
 * UIAchievementSlot filled from a record, so nothing is cached between calls.
 */
#include "game/player/UIAchievementList.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/configs/ConfigResolver.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "game/player/AchievementManager.h"
#include "game/player/UIAchievementSlot.h"

namespace archipel {

UIAchievementList::UIAchievementList() {
    AddButton(
        "Claim",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Claim ACHIEVEMENT");
            // A throwaway slot is enough because OnClaim needs only the id that Set copies from
            // the record; a refusal becomes an exception carrying its reason.
            UIAchievementSlot slot;
            slot.Set(Resolve(args[0]));
            const auto claimed = slot.OnClaim();
            if (!claimed) throw std::runtime_error(claimed.Reason());
        },
        "Claim");
}

std::vector<Achievement*> UIAchievementList::Items() {
    std::vector<Achievement*> out;
    if (!App::Player) return out;
    for (auto& [id, record] : App::Player->achievements.datas)
        if (record.Config()) out.push_back(&record);
    // Only pointers are reordered, so the holder keeps its own order. They point into the player's
    // datas and must not outlive them.
    std::stable_sort(out.begin(), out.end(), [](const Achievement* a, const Achievement* b) {
        return a->Progress() > b->Progress();
    });
    return out;
}

std::string UIAchievementList::ProgressText(const Achievement& achievement) {
    UIAchievementSlot slot;
    slot.Set(achievement);
    return slot.progressText;
}

Achievement& UIAchievementList::Resolve(const std::string& text) {
    if (!App::Player) throw std::runtime_error("there is no player");
    const auto& config = ConfigResolver().Resolve<AchievementConfig>(text, "achievement");
    auto& datas = App::Player->achievements.datas;
    auto it = datas.find(config.id);
    // A configuration can exist without a record in this player's datas; that is an error here,
    // not a reason to create one.
    if (it == datas.end()) throw std::runtime_error("the achievement " + config.name + " has no record");
    return it->second;
}

void UIAchievementList::DescribeContent(nlohmann::ordered_json& out) const {
    auto list = nlohmann::ordered_json::array();
    // Items() has left out records without a configuration, so Config() needs no null check here.
    for (const auto* record : Items())
        list.push_back({{"id", record->ID()},
                        {"name", record->Config()->name},
                        {"count", record->count},
                        {"level", record->level},
                        {"threshold", record->CurrentThreshold()},
                        {"canBeClaimed", record->CanBeClaimed()}});
    out["achievements"] = std::move(list);
    out["anyToClaim"] = App::Player && App::Player->achievements.AnyToClaim();
}

WindowDisplay UIAchievementList::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Achievements");
    display.closable = FindButton("Close") != nullptr;
    auto& section = display.Section();
    for (const auto* record : Items()) {
        UIAchievementSlot slot;
        slot.Set(*record);
        section.rows.push_back(slot.Row(DisplayButtonOf("Claim")));
    }
    if (section.rows.empty()) display.text = Lang::GetText("No achievements yet");
    return display;
}

}  // namespace archipel
