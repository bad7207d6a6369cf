#include <gtest/gtest.h>

#include <cstdint>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/items/Inventory.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "engine/Engine.h"
#include "game/arena/UnitData.h"
#include "game/generators/Generator.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace time64_test {

constexpr int64_t kInt32Max = 2147483647;

// Dates a 32-bit second count cannot hold, and one before 1970.
const double kDates[] = {kInt32Max - 5.0, kInt32Max + 1.0, 4102444800.0 /* 2100 */,
                         253402300800.0 /* year 10000 */, 1099511627776.0 /* 2^40 */};

TEST(Epoch, StampsAndDurationsPastTheInt32Limit) {
    for (const double unix : kDates) {
        engine::Engine engine(testing::EngineOptionsForTest(unix));
        const int64_t now = static_cast<int64_t>(unix);
        EXPECT_EQ(Epoch::Timestamp(), now);
        EXPECT_EQ(Epoch::TimestampFromDuration(3600), now + 3600) << unix;
        EXPECT_EQ(Epoch::Duration(now + 3600), 3600);
        EXPECT_EQ(Epoch::Elapsed(now - 60), 60);
        EXPECT_FALSE(Epoch::HasEnded(now + 1));
        EXPECT_TRUE(Epoch::HasEnded(now));
        EXPECT_EQ(Epoch::Duration(now + Epoch::kMaxDuration * 10), Epoch::kMaxDuration);
        // The next daily reset lies within a day ahead.
        const int64_t reset = Epoch::GlobalResetTimestamp();
        EXPECT_GT(reset, now) << unix;
        EXPECT_LE(reset, now + 86400) << unix;
    }
}

TEST(Epoch, SavedStampsOfAnyValueNeverOverflow) {
    engine::Engine engine(testing::EngineOptionsForTest());
    for (const int64_t stamp : {INT64_MIN, INT64_MIN + 1, int64_t{-1}, INT64_MAX}) {
        EXPECT_GE(Epoch::Duration(stamp), 0);
        EXPECT_LE(Epoch::Duration(stamp), Epoch::kMaxDuration);
        EXPECT_GE(Epoch::Elapsed(stamp), 0);
        EXPECT_LE(Epoch::Elapsed(stamp), Epoch::kMaxDuration);
        EXPECT_GE(Epoch::Duration(stamp, ~stamp), 0);  // ~stamp is -stamp - 1 without overflow
    }
    EXPECT_TRUE(Epoch::HasEnded(INT64_MIN, INT64_MIN));
    EXPECT_FALSE(Epoch::HasEnded(INT64_MAX, INT64_MAX));
}

TEST(Epoch, AClockBefore1970NeverStartsAnUnsetCountdown) {
    engine::Engine engine(testing::EngineOptionsForTest(-3600.0));
    EXPECT_EQ(Epoch::Timestamp(), -3600);
    EXPECT_FALSE(Epoch::IsRunning(0)) << "0 is 'never started', not a time in the future";
    EXPECT_TRUE(Epoch::IsRunning(-10));
    // An end that would fall exactly on 0 is taken a second later, so it still runs.
    EXPECT_EQ(Epoch::TimestampFromDuration(3600), 1);
    EXPECT_TRUE(Epoch::IsRunning(Epoch::TimestampFromDuration(3600)));
    // The clock itself is held within the range the stamps can add durations to.
    engine.Clock().Set(-1e18);
    EXPECT_EQ(Epoch::Timestamp(), -Epoch::kMaxUnix);
    engine.Clock().Set(1e18);
    EXPECT_EQ(Epoch::Timestamp(), Epoch::kMaxUnix);
    EXPECT_GT(Epoch::TimestampFromDuration(Epoch::kMaxDuration), Epoch::kMaxUnix);
}

// The once-per-second timer used to stick at the int32 limit from 2^31 - 1 on and fire every frame.
TEST(TimersManager, OnEverySecondKeepsItsPaceAtAndBeyond2To31) {
    for (const double unix : kDates) {
        engine::Engine engine(testing::EngineOptionsForTest(unix));
        TimersManager timers;
        int seconds = 0;
        Subscription counting(Events::OnEverySecond, [&] { ++seconds; });
        for (int frame = 0; frame < 600; ++frame) {
            engine.Step(1.0 / 60.0);
            timers.Update();
        }
        EXPECT_GE(seconds, 10) << unix;
        EXPECT_LE(seconds, 11) << unix;
        ASSERT_NE(timers.Get(TimersManager::kEverySecondTimerId), nullptr);
        EXPECT_EQ(timers.Get(TimersManager::kEverySecondTimerId)->timestampEnd,
                  static_cast<int64_t>(unix) + 100 * 3600)
            << unix;
    }
}

TEST(TimersManager, ATimerEndsAfterItsLengthBeyond2To31) {
    engine::Engine engine(testing::EngineOptionsForTest(kInt32Max - 2.0));
    TimersManager timers;
    int ends = 0;
    timers.AddOrUpdate(5, Epoch::TimestampFromDuration(5), true, nullptr, [&] { ++ends; });
    for (int frame = 0; frame < 60 * 12; ++frame) {
        engine.Step(1.0 / 60.0);
        timers.Update();
    }
    EXPECT_EQ(ends, 2) << "every 5 s across the int32 limit, not every frame";
    EXPECT_GT(timers.Get(5)->timestampEnd, kInt32Max);
}

// The inventory's expiry check is a timer one second ahead; past 2^31 - 1 that second overflowed.
TEST(Inventory, ExpiryTimerAndItemExpiryPastTheInt32Limit) {
    testing::TestGame game(kInt32Max - 1.0);
    auto& inventory = App::Player->inventory;
    auto* timer = App::Timers->Get(Inventory::INVENTORY_ID);
    ASSERT_NE(timer, nullptr);
    EXPECT_GT(timer->timestampEnd, kInt32Max - 1);
    inventory.AddItem(100002, 5);
    const int64_t end = Epoch::Timestamp() + 3;
    ASSERT_GT(end, kInt32Max);
    inventory.GetItem(100002)->endTimestamp = end;
    game.Frames(60);
    EXPECT_DOUBLE_EQ(inventory.GetAmount(100002), 15) << "not expired yet";
    game.Frames(60 * 4);
    EXPECT_DOUBLE_EQ(inventory.GetAmount(100002), 0) << "expired after 2^31";
}

// With a clock before 1970, "now < end" held for every end left at 0: every building was motivated
// and every unit in training, for free.
TEST(Generator, AnUnsetMotivationStaysUnsetBefore1970) {
    testing::TestGame game(-86400.0 * 365);
    Generator generator;
    EXPECT_FALSE(generator.IsMotivationActive());
    generator.motivationEndTimestamp = Epoch::TimestampFromDuration(60);
    EXPECT_TRUE(generator.IsMotivationActive());
    game.Engine().Clock().Advance(61);
    EXPECT_FALSE(generator.IsMotivationActive());
}

TEST(SaveManager, StampsBeyond2038SurviveASaveAndARestart) {
    testing::TempFolder folder;
    const int64_t far = int64_t{1} << 40;
    {
        testing::TestGame game(folder.Path(), static_cast<double>(far));
        EXPECT_EQ(App::Player->profileCreatedTime, far);
        App::Player->offlineIncome.lastTimeOnlineTimestamp = far;
        ASSERT_TRUE(App::SaveManager->Save());
    }
    testing::TestGame game(folder.Path(), static_cast<double>(far + 60));
    EXPECT_EQ(App::Player->sessionCount, 2);
    EXPECT_EQ(App::Player->profileCreatedTime, far);
}

}  // namespace
}  // namespace archipel
