#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/app/Events.h"
#include "core/audio/AudioEntry.h"
#include "core/common/MRnd.h"
#include "tests/game/generators/ProductionFixture.h"

namespace archipel {
namespace frame_rate_test {

using testing::ProductionFixture;

// A cycle ends on the first frame at which its accumulated time reaches its length, and restarts
// from 0 on that frame (what the frame ran past the length is dropped, as the production rules
// say): a cycle lasts its length rounded up to whole frames, so a lower frame rate produces a
// little less. The dispatch interval follows the same rule.
class FrameRateTest : public ProductionFixture, public ::testing::WithParamInterface<double> {
protected:
    double Fps() const { return GetParam(); }
    // How often an interval of `seconds` ends in `total` seconds of play by the production rule:
    // each frame, an interval whose clock has reached its length ends and its clock restarts from
    // 0; then the clock moves on by `perFrame` (single precision, as the game keeps it).
    int Expected(double total, double seconds, double perFrame) const {
        const auto frames = static_cast<int64_t>(std::llround(total * Fps()));
        float clock = 0.f;
        int ended = 0;
        for (int64_t i = 0; i < frames; ++i) {
            if (clock >= static_cast<float>(seconds)) {
                clock = 0.f;
                ++ended;
            }
            clock += static_cast<float>(perFrame);
        }
        return ended;
    }
};

TEST_P(FrameRateTest, CyclesLastTheirLengthRoundedUpToWholeFrames) {
    // Lengths that are no whole number of frames at most rates.
    Figure(producer->ProductionTime, 2.35);
    Figure(producer->Capacity, 100000);
    Figure(producer->WorkerCount, 0);
    Build(*producer);
    int cycles = 0;
    Subscription counting(Events::OnGeneratorProducedItem, [&](GeneratorComponent&) { ++cycles; });

    game.Engine().Advance(600.0, Fps());
    EXPECT_NEAR(cycles, Expected(600.0, 2.35, 1.0 / Fps()), 1.5) << "at " << Fps() << " frames a second";
}

TEST_P(FrameRateTest, MotivatedCyclesCountTwiceTheFrameTime) {
    Figure(producer->ProductionTime, 3.3);
    Figure(producer->Capacity, 100000);
    Figure(producer->WorkerCount, 0);
    auto& slot = Build(*producer);
    slot.GetGenerator()->motivationEndTimestamp = std::numeric_limits<int32_t>::max();
    ASSERT_TRUE(slot.GetGenerator()->IsMotivationActive());
    int cycles = 0;
    Subscription counting(Events::OnGeneratorProducedItem, [&](GeneratorComponent&) { ++cycles; });

    game.Engine().Advance(330.0, Fps());
    EXPECT_NEAR(cycles, Expected(330.0, 3.3, 2.0 / Fps()), 1.5) << "at " << Fps() << " frames a second";
}

TEST_P(FrameRateTest, DispatchesFollowTheSameRule) {
    Figure(producer->ProductionTime, 1000);
    Figure(producer->Capacity, 100000);
    Figure(producer->WorkerCount, 1000);
    Figure(producer->WorkerSentRate, 0.7);
    auto& slot = Build(*producer);
    slot.GetGenerator()->producedAmount = 5000;
    int sent = 0;
    Subscription counting(Events::OnWorkerSent, [&](GeneratorSlot&) { ++sent; });

    game.Engine().Advance(70.0, Fps());
    EXPECT_NEAR(sent, Expected(70.0, 0.7, 1.0 / Fps()), 1.5) << "at " << Fps() << " frames a second";
}

// Walkers and sounds draw from a stream of their own: how many workers were sent (which differs
// by one now and then between frame rates) never changes a chest's loot or an upgrade's chance.
class PresentationDrawsTest : public ProductionFixture {};

TEST_F(PresentationDrawsTest, WalkersAndSoundsLeaveTheGameDrawsAlone) {
    Figure(producer->ProductionTime, 1000);
    Figure(producer->Capacity, 100000);
    Figure(producer->WorkerCount, 5);
    Figure(producer->WorkerSentRate, 0.2);
    auto& slot = Build(*producer);
    slot.GetGenerator()->producedAmount = 5000;
    int sent = 0;
    Subscription counting(Events::OnWorkerSent, [&](GeneratorSlot&) { ++sent; });
    AudioEntry sound;
    sound.clips = {"a.wav", "b.wav", "c.wav"};
    const engine::Random before = MRnd::rng();

    // Ten seconds: before the timeline's first small reward, a game draw of its own.
    game.Engine().Advance(10.0);
    for (int i = 0; i < 20; ++i) {
        sound.RandomClip();
        sound.RandomPitch();
    }
    ASSERT_GE(sent, 5);
    engine::Random expected = before;
    EXPECT_EQ(MRnd::rng().Next64(), expected.Next64());
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest, ::testing::Values(60.0, 10.0, 4.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "fps" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace frame_rate_test
}  // namespace archipel
