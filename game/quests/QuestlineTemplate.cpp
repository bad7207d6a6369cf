/*
 * Finds tasks by position or id within a quest line and checks the authored content. CheckTasks
 * runs as one line's fields are read and sees only that line; CheckContent compares the lines with
 * each other once they are in the registry. The two divide the work on duplicate ids between them.
 */
#include "game/quests/QuestlineTemplate.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "core/configs/MasterConfig.h"

namespace archipel {

QuestTask* QuestlineTemplate::GetTask(int32_t index) const {
    if (index < 0 || index >= TaskCount()) return nullptr;
    return tasks[static_cast<size_t>(index)].get();
}

bool QuestlineTemplate::ContainsTask(uint64_t id) const {
    return IndexOf(id) >= 0;
}

// Null slots are skipped but keep their position, so the result can be passed to GetTask.
int32_t QuestlineTemplate::IndexOf(uint64_t id) const {
    for (size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i] && tasks[i]->id == id) return static_cast<int32_t>(i);
    return -1;
}

std::optional<std::string> QuestlineTemplate::CheckContent(const MasterConfig& registry) {
    std::map<uint64_t, std::string> owners;
    for (const auto* line : registry.GetAll<QuestlineTemplate>())
        for (const auto& task : line->tasks) {
            if (!task) continue;
            auto [it, fresh] = owners.emplace(task->id, line->name);
            // If line A holds id 7 and line B does too, the second emplace fails and finds A as
            // owner, which is reported. A repeat under the same line name passes here and is left
            // to CheckTasks.
            if (!fresh && it->second != line->name)
                return fmt::format("quest task id {} is used in both quest lines '{}' and '{}'", task->id,
                                   it->second, line->name);
        }
    return std::nullopt;
}

void QuestlineTemplate::CheckTasks(FieldReader& reader) const {
    std::set<uint64_t> seen;
    reader.Enter("tasks");
    for (size_t i = 0; i < tasks.size(); ++i) {
        reader.Enter(std::to_string(i));
        if (!tasks[i]) reader.Fail("expected a task, not null");
        if (!seen.insert(tasks[i]->id).second)
            reader.Fail(fmt::format("task id {} is used twice in this line", tasks[i]->id));
        reader.Leave();
    }
    reader.Leave();
}

}  // namespace archipel
