#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace archipel::engine {

// One pseudo-random generator. The ranges are computed here rather than with the standard
// distributions, whose results differ between standard libraries, so a seed replays the same
// draws on every platform.
class Random {
public:
    explicit Random(uint64_t seed);
    void Seed(uint64_t seed);

    uint64_t Next64();
    // A whole number from minInclusive to maxInclusive, both included (the bounds are swapped when
    // given the wrong way round).
    int Range(int minInclusive, int maxInclusive);
    // Uniform in [0, 1), with 53 random bits.
    double Uniform01();

private:
    std::mt19937_64 engine_;
};

// Run-wide seeding. With a run seed (console --seed N) every named generator derives its seed from
// the run seed and its name, so a run replays exactly and two names never share a stream; without
// one, seeds come from std::random_device. Generation() changes on every SetRunSeed, which tells
// lazily created generators to reseed.
class Seeds {
public:
    static void SetRunSeed(std::optional<uint64_t> seed);
    static std::optional<uint64_t> RunSeed();
    static uint64_t For(std::string_view generatorName);
    static uint64_t Generation();
};

// Ids for records created at run time: positive (below 2^63), never 0 and never repeated by one
// generator. They are a keyed permutation of a counter, so they need no clock and replay with the
// seed.
class UniqueIdGenerator {
public:
    explicit UniqueIdGenerator(uint64_t seed);
    uint64_t Next();

private:
    uint64_t Permute(uint64_t counter) const;

    uint64_t counter_ = 0;
    uint64_t keys_[3] = {};
};

// A generator kept by a static helper: created from Seeds::For(name) on first use, and again from a
// fresh seed after every change of the run seed.
template <class Generator>
class NamedGenerator {
public:
    explicit NamedGenerator(std::string name) : name_(std::move(name)) {}

    Generator& Get() {
        const uint64_t generation = Seeds::Generation();
        if (!generator_ || generation_ != generation) {
            generator_.emplace(Seeds::For(name_));
            generation_ = generation;
        }
        return *generator_;
    }

private:
    std::string name_;
    std::optional<Generator> generator_;
    uint64_t generation_ = 0;
};

}  // namespace archipel::engine
