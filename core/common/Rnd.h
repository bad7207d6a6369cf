#pragma once

#include <cstdint>
#include <optional>
#include <ranges>
#include <utility>

#include "core/common/MRnd.h"
#include "engine/Random.h"

namespace archipel {

// A second random pair, independent of MRnd: record and template ids and weighted picks. Drawing
// here never shifts MRnd's sequences.
struct Rnd {
    static engine::Random& rng();
    static engine::UniqueIdGenerator& uniqueIDGenerator();

    // The next id of this generator (new record and template ids).
    static uint64_t UniqueID();

    // As MRnd::Pick, but an empty sequence still consumes a draw before giving nothing.
    template <std::ranges::input_range R, class WeightSelector>
    static std::optional<std::ranges::range_value_t<R>> Pick(R&& sequence, WeightSelector weightSelector) {
        return detail::PickFrom(rng(), std::forward<R>(sequence), weightSelector, false);
    }
};

}  // namespace archipel
