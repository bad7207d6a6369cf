#pragma once

#include <string>

#include "core/ui/WindowDisplay.h"

namespace archipel {

class QuestData;
class QuestTask;

// One row of the quest list: the task's texts and icon, the progress with its "{0}/{1}" text, the
// rewards, and the claim button of a claimable quest or the go button of a kind that has one.
class UIQuestSlot {
public:
    // "{0}/{1}" of progress and target; empty for a target of 0 or less.
    static std::string ProgressText(const QuestData& quest);
    // "50 Coins, 10 Exp".
    static std::string RewardsText(const QuestTask& task);
    // The name the console and the buttons use: the title key without "quest_" and "_title".
    static std::string ShortName(const QuestTask& task);
    static DisplayRow Row(const QuestData& quest, const DisplayButton& claim, const DisplayButton& go);
};

}  // namespace archipel
