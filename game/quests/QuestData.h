#pragma once

#include <cstdint>

#include "core/common/ActionResult.h"

namespace archipel {

class QuestTask;

enum class QuestState : int32_t { InProgress = 0, Calimable = 1, Completed = 2 };

// One active or claimable quest.
class QuestData {
public:
    // Configuration id of the quest line.
    uint64_t questlineID = 0;
    // Toward the task's target.
    double progress = 0.0;
    QuestState state = QuestState::InProgress;

    // The id of the quest's task.
    uint64_t ID() const { return id_; }
    void SetID(uint64_t value) { id_ = value; }

    // The quest's task, bound by the manager when the quest is created or loaded; none for a task
    // the content no longer has.
    QuestTask* Task() const { return task_; }
    void BindTask(QuestTask* task) { task_ = task; }
    double Target() const;

    float Progress() const { return static_cast<float>(progress); }
    // Stores the value and updates the state; always raises OnQuestsUpdated.
    void SetProgress(double value);
    // progress / target; 0 for a target of 0 or less (nothing to measure).
    float ProgressBarVal() const;
    // Claimable once the progress reached the target; raises OnQuestsUpdated.
    void UpdateStatus();

    // Claims the quest: grants its rewards, raises OnQuestCompleted (the line and the manager move
    // on inside that call, so this quest may be gone from the manager's list when it returns) and
    // shows the quest-giver's lines. Unless forced, a quest short of its target or not claimable is
    // refused. A forced claim of a quest whose task still runs ends the task.
    ActionResult Claim(bool force);

    template <class V>
    void Fields(V& v) {
        v("questlineID", questlineID);
        v("progress", progress);
        v("state", state);
        v("ID", id_);
    }

private:
    uint64_t id_ = 0;
    QuestTask* task_ = nullptr;
};

}  // namespace archipel
