/*
 * Moves one quest line forward. Initialize binds the line to its template and offers the first
 * task; each later claim either finishes the line or creates the quests that follow by position.
 * The manager stores those quests and ignores a task already active or claimed.
 */
#include "game/quests/QuestLine.h"

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "game/quests/QuestData.h"
#include "game/quests/QuestlineTemplate.h"
#include "game/quests/QuestsManager.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

void QuestLine::Initialize(const QuestlineTemplate* tpl, QuestsManager& manager) {
    if (isInitialized) {
        Log::Wrn("Questline already initialized");
        return;
    }
    questlineTemplate = tpl;
    isInitialized = true;
    SelectFirstQuest(manager);
}

void QuestLine::SelectFirstQuest(QuestsManager& manager) {
    if (!questlineTemplate) return;
    QuestTask* first = questlineTemplate->GetTask(0);
    if (first && !manager.IsCompleted(first->id)) manager.Create(*this, *first);
}

void QuestLine::OnQuestCompleted(const QuestData& quest, QuestsManager& manager) {
    if (quest.questlineID != ID || !questlineTemplate) return;
    const int32_t index = questlineTemplate->IndexOf(quest.ID());
    if (index < 0) return;
    AnalConsts::QuestCompleted(questlineTemplate->title, index);
    if (index == questlineTemplate->TaskCount() - 1) {
        // Set before the event, because the manager answers it by looking for the first line not
        // completed.
        isCompleted = true;
        Events::OnQuestlineCompleted.Raise(*this);
        return;
    }
    const QuestTask* claimed = questlineTemplate->GetTask(index);
    const int32_t count = claimed ? claimed->questToActivateOnComplete : 0;
    // With index 1 and a count of 2 this creates tasks 2 and 3; past the end GetTask gives null,
    // which ends the loop early.
    for (int32_t i = 1; i <= count; ++i) {
        QuestTask* next = questlineTemplate->GetTask(index + i);
        if (!next) break;
        manager.Create(*this, *next);
    }
}

}  // namespace archipel
