#pragma once

#include <cstdint>
#include <vector>

#include "game/quests/QuestData.h"
#include "game/quests/QuestLine.h"

namespace archipel {

class QuestlineTemplate;

// The saved quest state: the active quests, every quest line and every claimed task.
class QuestsManager {
public:
    // InProgress or Calimable quests, in creation order.
    std::vector<QuestData> activeQuests;
    // Every line, in play order.
    std::vector<QuestLine> questLines;
    // Task ids of every claimed quest.
    std::vector<uint64_t> completedQuests;
    // 0 when every line is completed.
    uint64_t currentQuestlineID = 0;

    // Binds the saved lines to the quest line templates of the registry (lines of removed templates
    // are dropped, new templates get a line) and chooses the current line.
    void Initialize();

    // The first line that is not completed becomes the current one; none when all are.
    void UpdateQuestline();

    QuestLine* CurrentQuestline();
    const std::vector<const QuestlineTemplate*>& QuestlineTemplates() const { return questlineTemplates_; }

    template <class V>
    void Fields(V& v) {
        v("activeQuests", activeQuests);
        v("questLines", questLines);
        v("completedQuests", completedQuests);
        v("currentQuestlineID", currentQuestlineID);
    }

private:
    std::vector<const QuestlineTemplate*> questlineTemplates_;
};

}  // namespace archipel
