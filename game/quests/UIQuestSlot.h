#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/ActionResult.h"
#include "core/ui/WindowDisplay.h"

namespace archipel {

class QuestData;
class QuestTask;

// One row of the quest list: the task's texts and icon, the progress with its "{0}/{1}" text, the
// reward icons, and the claim button of a claimable quest or the go button of a kind that has one.
class UIQuestSlot {
public:
    // One reward of the task, in order: the item and its amount as a price ("50").
    struct RewardIcon {
        uint64_t itemID = 0;
        std::string amount;
        std::string title;
    };

    // --- what the row shows, set by Set()
    uint64_t questID = 0;
    std::string txtTitle;
    std::string txtDesc;
    // Empty for a target of 0 or less.
    std::string txtProgress;
    // The quest's icon (the task kind's).
    std::string avatar;
    // The slider, hidden (none) once the quest is claimable or when there is no progress text.
    std::optional<float> progress;
    std::vector<RewardIcon> rewardIcons;
    // The content of a quest in progress, or of a claimable one.
    bool contentActive = false;
    bool contentClaimable = false;
    // The window's buttons for this row, with the row's quest as their argument.
    DisplayButton btnGo;
    DisplayButton btnClaim;
    // Whether each button is shown: the claim button for a claimable quest, the go button for a
    // quest in progress of a kind with a place to go.
    bool btnGoContent = false;
    bool btnClaimContent = false;

    // Fills the row from the quest, with the window's claim and go buttons.
    void Set(const QuestData& quest, const DisplayButton& claim, const DisplayButton& go);
    const DisplayButton* BtnClaim() const { return btnClaimContent ? &btnClaim : nullptr; }
    const DisplayButton* BtnGo() const { return btnGoContent ? &btnGo : nullptr; }
    // The slot as a row of the window.
    DisplayRow Row() const;

    // The claim button: claims the quest (its rewards are granted by the reward popup).
    static ActionResult OnClaim(QuestData& quest);
    // The go button: the kind's go action (see UIQuestList::Go); refused for a kind without one.
    static ActionResult OnGo(const QuestData& quest);

    // "{0}/{1}" of progress and target; empty for a target of 0 or less.
    static std::string ProgressText(const QuestData& quest);
    // "50 Coins, 10 Exp".
    static std::string RewardsText(const QuestTask& task);
    // One icon per item reward of the task, in order.
    static std::vector<RewardIcon> RewardIcons(const QuestTask& task);
    // The name the console and the buttons use: the title key without "quest_" and "_title".
    static std::string ShortName(const QuestTask& task);
    static DisplayRow Row(const QuestData& quest, const DisplayButton& claim, const DisplayButton& go);
};

}  // namespace archipel
