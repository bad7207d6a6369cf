#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/common/Fields.h"

namespace archipel {

// What a timeline entry makes appear.
enum class TriggerType : int32_t { Empty = 0, Monster = 1, Animal = 2, Chest = 3, NPCIdea = 4, Seagull = 5 };

// The looping schedule of the world's small events (mini rewards, the monster, the seagull).
struct Timeline {
    struct Entry {
        // Second of the loop at which the entry starts.
        int32_t timeStart = 0;
        int32_t duration = 0;
        TriggerType type = TriggerType::Empty;

        // Second of the loop at which the entry ends; wide enough that no authored pair of
        // values can wrap around.
        int64_t TimeEnd() const { return static_cast<int64_t>(timeStart) + duration; }

        template <class V>
        void Fields(V& v) {
            v("timeStart", timeStart);
            v("duration", duration);
            v("type", type);
            // A negative second is never reached by the loop.
            if constexpr (std::is_same_v<V, FieldReader>) {
                if (timeStart < 0) v.FailAt("timeStart", "expected a second of 0 or more");
                if (duration < 0) v.FailAt("duration", "expected a duration of 0 or more");
            }
        }
    };

    std::vector<Entry> entries;

    template <class V>
    void Fields(V& v) {
        v("entries", entries);
    }
};

}  // namespace archipel
