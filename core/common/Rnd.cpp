/*
 * Holds two named generators, each created on first use and kept for later calls; ids never
 * consume a draw from the picks.
 */
#include "core/common/Rnd.h"

namespace archipel {

engine::Random& Rnd::rng() {
    static engine::NamedGenerator<engine::Random> generator("Rnd");
    return generator.Get();
}

engine::UniqueIdGenerator& Rnd::uniqueIDGenerator() {
    static engine::NamedGenerator<engine::UniqueIdGenerator> generator("Rnd.uniqueIDGenerator");
    return generator.Get();
}

uint64_t Rnd::UniqueID() {
    return uniqueIDGenerator().Next();
}

}  // namespace archipel
