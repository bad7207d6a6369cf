/*
 * Owns the saved quest state and connects it to the shared task configuration. Initialize first
 * repairs and binds what was loaded, then starts the current line, then listens for events. A
 * claim arrives as OnQuestCompleted: the line creates the quests that follow, the claimed one
 * leaves activeQuests, and its id goes to completedQuests. Running tasks reach their quests by id
 * through FindActive, because activeQuests moves its elements as it grows or shrinks.
 */
#include "game/quests/QuestsManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "game/quests/QuestTask.h"
#include "game/quests/QuestlineTemplate.h"

namespace archipel {

// Tasks that run for another manager are left alone, since the task objects are shared.
void QuestsManager::StopAllTasks() {
    for (QuestTask* task : tasks_)
        if (task && task->RunningFor() == this) task->Stop();
}

bool QuestsManager::IslandLoaded() {
    return App::Player && !App::Player->levels.LoadedScene().empty();
}

void QuestsManager::Initialize() {
    // Must come before AssignValues, which clears the list of tasks to stop. On a repeated call
    // the old pointers are read here, so their configuration must still exist.
    StopAllTasks();
    AssignValues();
    // AssignValues has cleared isInitialized on every line, so the current line is started afresh;
    // Create ignores its first task if that quest was loaded as active.
    UpdateQuestline();
    questCompleted_ =
        Subscription(Events::OnQuestCompleted, [this](QuestData& quest) { OnQuestCompleted(quest); });
    questlineCompleted_ =
        Subscription(Events::OnQuestlineCompleted, [this](QuestLine& line) { OnQuestlineCompleted(line); });
    levelLoaded_ = Subscription(Events::OnLevelLoaded, [this] { OnIslandLoaded(); });
}

void QuestsManager::AssignValues() {
    questlineTemplates_.clear();
    tasks_.clear();
    if (auto* registry = MasterConfig::Current())
        for (auto* tpl : registry->GetAll<QuestlineTemplate>()) questlineTemplates_.push_back(tpl);
    for (auto* tpl : questlineTemplates_)
        for (const auto& task : tpl->tasks)
            if (task) tasks_.push_back(task.get());

    auto findTemplate = [&](uint64_t id) -> const QuestlineTemplate* {
        for (auto* tpl : questlineTemplates_)
            if (tpl->id == id) return tpl;
        return nullptr;
    };
    std::erase_if(questLines, [&](const QuestLine& line) { return findTemplate(line.ID) == nullptr; });
    for (auto* tpl : questlineTemplates_) {
        const bool present = std::any_of(questLines.begin(), questLines.end(),
                                         [&](const QuestLine& line) { return line.ID == tpl->id; });
        if (present) continue;
        QuestLine line;
        line.ID = tpl->id;
        questLines.push_back(line);
    }
    // The template pointer and the flag are not saved, so both are set again for this run.
    for (auto& line : questLines) {
        line.questlineTemplate = findTemplate(line.ID);
        line.isInitialized = false;
    }

    // A quest whose task the content no longer has can never progress nor be claimed.
    std::erase_if(activeQuests, [&](QuestData& quest) {
        QuestTask* task = GetTaskByID(quest.ID());
        if (!task) {
            Log::Wrn(fmt::format("[Quests] Saved quest {} has no task in the content any more: dropped",
                                 quest.ID()));
            return true;
        }
        // The task pointer is not saved either; Target() falls back to 1 without it.
        quest.BindTask(task);
        // A task moved to another line is played in that line.
        const QuestlineTemplate* own = findTemplate(quest.questlineID);
        if (!own || !own->ContainsTask(task->id))
            for (auto* tpl : questlineTemplates_)
                if (tpl->ContainsTask(task->id)) {
                    quest.questlineID = tpl->id;
                    break;
                }
        return false;
    });
    // Two saved quests of one task would share its single run.
    std::vector<uint64_t> seen;
    std::erase_if(activeQuests, [&](const QuestData& quest) {
        if (std::find(seen.begin(), seen.end(), quest.ID()) != seen.end()) {
            Log::Wrn(
                fmt::format("[Quests] Saved quest {} is listed twice: the second is dropped", quest.ID()));
            return true;
        }
        seen.push_back(quest.ID());
        return false;
    });

    // A saved quest in no state a quest can wait in: one marked claimed counts as claimed, any
    // other number starts over as in progress; a count that is not a number starts at 0.
    std::erase_if(activeQuests, [&](QuestData& quest) {
        if (!std::isfinite(quest.progress)) {
            Log::Wrn(
                fmt::format("[Quests] Saved quest {} has no valid progress: it starts at 0", quest.ID()));
            quest.progress = 0.0;
        }
        if (quest.state == QuestState::Completed) {
            // The check keeps each id from being added twice; no reward is granted and no event
            // raised on this path.
            if (!IsCompleted(quest.ID())) completedQuests.push_back(quest.ID());
            return true;
        }
        if (quest.state != QuestState::InProgress && quest.state != QuestState::Calimable) {
            Log::Wrn(fmt::format("[Quests] Saved quest {} has an unknown state {}: it is in progress again",
                                 quest.ID(), static_cast<int32_t>(quest.state)));
            quest.state = QuestState::InProgress;
        }
        return false;
    });

    // Claimable quests wait for their claim: running them again could only recount what they
    // finished already.
    std::vector<uint64_t> toRun;
    // Ids are collected first because starting a task can write progress and raise events; an id
    // stays usable if a listener changes activeQuests, an iterator would not.
    for (const auto& quest : activeQuests)
        if (quest.state == QuestState::InProgress) toRun.push_back(quest.ID());
    for (uint64_t id : toRun)
        if (QuestData* quest = FindActive(id)) RunTask(*quest);
}

void QuestsManager::RunTask(QuestData& quest) {
    if (QuestTask* task = quest.Task()) task->Run(quest, *this);
}

void QuestsManager::Create(QuestLine& questLine, QuestTask& task) {
    // A task object serves one quest at a time, so a second quest for the same id must not be
    // created.
    if (FindActive(task.id) || IsCompleted(task.id)) return;
    QuestData quest;
    quest.SetID(task.id);
    quest.state = QuestState::InProgress;
    quest.progress = 0.0;
    quest.questlineID = questLine.ID;
    quest.BindTask(&task);
    // Stored before the run, because the task finds its quest by searching activeQuests. The push
    // may reallocate, which invalidates any QuestData pointer or reference into the list.
    activeQuests.push_back(quest);
    RunTask(activeQuests.back());
}

void QuestsManager::UpdateQuestline() {
    QuestLine* next = nullptr;
    for (auto& line : questLines) {
        if (line.isCompleted) continue;
        // Nothing to play: the line is done, and the next one starts.
        if (!line.questlineTemplate || line.questlineTemplate->tasks.empty()) {
            line.isCompleted = true;
            continue;
        }
        next = &line;
        break;
    }
    if (!next) {
        currentQuestlineID = 0;
        return;
    }
    // This runs after every claim, so a line still in play must return here; a second Initialize
    // would only log a warning.
    if (next->ID == currentQuestlineID && next->isInitialized) return;
    currentQuestlineID = next->ID;
    next->Initialize(next->questlineTemplate, *this);
}

// The quest must not be a reference into activeQuests, since creating the next quests can move
// that list; QuestData::Claim passes a copy.
void QuestsManager::OnQuestCompleted(const QuestData& quest) {
    // For the last task of a line this call also raises OnQuestlineCompleted, which starts the
    // next line before returning. The UpdateQuestline below then finds that line initialized and
    // does nothing.
    if (QuestLine* line = FindLine(quest.questlineID)) line->OnQuestCompleted(quest, *this);
    const uint64_t id = quest.ID();
    std::erase_if(activeQuests, [id](const QuestData& q) { return q.ID() == id; });
    if (!IsCompleted(id)) completedQuests.push_back(id);
    UpdateQuestline();
}

// The line set its own isCompleted before raising the event, so the scan passes over it.
void QuestsManager::OnQuestlineCompleted(QuestLine& /*line*/) {
    UpdateQuestline();
}

void QuestsManager::OnIslandLoaded() {
    // Task pointers are gathered before any is called: a count can raise events, and the tasks
    // live in the configuration, unaffected by changes to activeQuests.
    std::vector<QuestTask*> waiting;
    for (auto& quest : activeQuests)
        if (QuestTask* task = quest.Task(); task && task->RunningFor() == this && task->NeedsIsland())
            waiting.push_back(task);
    for (QuestTask* task : waiting) task->OnIslandLoaded();
}

bool QuestsManager::IsCompleted(uint64_t questID) const {
    return std::find(completedQuests.begin(), completedQuests.end(), questID) != completedQuests.end();
}

bool QuestsManager::IsInState(uint64_t questID, QuestState state) const {
    const QuestData* quest = FindActive(questID);
    return quest && quest->state == state;
}

// AssignValues leaves null entries out of tasks_, so no check is needed here.
QuestTask* QuestsManager::GetTaskByID(uint64_t id) const {
    for (QuestTask* task : tasks_)
        if (task->id == id) return task;
    return nullptr;
}

// The result is valid only until activeQuests is next changed.
QuestData* QuestsManager::FindActive(uint64_t questID) {
    for (auto& quest : activeQuests)
        if (quest.ID() == questID) return &quest;
    return nullptr;
}

const QuestData* QuestsManager::FindActive(uint64_t questID) const {
    for (const auto& quest : activeQuests)
        if (quest.ID() == questID) return &quest;
    return nullptr;
}

int32_t QuestsManager::QuestsToClaimCount() const {
    return static_cast<int32_t>(
        std::count_if(activeQuests.begin(), activeQuests.end(),
                      [](const QuestData& q) { return q.state == QuestState::Calimable; }));
}

// 0 stands for no current line, so it is not looked up as an id.
QuestLine* QuestsManager::CurrentQuestline() {
    return currentQuestlineID == 0 ? nullptr : FindLine(currentQuestlineID);
}

QuestLine* QuestsManager::FindLine(uint64_t lineID) {
    for (auto& line : questLines)
        if (line.ID == lineID) return &line;
    return nullptr;
}

}  // namespace archipel
