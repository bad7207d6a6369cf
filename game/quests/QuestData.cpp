#include "game/quests/QuestData.h"

#include <fmt/format.h>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "game/quests/QuestTask.h"
#include "game/quests/QuestsManager.h"
#include "game/rewards/UIRewardPopup.h"

namespace archipel {

double QuestData::Target() const {
    return task_ ? task_->target : 1.0;
}

void QuestData::SetProgress(double value) {
    progress = value;
    UpdateStatus();
}

float QuestData::ProgressBarVal() const {
    const double target = Target();
    if (!(target > 0.0)) return 0.0f;
    return static_cast<float>(progress) / static_cast<float>(target);
}

void QuestData::UpdateStatus() {
    if (progress >= Target()) state = QuestState::Calimable;
    Events::OnQuestsUpdated.Raise();
}

ActionResult QuestData::Claim(bool force) {
    if (!force) {
        if (progress < Target())
            return ActionResult::Refused(fmt::format("the quest is not finished: {}/{}",
                                                     NumberUtils::Format(progress),
                                                     NumberUtils::Format(Target())));
        if (state != QuestState::Calimable) {
            Log::Err("Quest is not in correct state to be calimed");
            return ActionResult::Refused("the quest is not claimable");
        }
    }
    if (state == QuestState::Completed) return ActionResult::Refused("the quest was claimed already");
    QuestTask* task = task_;
    // A forced claim ends a task that still watches for this quest: nothing may count for a quest
    // that is gone.
    if (task && task->IsRunning() && task->Data() == this) task->Stop();
    state = QuestState::Completed;
    if (task && !task->rewards.empty()) {
        std::vector<const Reward*> rewards;
        for (const auto& reward : task->rewards)
            if (reward) rewards.push_back(reward.get());
        // Granted here, so that no state of the popup can lose or repeat them; the popup shows
        // what was added.
        UIRewardPopup::ShowGranted(UIRewardPopup::GrantNow(rewards));
    }
    // The listeners move the line on and take this quest out of the manager's list, which frees
    // this object: they get a copy that stays valid for the whole call.
    QuestData claimed = *this;
    Events::OnQuestCompleted.Raise(claimed);
    if (task && !task->npcDialogs.empty()) {
        if (QuestsManager::showNpcDialog)
            QuestsManager::showNpcDialog(task->npcDialogs);
        else
            for (const auto& line : task->npcDialogs) Log::Msg("[Quests] Quest-giver: " + line);
    }
    return ActionResult::Done();
}

}  // namespace archipel
