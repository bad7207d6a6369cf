/*
 * Checks the short-lived feedback texts: amounts that rise and fade, refusals that shake, and
 * notes. The tests add entries through the shared UIFeedback instance, advance the game, and read
 * them back by kind. Rise, Alpha and Shake give an entry's current look, so the tests sample them
 * frame after frame.
 */
#include <gtest/gtest.h>

#include "core/ui/UIFeedback.h"
#include "engine/Engine.h"
#include "engine/Gestures.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace u_i_feedback_test {

// Members are initialised in the order they are declared, so `game` must stay above `feedback`,
// which dereferences the instance as soon as the game exists.
class UIFeedbackTest : public ::testing::Test {
protected:
    testing::TestGame game;
    UIFeedback& feedback = *UIFeedback::Instance();

    // Starts from an empty list, so the counts cover only what the test itself adds.
    void SetUp() override { feedback.Clear(); }
};

TEST_F(UIFeedbackTest, AmountsRiseFadeAndGo) {
    feedback.FloatAmount("+18", {400.f, 300.f, 0.f});
    ASSERT_EQ(feedback.OfKind(UIFeedback::Kind::Amount).size(), 1u);
    const auto& entry = *feedback.OfKind(UIFeedback::Kind::Amount).front();
    EXPECT_FLOAT_EQ(feedback.Rise(entry), 0.f);
    EXPECT_FLOAT_EQ(feedback.Alpha(entry), 1.f);
    float lastRise = 0.f;
    float lastAlpha = 1.f;
    for (int frame = 0; frame < 80; ++frame) {
        game.Frames(1);
        // The entry is looked up again after each frame because it may have expired. Leaving the
        // loop then keeps the last rise and alpha seen while it was alive, which the checks below
        // need.
        if (feedback.OfKind(UIFeedback::Kind::Amount).empty()) break;
        const auto& e = *feedback.OfKind(UIFeedback::Kind::Amount).front();
        EXPECT_GE(feedback.Rise(e), lastRise);
        EXPECT_LE(feedback.Alpha(e), lastAlpha);
        lastRise = feedback.Rise(e);
        lastAlpha = feedback.Alpha(e);
    }
    EXPECT_GT(lastRise, UIFeedback::kRisePixels * 0.8f);
    EXPECT_LT(lastAlpha, 0.3f);
    game.Frames(30);
    EXPECT_TRUE(feedback.Entries().empty()) << "gone after its life";
}

TEST_F(UIFeedbackTest, ARefusalShowsWhereThePlayerPressedShakesAndReplacesTheLastOne) {
    game.Engine().Gestures().Down(0, {210.f, 330.f, 0.f}, false);
    game.Engine().Gestures().Up(0, {210.f, 330.f, 0.f});
    // No position is given, so the refusal takes the point of the last press, even though that
    // press has already been released.
    feedback.Refuse("Locked");
    game.Frames(2);
    feedback.Refuse("Not enough");
    const auto refusals = feedback.OfKind(UIFeedback::Kind::Refusal);
    ASSERT_EQ(refusals.size(), 1u) << "repeated clicks do not pile up";
    const auto& entry = *refusals.front();
    EXPECT_EQ(entry.text, "Not enough");
    EXPECT_FLOAT_EQ(entry.position.x, 210.f);
    EXPECT_FLOAT_EQ(entry.position.y, 330.f);
    EXPECT_FALSE(entry.positive);

    float widest = 0.f;
    for (int frame = 0; frame < 20; ++frame) {
        game.Frames(1);
        // The shake swings to both sides, so its absolute value is compared; the widest one must
        // be noticeable but stay within the limit.
        widest =
            std::max(widest, std::abs(feedback.Shake(*feedback.OfKind(UIFeedback::Kind::Refusal).front())));
    }
    EXPECT_GT(widest, 2.f) << "it shakes at first";
    EXPECT_LE(widest, UIFeedback::kShakePixels);
    // The refusal must still exist after these 40 frames, since `front()` is called on the list
    // without a check.
    game.Frames(20);
    EXPECT_FLOAT_EQ(feedback.Shake(*feedback.OfKind(UIFeedback::Kind::Refusal).front()), 0.f)
        << "and then holds still to be read";

    // A refusal at a given point does not need a press.
    feedback.Refuse("Full", engine::Vec3{5.f, 6.f, 0.f});
    EXPECT_FLOAT_EQ(feedback.OfKind(UIFeedback::Kind::Refusal).front()->position.x, 5.f);
}

TEST_F(UIFeedbackTest, NotesKeepTheNewestFewAndEmptyTextsShowNothing) {
    for (int i = 0; i < 5; ++i) feedback.Note("Screenshot " + std::to_string(i));
    const auto notes = feedback.OfKind(UIFeedback::Kind::Note);
    // The oldest notes are dropped first and the rest stay in the order they were added: of 0 to
    // 4, the notes 2, 3 and 4 remain.
    ASSERT_EQ(notes.size(), UIFeedback::kMaxNotes);
    EXPECT_EQ(notes.front()->text, "Screenshot 2");
    EXPECT_EQ(notes.back()->text, "Screenshot 4");

    feedback.Clear();
    // Each of the four ways to add an entry has to ignore an empty text by itself.
    feedback.Note("");
    feedback.Refuse("");
    feedback.FloatAmount("", {});
    feedback.FloatAmountInWorld("", {});
    EXPECT_TRUE(feedback.Entries().empty());
}

}  // namespace
}  // namespace archipel
