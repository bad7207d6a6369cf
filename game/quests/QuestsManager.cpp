#include "game/quests/QuestsManager.h"

#include <algorithm>

#include "core/configs/MasterConfig.h"
#include "game/quests/QuestlineTemplate.h"

namespace archipel {

void QuestsManager::Initialize() {
    questlineTemplates_.clear();
    if (auto* registry = MasterConfig::Current())
        for (auto* tpl : registry->GetAll<QuestlineTemplate>()) questlineTemplates_.push_back(tpl);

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
    for (auto& line : questLines) line.questlineTemplate = findTemplate(line.ID);

    UpdateQuestline();
}

void QuestsManager::UpdateQuestline() {
    auto it = std::find_if(questLines.begin(), questLines.end(),
                           [](const QuestLine& line) { return !line.isCompleted; });
    currentQuestlineID = it == questLines.end() ? 0 : it->ID;
}

QuestLine* QuestsManager::CurrentQuestline() {
    if (currentQuestlineID == 0) return nullptr;
    for (auto& line : questLines)
        if (line.ID == currentQuestlineID) return &line;
    return nullptr;
}

}  // namespace archipel
