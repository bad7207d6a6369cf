/*
 * Checks the random generator, the seeds derived from a run seed, the id generator, and how the
 * helpers MRnd and Rnd depend on them. The run seed and a name together decide a seed, so each
 * named stream is separate and repeatable. Setting the run seed again restarts the helpers, and
 * the replay tests use this to record a sequence, rewind and compare. Tests that touch this shared
 * run seed use the SeededRun fixture, while the others work on local generators with seeds of
 * their own.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <unordered_set>
#include <vector>

#include "core/common/MRnd.h"
#include "core/common/Rnd.h"
#include "tests/core/common/SeededRun.h"

namespace archipel {
namespace random_test {

using engine::Random;
using engine::Seeds;
using engine::UniqueIdGenerator;

// Takes the generator by reference, so each call continues where the last one stopped. Only a new
// Seed brings the same values back.
std::vector<uint64_t> Draws(Random& random, int count) {
    std::vector<uint64_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Next64());
    return values;
}

TEST(EngineRandom, SeedRestartsTheSequence) {
    Random random(7);
    const std::vector<uint64_t> first = Draws(random, 20);
    random.Seed(7);
    EXPECT_EQ(Draws(random, 20), first);
    Random other(8);
    EXPECT_NE(Draws(other, 20), first);
}

TEST(EngineRandom, RangeStaysInsideAndReachesBothEnds) {
    Random random(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(EngineRandom, RangeCoversTheWholeIntRangeWithoutOverflow) {
    Random random(12);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span holds 2 to the 32nd values, so neither max - min nor the count fits in an int.
        // A wrapped span would be likely to leave one of the signs out.
        const int value = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
    // A single value at the very top, where computing max + 1 as an int would overflow.
    EXPECT_EQ(random.Range(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
}

// Bounds in the wrong order are treated as 1 to 5, unlike the double form of MRnd::RandomRange,
// which keeps the order it is given.
TEST(EngineRandom, RangeAcceptsSwappedBounds) {
    Random random(13);
    for (int i = 0; i < 500; ++i) {
        const int value = random.Range(5, 1);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 5);
    }
}

TEST(EngineRandom, Uniform01IsInsideTheHalfOpenUnitInterval) {
    Random random(14);
    // The start values are the opposite ends, so the first draw replaces them.
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const double u = random.Uniform01();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    // Staying inside the interval is not enough: the draws must also come close to both ends,
    // which a generator stuck in a narrow band would not do.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
}

class EngineSeeds : public common_test::SeededRun {};

TEST_F(EngineSeeds, RunSeedDerivesOneStableSeedPerName) {
    EXPECT_EQ(Seeds::RunSeed(), kRunSeed);
    // With a run seed set, asking for a seed uses nothing up, so the same name gives the same
    // answer each time.
    EXPECT_EQ(Seeds::For("MRnd"), Seeds::For("MRnd"));
    EXPECT_NE(Seeds::For("MRnd"), Seeds::For("Rnd"));
    EXPECT_NE(Seeds::For("MRnd"), Seeds::For("MRnd.idGenerator"));
    EXPECT_NE(Seeds::For(""), Seeds::For("a"));

    Random mrnd(Seeds::For("MRnd"));
    Random rnd(Seeds::For("Rnd"));
    EXPECT_NE(Draws(mrnd, 10), Draws(rnd, 10));

    // Has to be read before the run seed changes, since the next call already uses the new one.
    const uint64_t withFirstSeed = Seeds::For("MRnd");
    Seeds::SetRunSeed(kRunSeed + 1);
    EXPECT_NE(Seeds::For("MRnd"), withFirstSeed);
}

// The run seed's value alone cannot reveal that it was set again to the same number. The
// generation can, and clearing the seed changes it as well.
TEST_F(EngineSeeds, GenerationChangesOnEverySetEvenWithTheSameSeed) {
    const uint64_t before = Seeds::Generation();
    Seeds::SetRunSeed(kRunSeed);
    const uint64_t after = Seeds::Generation();
    EXPECT_NE(after, before);
    Seeds::SetRunSeed(std::nullopt);
    EXPECT_NE(Seeds::Generation(), after);
}

TEST_F(EngineSeeds, WithoutARunSeedSeedsAreFreshEachTime) {
    Seeds::SetRunSeed(std::nullopt);
    EXPECT_FALSE(Seeds::RunSeed().has_value());
    EXPECT_NE(Seeds::For("MRnd"), Seeds::For("MRnd"));
}

// One list per helper, with equality defaulted so that a whole replay can be compared in one step.
struct HelperDraws {
    std::vector<int> ranges;
    std::vector<uint64_t> configIds;
    std::vector<uint64_t> recordIds;
    std::vector<int> picks;

    bool operator==(const HelperDraws&) const = default;
};

HelperDraws DrawFromHelpers() {
    const std::vector<int> weights = {1, 2, 3, 4};
    HelperDraws draws;
    // The helpers are called in the same fixed order on every pass, so two runs can differ only
    // through the seed.
    for (int i = 0; i < 50; ++i) {
        draws.ranges.push_back(MRnd::RandomRange(0, 1000000));
        draws.configIds.push_back(MRnd::RandomID());
        draws.recordIds.push_back(Rnd::UniqueID());
        draws.picks.push_back(*Rnd::Pick(weights, [](int w) { return static_cast<float>(w); }));
    }
    return draws;
}

TEST_F(EngineSeeds, TheSameRunSeedReplaysEveryHelperExactly) {
    // This run must begin at the start of the streams, so no helper may be called before it in
    // this test.
    const HelperDraws first = DrawFromHelpers();
    Seeds::SetRunSeed(kRunSeed);
    EXPECT_EQ(DrawFromHelpers(), first);
    Seeds::SetRunSeed(kRunSeed + 1);
    const HelperDraws other = DrawFromHelpers();
    EXPECT_NE(other.ranges, first.ranges);
    EXPECT_NE(other.configIds, first.configIds);
    EXPECT_NE(other.recordIds, first.recordIds);
}

TEST_F(EngineSeeds, DrawingFromRndLeavesTheMRndSequenceAlone) {
    std::vector<int> alone;
    for (int i = 0; i < 30; ++i) alone.push_back(MRnd::RandomRange(0, 1 << 30));

    // Rewinds MRnd to its first draw, so that the second list covers the same stretch of the
    // stream as the first.
    Seeds::SetRunSeed(kRunSeed);
    std::vector<int> interleaved;
    for (int i = 0; i < 30; ++i) {
        // These results are dropped on purpose: the calls only move Rnd forward between the draws
        // of MRnd.
        Rnd::UniqueID();
        Rnd::rng().Next64();
        interleaved.push_back(MRnd::RandomRange(0, 1 << 30));
    }
    EXPECT_EQ(interleaved, alone);
}

TEST(EngineUniqueIdGenerator, IdsArePositiveBelow2To63AndNeverRepeat) {
    // The seeds include both ends of the 64-bit range, where a generator that cannot leave an
    // all-zero or all-one state would show it.
    for (const uint64_t seed :
         {uint64_t{0}, uint64_t{1}, uint64_t{42}, std::numeric_limits<uint64_t>::max()}) {
        UniqueIdGenerator generator(seed);
        std::unordered_set<uint64_t> seen;
        for (int i = 0; i < 200000; ++i) {
            const uint64_t id = generator.Next();
            ASSERT_NE(id, 0u) << "seed " << seed;
            // Below 2 to the 63rd an id also fits a signed 64-bit integer without turning
            // negative.
            ASSERT_LT(id, uint64_t{1} << 63) << "seed " << seed;
            // insert reports false for a value already in the set, which reveals a repeat at once.
            ASSERT_TRUE(seen.insert(id).second) << "seed " << seed << " repeated " << id;
        }
    }
}

TEST(EngineUniqueIdGenerator, TheSeedDecidesTheSequence) {
    UniqueIdGenerator a(5);
    UniqueIdGenerator b(5);
    UniqueIdGenerator c(6);
    std::vector<uint64_t> fromA, fromB, fromC;
    for (int i = 0; i < 100; ++i) {
        fromA.push_back(a.Next());
        fromB.push_back(b.Next());
        fromC.push_back(c.Next());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST_F(EngineSeeds, ConfigAndRecordIdsComeFromSeparateGenerators) {
    // One set holds both kinds of id, so a clash between the two generators fails just like a
    // repeat within one of them.
    std::unordered_set<uint64_t> seen;
    for (int i = 0; i < 10000; ++i) {
        const uint64_t configId = MRnd::RandomID();
        const uint64_t recordId = Rnd::UniqueID();
        ASSERT_GT(configId, 0u);
        ASSERT_GT(recordId, 0u);
        ASSERT_TRUE(seen.insert(configId).second);
        ASSERT_TRUE(seen.insert(recordId).second);
    }
}

}  // namespace
}  // namespace archipel
