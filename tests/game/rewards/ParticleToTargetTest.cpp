/*
 * Checks the flight of reward icons from a start point to the currency counters on the screen.
 * PlayCurrency adds the amount to the inventory at once and starts a group of icons; the tests
 * then step frames and read the flights, the counter scale and the recorded sounds until the group
 * is gone. The icons are display only, so the balance must not change again when they land. SetUp
 * places the counters by hand, because arrival is measured against those positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/audio/RecordingAudioBackend.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "game/rewards/ParticleToTarget.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace particle_to_target_test {

using namespace content_ids;

using Target = ParticleToTarget::Target;

class ParticleToTargetTest : public ::testing::Test {
protected:
    testing::TestGame game;
    ParticleToTarget* flight = nullptr;

    void SetUp() override {
        // The fixed size puts the middle of the screen at 640, 360, the point that the scatter
        // without a start point is measured from.
        game.Engine().SetScreenSize(1280, 720);
        flight = ParticleToTarget::Current();
        ASSERT_NE(flight, nullptr) << "the gameplay scene carries the currency flight";
        flight->SetTarget(Target::Soft, {300.f, 30.f, 0.f});
        flight->SetTarget(Target::Hard, {450.f, 30.f, 0.f});
        flight->SetTarget(Target::Exp, {150.f, 30.f, 0.f});
    }

    std::vector<engine::Vec3> Positions() const {
        std::vector<engine::Vec3> out;
        for (const auto& one : flight->Flights())
            for (const auto& icon : one.icons) out.push_back(icon->position);
        return out;
    }

    int Played(const std::string& clip) const {
        auto* backend = dynamic_cast<RecordingAudioBackend*>(&App::Audio->Backend());
        // Without a recording backend the count is -1, so an expectation of 0 plays fails instead
        // of passing because nothing was recorded.
        if (!backend) return -1;
        const auto clips = backend->PlayedClips();
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }

    double Coins() const { return App::Player->inventory.GetAmount(kCoins); }
};

TEST_F(ParticleToTargetTest, AddsTheAmountAtOnceAndLandsEveryIconOnItsCounter) {
    const double before = Coins();
    int completed = 0;
    // 7.5 lies exactly between 7 and 8 and goes to the even neighbour, 8.
    flight->PlayCurrency(
        5, kCoins, 7.5, [&] { ++completed; }, engine::Vec3{640.f, 400.f, 0.f});
    // Added before a single icon moved, halves to even.
    EXPECT_DOUBLE_EQ(Coins(), before + 8.0);
    const auto start = Positions();
    ASSERT_EQ(start.size(), 5u);
    for (const auto& p : start) EXPECT_LE(engine::Vec3::Distance(p, {640.f, 400.f, 0.f}), 49.5f);

    // The last icon shows after 0.4 s, pops for 0.3 s and flies for 0.6 s.
    bool punched = false;
    // The scale returns to 1 after a punch, so it has to be sampled on each frame. The first icons
    // must land within these 60 frames, while the last one, due after 0.4 + 0.3 + 0.6 = 1.3 s,
    // must still be under way.
    for (int frame = 0; frame < 60 && completed == 0; ++frame) {
        game.Frames(1);
        punched = punched || flight->TargetScale(Target::Soft) != 1.f;
    }
    EXPECT_EQ(completed, 0) << "not before the last icon arrived";
    game.Frames(40);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(punched) << "each arrival punches the counter";
    EXPECT_TRUE(flight->Flights().empty());
    EXPECT_EQ(flight->IconCount(), 0u);
    EXPECT_DOUBLE_EQ(Coins(), before + 8.0) << "the icons add nothing";
    EXPECT_EQ(Played("audio/coins.wav"), 5) << "one arrival sound per icon";
    EXPECT_EQ(Played("audio/reward.wav"), 1) << "more than four icons play the flight sound";
    game.Frames(40);
    EXPECT_FLOAT_EQ(flight->TargetScale(Target::Soft), 1.f) << "the punch ends at rest";
}

TEST_F(ParticleToTargetTest, EachCurrencyFliesToItsOwnCounterEvenWhenTheCounterMoves) {
    struct Case {
        uint64_t item;
        Target target;
    } cases[] = {{kCoins, Target::Soft}, {kExp, Target::Exp}, {kGems, Target::Hard}};
    for (const auto& c : cases) {
        // An amount of 0 flies icons without changing the balance, which leaves only the movement
        // to check.
        flight->PlayCurrency(2, c.item, 0.0);
        game.Frames(30);
        // The counter moves while the icons are on their way: they still meet it.
        const engine::Vec3 moved = flight->TargetPosition(c.target) + engine::Vec3{20.f, 5.f, 0.f};
        flight->SetTarget(c.target, moved);
        engine::Vec3 last;
        int frames = 0;
        // A flight disappears once it is done, so the position of an arrived icon is noted before
        // each frame is stepped. The limit of 200 frames ends the loop if an icon never lands.
        while (!flight->Flights().empty() && frames++ < 200) {
            for (const auto& one : flight->Flights())
                for (const auto& icon : one.icons)
                    if (icon->phase == RewardTweenComponent::Phase::Arrived) last = icon->position;
            game.Frames(1);
        }
        EXPECT_TRUE(flight->Flights().empty()) << c.item;
        EXPECT_LE(engine::Vec3::Distance(last, moved), 0.5f) << c.item;
    }
    EXPECT_EQ(Played("audio/reward.wav"), 0) << "two icons fly without the flight sound";
}

TEST_F(ParticleToTargetTest, NoAmountAddsNothingAndNoIconsStillFliesOne) {
    const double before = Coins();
    // Zero icons are raised to one, so that the flight still has something to land.
    flight->PlayCurrency(0, kCoins, 0.0, {}, std::nullopt);
    EXPECT_EQ(flight->IconCount(), 1u);
    // Without a start point the icons scatter around the middle of the screen, farther out.
    for (const auto& p : Positions()) EXPECT_LE(engine::Vec3::Distance(p, {640.f, 360.f, 0.f}), 299.5f);
    EXPECT_DOUBLE_EQ(Coins(), before);
    game.Frames(120);
    EXPECT_TRUE(flight->Flights().empty());
}

}  // namespace particle_to_target_test
}  // namespace archipel
