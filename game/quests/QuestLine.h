#pragma once

#include <cstdint>

namespace archipel {

class QuestData;
class QuestlineTemplate;
class QuestsManager;

// The saved state of one quest line.
class QuestLine {
public:
    // The line template's configuration id.
    uint64_t ID = 0;
    bool isCompleted = false;

    // Run-time only.
    const QuestlineTemplate* questlineTemplate = nullptr;
    bool isInitialized = false;

    // Starts the line once per run: activates its first task unless it was claimed already.
    // Warns "Questline already initialized" on a second call.
    void Initialize(const QuestlineTemplate* tpl, QuestsManager& manager);
    void SelectFirstQuest(QuestsManager& manager);
    // A quest of this line was claimed: reports it, and completes the line after its last task or
    // activates the tasks that follow. Quests of other lines are ignored.
    void OnQuestCompleted(const QuestData& quest, QuestsManager& manager);

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("isCompleted", isCompleted);
    }
};

}  // namespace archipel
