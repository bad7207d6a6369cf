#pragma once

#include <cstdint>

namespace archipel {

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

    template <class V>
    void Fields(V& v) {
        v("questlineID", questlineID);
        v("progress", progress);
        v("state", state);
        v("ID", id_);
    }

private:
    uint64_t id_ = 0;
};

}  // namespace archipel
