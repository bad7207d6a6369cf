#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "game/quests/QuestData.h"
#include "game/quests/QuestLine.h"

namespace archipel {

class QuestlineTemplate;
class QuestTask;

// The saved quest state: the active quests, every quest line and every claimed task. Lines are
// played one at a time in the order of `questLines`; claiming a quest activates the tasks that
// follow it, and the last claim of a line starts the next line.
class QuestsManager {
public:
    // Shows the quest-giver's lines after a claim. Installed by the dialog's owner; while it is
    // empty the lines go to the log.
    static inline std::function<void(const std::vector<std::string>& texts)> showNpcDialog;

    // InProgress or Calimable quests, in creation order.
    std::vector<QuestData> activeQuests;
    // Every line, in play order.
    std::vector<QuestLine> questLines;
    // Task ids of every claimed quest.
    std::vector<uint64_t> completedQuests;
    // 0 when every line is completed.
    uint64_t currentQuestlineID = 0;

    QuestsManager() = default;
    QuestsManager(const QuestsManager&) = delete;
    QuestsManager& operator=(const QuestsManager&) = delete;
    // Tasks are shared configuration: the ones still running for this manager find it gone.
    ~QuestsManager() = default;
    // What a running task holds of its manager.
    std::weak_ptr<QuestsManager*> Token() const { return self_; }

    // Binds the saved lines and quests to the templates, runs the tasks of the quests in progress,
    // chooses the current line and starts listening for claims.
    void Initialize();
    void AssignValues();

    // Activates a task of a line: nothing when it is active or claimed already.
    void Create(QuestLine& questLine, QuestTask& task);
    // The first line that is not completed becomes the current one; none when all are. A line
    // without tasks counts as completed.
    void UpdateQuestline();
    void OnQuestCompleted(const QuestData& quest);
    void OnQuestlineCompleted(QuestLine& line);

    bool IsCompleted(uint64_t questID) const;
    bool IsInState(uint64_t questID, QuestState state) const;
    QuestTask* GetTaskByID(uint64_t id) const;
    // A copy: claiming changes the list.
    std::vector<QuestData> GetActiveQuests() const { return activeQuests; }
    QuestData* FindActive(uint64_t questID);
    const QuestData* FindActive(uint64_t questID) const;
    int32_t QuestsToClaimCount() const;
    bool AnyQuestToClaim() const { return QuestsToClaimCount() > 0; }

    QuestLine* CurrentQuestline();
    QuestLine* FindLine(uint64_t lineID);
    const std::vector<const QuestlineTemplate*>& QuestlineTemplates() const { return questlineTemplates_; }
    // Whether the island's buildings are in place for the start checks that count them.
    static bool IslandLoaded();

    template <class V>
    void Fields(V& v) {
        v("activeQuests", activeQuests);
        v("questLines", questLines);
        v("completedQuests", completedQuests);
        v("currentQuestlineID", currentQuestlineID);
    }

private:
    void RunTask(QuestData& quest);
    void StopAllTasks();
    void OnIslandLoaded();

    std::vector<const QuestlineTemplate*> questlineTemplates_;
    std::vector<QuestTask*> tasks_;
    std::shared_ptr<QuestsManager*> self_ = std::make_shared<QuestsManager*>(this);
    Subscription questCompleted_;
    Subscription questlineCompleted_;
    Subscription levelLoaded_;
};

}  // namespace archipel
