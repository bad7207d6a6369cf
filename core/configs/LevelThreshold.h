#pragma once

#include <cstdint>

#include "core/common/StatMod.h"

namespace archipel {

enum class ThresholdType : int32_t { Time = 0, Production = 1 };

// A level bonus of production buildings, kept in the balance.
struct LevelThreshold {
    ThresholdType type = ThresholdType::Time;
    int32_t level = 0;
    StatMod mod;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("level", level);
        ModFields modFields{mod};
        v("mod", modFields);
    }

private:
    // StatMod is a plain value of the stats module; its document form is {"value": fraction}.
    struct ModFields {
        StatMod& mod;
        template <class V>
        void Fields(V& v) {
            v("value", mod.value);
        }
    };
};

}  // namespace archipel
