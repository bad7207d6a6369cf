/*
 * Turns seeds into repeatable random draws and record ids. A run seed, kept in one mutex-guarded
 * state for the whole process, is mixed with a hash of a generator's name to give that generator
 * its seed. From there results depend only on the seed and the order of calls. The generators
 * themselves take no lock, so threads sharing one must synchronise.
 */
#include "engine/Random.h"

#include <atomic>
#include <mutex>

namespace archipel::engine {

namespace {

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t Fnv1a64(std::string_view text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : text) {
        // Without the cast, bytes above 127 would sign-extend where char is signed, and the hash
        // would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

struct SeedState {
    std::mutex mutex;
    std::optional<uint64_t> runSeed;
    std::atomic<uint64_t> generation{0};
};

SeedState& State() {
    static SeedState state;
    return state;
}

constexpr uint64_t kIdMask = (uint64_t{1} << 63) - 1;

}  // namespace

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed) {
    engine_.seed(seed);
}

uint64_t Random::Next64() {
    return engine_();
}

int Random::Range(int minInclusive, int maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    // Widened before subtracting, since INT_MIN to INT_MAX overflows int; the span is then 2^32.
    const uint64_t span =
        static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - static_cast<int64_t>(minInclusive)) + 1;
    // Reject the top partial block of the 64-bit range so every value is equally likely.
    const uint64_t threshold = (0 - span) % span;
    // For 1 to 6 the span is 6 and the threshold 2^64 mod 6 = 4, so draws 0 to 3 are redrawn.
    uint64_t draw = Next64();
    while (draw < threshold) draw = Next64();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

double Random::Uniform01() {
    return static_cast<double>(Next64() >> 11) * 0x1.0p-53;
}

void Seeds::SetRunSeed(std::optional<uint64_t> seed) {
    SeedState& state = State();
    std::lock_guard lock(state.mutex);
    state.runSeed = seed;
    // Raised after the seed is stored, so whoever sees the new generation also reads the new seed;
    // setting an equal seed still restarts generators.
    state.generation.fetch_add(1);
}

std::optional<uint64_t> Seeds::RunSeed() {
    SeedState& state = State();
    std::lock_guard lock(state.mutex);
    return state.runSeed;
}

uint64_t Seeds::For(std::string_view generatorName) {
    if (const std::optional<uint64_t> runSeed = RunSeed()) {
        return SplitMix64(SplitMix64(*runSeed) ^ Fnv1a64(generatorName));
    }
    std::random_device device;
    const uint64_t high = device();
    const uint64_t low = device();
    return (high << 32) ^ low;
}

uint64_t Seeds::Generation() {
    return State().generation.load();
}

UniqueIdGenerator::UniqueIdGenerator(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& key : keys_) {
        x = SplitMix64(x);
        key = x;
    }
}

uint64_t UniqueIdGenerator::Next() {
    // The permutation maps exactly one counter value to 0; skip it.
    uint64_t id = Permute(counter_++);
    if (id == 0) id = Permute(counter_++);
    return id;
}

uint64_t UniqueIdGenerator::Permute(uint64_t counter) const {
    // Every step is a bijection of [0, 2^63): adding a key, multiplying by an odd number and
    // xor-ing with a right shift. Distinct counters therefore give distinct ids.
    uint64_t x = counter & kIdMask;
    for (const uint64_t key : keys_) {
        x = (x + key) & kIdMask;
        x = (x * (key | 1)) & kIdMask;
        // Needs no mask: x is already below 2^63 and a right shift sets no higher bit.
        x ^= x >> 29;
    }
    return x;
}

}  // namespace archipel::engine
