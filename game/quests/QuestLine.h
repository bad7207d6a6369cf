#pragma once

#include <cstdint>

namespace archipel {

class QuestlineTemplate;

// The saved state of one quest line.
class QuestLine {
public:
    // The line template's configuration id.
    uint64_t ID = 0;
    bool isCompleted = false;

    // Run-time only.
    const QuestlineTemplate* questlineTemplate = nullptr;
    bool isInitialized = false;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("isCompleted", isCompleted);
    }
};

}  // namespace archipel
