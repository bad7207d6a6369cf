#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/common/Poly.h"
#include "core/configs/ScriptableConfig.h"
#include "game/quests/QuestTask.h"

namespace archipel {

// A quest line: an ordered list of quest tasks played from the first.
class QuestlineTemplate : public ConfigOf<QuestlineTemplate> {
public:
    // The line's name in analytics.
    std::string title;
    // In play order.
    std::vector<Poly<QuestTask>> tasks;

    // None when the index is out of range.
    QuestTask* GetTask(int32_t index) const;
    bool ContainsTask(uint64_t id) const;
    // Position of the task in the line; -1 when it is not in it.
    int32_t IndexOf(uint64_t id) const;
    int32_t TaskCount() const { return static_cast<int32_t>(tasks.size()); }

    // The loader's check: every task id is used once in the whole game, as saves name tasks by id.
    static std::optional<std::string> CheckContent(const MasterConfig& registry);

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("tasks", tasks);
        if constexpr (std::is_same_v<V, FieldReader>) CheckTasks(v);
    }

private:
    // A task without an id, or two with the same id, could not be told apart in a save.
    void CheckTasks(FieldReader& reader) const;
};

}  // namespace archipel
