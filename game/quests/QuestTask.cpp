/*
 * Ties a shared task object to one quest for the length of a run. Run stores the manager's weak
 * token and the quest id, and the progress helpers look the quest up again through Data() on each
 * call. Complete and Stop both end the watch and clear that binding, but only Complete changes the
 * quest.
 */
#include "game/quests/QuestTask.h"

#include <cmath>

#include <fmt/format.h>

#include "core/app/Log.h"
#include "game/quests/QuestData.h"
#include "game/quests/QuestsManager.h"

namespace archipel {

QuestTask::~QuestTask() = default;

void QuestTask::Run(QuestData& data, QuestsManager& manager) {
    // A run for a manager that is gone ends here: its quests went with it.
    if (isRunning_ && !RunningFor()) Stop();
    if (isRunning_) {
        Log::Err("Quest is already running");
        return;
    }
    // The binding and the flag come before OnStart, as a start check that writes progress goes
    // through Data(), which gives null until they are set.
    manager_ = manager.Token();
    questID_ = data.ID();
    isRunning_ = true;
    OnStart();
}

const QuestsManager* QuestTask::RunningFor() const {
    if (!isRunning_) return nullptr;
    auto owner = manager_.lock();
    return owner ? *owner : nullptr;
}

// The pointer leads into the manager's activeQuests, so use it at once and don't keep it.
QuestData* QuestTask::Data() const {
    if (!isRunning_) return nullptr;
    auto owner = manager_.lock();
    return owner ? (*owner)->FindActive(questID_) : nullptr;
}

void QuestTask::Complete() {
    if (!isRunning_) return;
    // Looked up first, since Data() finds nothing once the flag is cleared below.
    QuestData* data = Data();
    OnEnd();
    isRunning_ = false;
    manager_.reset();
    questID_ = 0;
    if (data) data->state = QuestState::Calimable;
}

void QuestTask::Stop() {
    if (!isRunning_) return;
    OnEnd();
    isRunning_ = false;
    manager_.reset();
    questID_ = 0;
}

void QuestTask::SetProgress(double value) {
    if (QuestData* data = Data()) data->SetProgress(value);
}

void QuestTask::AddProgress(double amount) {
    if (QuestData* data = Data()) data->SetProgress(data->progress + amount);
}

// With progress 3 and a value of 2 the progress stays 3, yet OnQuestsUpdated is still raised.
void QuestTask::RaiseProgressTo(double value) {
    if (QuestData* data = Data()) data->SetProgress(std::max(data->progress, value));
}

void QuestTask::CompleteIfReached() {
    if (QuestData* data = Data(); data && data->progress >= target) Complete();
}

void QuestTask::CheckBase(FieldReader& reader) const {
    if (id == 0) {
        reader.Enter("id");
        reader.Fail("expected a task id other than 0 (saves refer to it)");
    }
    if (!std::isfinite(target) || target < 0.0) {
        reader.Enter("target");
        reader.Fail(fmt::format("expected a target of 0 or more, got {}", target));
    }
    if (questToActivateOnComplete < 0) {
        reader.Enter("questToActivateOnComplete");
        reader.Fail(fmt::format("expected 0 or more tasks to activate, got {}", questToActivateOnComplete));
    }
}

}  // namespace archipel
