/*
 * Checks training, upgrading, resurrecting and selling units in the shipped game, with a barrack
 * and a unit kind whose prices and times the fixture sets itself. Calls go in at two levels:
 * BarrackActions checks slot, level and price, takes the payment and gives a result with a reason,
 * while UnitManager changes the unit records. Each test watches three outlets of a call: the
 * records, the ids collected in changes from the status event, and the analytics reports. SetMoney
 * fixes the balance before a paid action, so what is left shows exactly what was taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Events.h"
#include "core/timers/Epoch.h"
#include "core/ui/AdsAvailability.h"
#include "engine/Platform.h"
#include "game/arena/UnitManager.h"
#include "game/generators/BarrackActions.h"
#include "game/rewards/Ads.h"
#include "tests/game/generators/GeneratorsTestGame.h"

namespace archipel::units_test {

using namespace generators_test;

constexpr uint64_t kBarrack = 493001;
constexpr uint64_t kSpearman = 493101;

// The shipped game with a barrack of spearmen of the test's own: four slots, a minute of
// training for 15 coins and 2 gems, skip 3 gems, upgrade 10 coins x 1.5 per level, resurrect
// 20 coins then 1 gem.
class Units : public GeneratorsTestGame {
protected:
    // Ids in the order the status event raised them. Tests clear it just before the call they
    // measure, because training raises events too.
    std::vector<uint64_t> changes;
    // Declared after changes, so it is destroyed first and its callback cannot write to a vector
    // that is gone.
    Subscription watch;

    // The order counts: the unit kind exists before the barrack refers to it, and the map slot is
    // bought before the barrack goes on it. The subscription comes last, so the three units that
    // arrive with the barrack leave no entries in changes.
    void SetUp() override {
        UnitConfig& kind = AddUnitKind(kSpearman);
        // The third value is the range and the last the move speed, the two the upgrade test
        // expects to stay as they are.
        kind.stats = {37.5f, 12.5f, 1.5f, 1.f, 3.f};
        AddKind(kBarrack, [](GeneratorConfig& c) {
            c.isBarrack = true;
            c.producedUnit = ConfigRef<UnitConfig>(kSpearman);
            c.barrackSlotConfigs.resize(4);
            c.trainingTimeInSeconds = 60;
            c.trainPrice.items = {{kCoins, 15}, {kGems, 2}};
            c.trainingSkipPrice = {kGems, 3};
            c.unitUpgradePrice = {kCoins, 10};
            c.unitUpgradePriceMlt = 1.5f;
            c.resurrectPrice.items = {{kCoins, 20}, {kGems, 1}};
        });
        BuySlot(0);
        ASSERT_TRUE(Generators().Buy(kBarrack, 0, false));
        watch = Subscription(Events::OnUnitStatusChanged, [this](uint64_t id) { changes.push_back(id); });
    }
    // The hook is shared by the whole process, and the skip test points it at a lambda that refers
    // to its own locals. Without this a later test could call into variables that no longer exist.
    void TearDown() override { Ads::watchRewarded = &Ads::Watch; }

    static UnitManager& Manager() { return App::Player->units; }
    static Generator& Barrack() { return *InSlot(0); }
    // The slot must hold a unit, since the result is dereferenced as it comes.
    static UnitData& InBarrack(int32_t slot) { return *Barrack().barracks.GetUnit(slot); }
    // Takes out whatever is there before adding, so the balance is exact whatever the game started
    // with.
    void SetMoney(double coins, double gems) {
        Held().RemoveItem(kCoins, Held().GetAmount(kCoins));
        Held().RemoveItem(kGems, Held().GetAmount(kGems));
        Held().AddItem(kCoins, coins);
        Held().AddItem(kGems, gems);
    }
    // Gives the parameters of each matching report as JSON text. Comparing with it fixes the order
    // of the keys as well, and that the level is sent as a string.
    std::vector<std::string> Reported(const std::string& event) {
        auto& analytics = static_cast<engine::LocalAnalytics&>(*game.Engine().Services().analytics);
        std::vector<std::string> out;
        for (const auto& e : analytics.Events())
            if (e["event"] == event) out.push_back(e["params"].dump());
        return out;
    }
};

TEST_F(Units, UpgradeRaisesDamageAndHealthByAFifthRoundedHalfToEven) {
    struct Case {
        float damage, health, damageAfter, healthAfter;
    };
    // The fifth is rounded, not the sum. 12.5 gives 2.5, rounded to the even 2, so 14.5; 37.5
    // gives 7.5, rounded to 8, so 45.5. For 2 the fifth is 0.4, which rounds to nothing, and the
    // upgrade raises only the level.
    for (const Case c :
         {Case{12.5f, 37.5f, 14.5f, 45.5f}, Case{2.f, 2.f, 2.f, 2.f}, Case{10.f, 40.f, 12.f, 48.f}}) {
        UnitData& unit = InBarrack(0);
        unit.stats.damage = c.damage;
        unit.stats.health = c.health;
        const int32_t level = unit.level;
        ASSERT_TRUE(Manager().Upgrade(unit.ID()));
        EXPECT_FLOAT_EQ(unit.stats.damage, c.damageAfter) << c.damage;
        EXPECT_FLOAT_EQ(unit.stats.health, c.healthAfter) << c.health;
        EXPECT_EQ(unit.level, level + 1);
        EXPECT_FLOAT_EQ(unit.stats.range, 1.5f) << "range never changes";
        EXPECT_FLOAT_EQ(unit.stats.moveSpeed, 3.f);
    }
    // The passes share one unit that started at level 0, so the third report carries level 3: the
    // level after the upgrade.
    EXPECT_EQ(Reported("unit_upgraded").back(), R"({"name":"testspearman","level":"3"})");
    EXPECT_FALSE(Manager().Upgrade(987654)) << "an unknown unit";
}

TEST_F(Units, TheBarrackUpgradePaysTheLevelsPriceOrOpensNotEnough) {
    // level 0: 10 x 1.5 = 15; level 3: four times that.
    EXPECT_DOUBLE_EQ(BarrackActions::UpgradePrice(Barrack(), 0).amount, 15.0);
    InBarrack(0).level = 3;
    // The price grows in a straight line, 15 x (3 + 1) = 60. Compounding 1.5 four times would give
    // about 50.6 instead.
    EXPECT_DOUBLE_EQ(BarrackActions::UpgradePrice(Barrack(), 0).amount, 60.0);
    // One coin short, so the refusal must leave both the level and the 59 coins alone.
    SetMoney(59, 0);
    const auto refused = BarrackActions::Upgrade(Barrack(), 0);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("not enough"), std::string::npos) << refused.Reason();
    EXPECT_EQ(InBarrack(0).level, 3);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 59);
    SetMoney(60, 0);
    EXPECT_TRUE(BarrackActions::Upgrade(Barrack(), 0));
    EXPECT_EQ(InBarrack(0).level, 4);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 0);
}

TEST_F(Units, TrainingPaysTheWholePriceOrNothingAndNeverForAMissingSlot) {
    // The first barrack came with three trained units in slots 0 to 2.
    ASSERT_EQ(Barrack().barracks.GetAllUnits().size(), 3u);
    struct Case {
        const char* what;
        double coins, gems;
        int32_t slot;
        bool trains;
    };
    // The short cases miss by one: 1 gem of 2, 14 coins of 15. Slots run from 0 to 3, so 4 and -1
    // lie just outside. The case that trains has to be last, because it fills slot 3, the only
    // free one.
    for (const Case c :
         {Case{"coins but no gems", 100, 1, 3, false}, Case{"gems but no coins", 14, 5, 3, false},
          Case{"a slot the barrack lacks", 100, 100, 4, false}, Case{"a negative slot", 100, 100, -1, false},
          Case{"a full slot", 100, 100, 0, false}, Case{"the whole price", 15, 2, 3, true}}) {
        SetMoney(c.coins, c.gems);
        const size_t before = Manager().datas.size();
        const auto result = BarrackActions::Train(Barrack(), c.slot);
        EXPECT_EQ(static_cast<bool>(result), c.trains) << c.what << ": " << result.Reason();
        EXPECT_EQ(Manager().datas.size(), before + (c.trains ? 1 : 0)) << c.what;
        const double coinsLeft = c.trains ? c.coins - 15 : c.coins;
        const double gemsLeft = c.trains ? c.gems - 2 : c.gems;
        EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), coinsLeft) << c.what;
        EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), gemsLeft) << c.what;
    }
    UnitData& trained = InBarrack(3);
    // No time passes after the training starts, so the end is exactly the 60 seconds of the config
    // from now.
    EXPECT_EQ(trained.trainEndTimestamp, Epoch::Timestamp() + 60);
    EXPECT_FALSE(trained.IsTrained());
}

TEST_F(Units, ASlotBelowThePlayersLevelIsNotTrainedInto) {
    auto* config = const_cast<GeneratorConfig*>(Barrack().Config());
    // Changes the very config the barrack reads, so the next call sees the new limit.
    config->barrackSlotConfigs[3].requiredLevel = 3;
    SetMoney(100, 100);
    const auto refused = BarrackActions::Train(Barrack(), 3);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("level 3"), std::string::npos) << refused.Reason();
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 100);
    // The stored level counts from 0 and the displayed one from 1, so a stored 2 meets a required
    // 3.
    App::Player->playerExperience.level = 2;
    EXPECT_TRUE(BarrackActions::Train(Barrack(), 3)) << "the displayed level 3 opens it";
}

TEST_F(Units, ATrainingEndsOnTheSecondTickAtItsEndAndShowsItsProgress) {
    SetMoney(15, 2);
    ASSERT_TRUE(BarrackActions::Train(Barrack(), 3));
    UnitData& unit = InBarrack(3);
    // Drops the event of the training's start; what is compared later is the one from its end.
    changes.clear();
    EXPECT_FLOAT_EQ(unit.TrainingProgress(60), 0.f);
    game.Engine().Advance(30);
    // 30 of 60 seconds. The tolerance of 0.02 is a little over one second of this training.
    EXPECT_NEAR(unit.TrainingProgress(60), 0.5f, 0.02f);
    EXPECT_FALSE(unit.TrainingTimeLeftTxt().empty());
    // A length of 0 would divide by zero; such a training counts as full instead.
    EXPECT_FLOAT_EQ(unit.TrainingProgress(0), 1.f) << "a training time of 0 has no share to show";
    EXPECT_FALSE(std::isnan(unit.TrainingProgress(-5)));
    // 58 seconds in all, still short of the end. The 3 after it make 61, enough for the
    // once-a-second check to have come round past the end.
    game.Engine().Advance(28);
    EXPECT_FALSE(unit.IsTrained());
    game.Engine().Advance(3);
    EXPECT_TRUE(unit.IsTrained()) << "the once-a-second check ended it";
    EXPECT_EQ(changes, std::vector<uint64_t>{unit.ID()});
    EXPECT_FLOAT_EQ(unit.TrainingProgress(60), 1.f);

    // The end second itself completes a training.
    unit.trainEndTimestamp = Epoch::Timestamp();
    // Called by hand, so the boundary is tested without waiting: an end equal to now is finished,
    // an end one second ahead is not. Moving the end forward puts a trained unit back into
    // training.
    Manager().CheckTrainings();
    EXPECT_TRUE(unit.IsTrained());
    unit.trainEndTimestamp = Epoch::Timestamp() + 1;
    Manager().CheckTrainings();
    EXPECT_FALSE(unit.IsTrained());
}

TEST_F(Units, TrainNewUnitWithNoTimeIsTrainedAtOnceAndStillReported) {
    // A negative time has to behave like 0 and not leave a unit with an odd end time.
    for (int seconds : {0, -30}) {
        changes.clear();
        UnitData* unit = Manager().TrainNewUnit(kSpearman, seconds);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->IsTrained());
        // The extra parentheses keep the macro from splitting its argument at the commas in the
        // braces.
        EXPECT_EQ(unit->stats, (UnitStats{37.5f, 12.5f, 1.5f, 1.f, 3.f})) << "the kind's stats";
        EXPECT_EQ(changes, std::vector<uint64_t>{unit->ID()});
    }
    EXPECT_EQ(Reported("unit_trained").back(), R"({"name":"testspearman"})");
    EXPECT_EQ(Manager().TrainNewUnit(424242, 10), nullptr) << "an unknown kind";
}

TEST_F(Units, SkipForGemsSpendsTheSkipPriceAndByAdWaitsForTheAdvertisement) {
    // Exactly the training price, so that no gem is left for the skip, which costs 3.
    SetMoney(15, 2);
    ASSERT_TRUE(BarrackActions::Train(Barrack(), 3));
    EXPECT_FALSE(BarrackActions::SkipForHardCurrency(Barrack(), 3)) << "no gems left";
    EXPECT_FALSE(InBarrack(3).IsTrained());
    // Takes the check back when the test ends, also when a failed ASSERT leaves it early.
    struct ResetReadiness {
        ~ResetReadiness() { AdsAvailability::SetReadyCheckQuietly(nullptr); }
    } resetReadiness;
    AdsAvailability::SetReadyCheckQuietly([] { return false; });
    EXPECT_FALSE(BarrackActions::SkipByAd(Barrack(), 3)) << "no advertisement ready";
    AdsAvailability::SetReadyCheckQuietly([] { return true; });

    std::vector<std::string> placements;
    std::function<void()> pay;
    // Stands in for the advertisement: it notes the placement and keeps the payout for later, so
    // the test decides when the advertisement has been watched.
    Ads::watchRewarded = [&](const std::string& placement, std::function<void()>,
                             std::function<void()> onComplete) {
        placements.push_back(placement);
        pay = std::move(onComplete);
    };
    ASSERT_TRUE(BarrackActions::SkipByAd(Barrack(), 3));
    EXPECT_EQ(placements, std::vector<std::string>{"unit_skip_training"});
    EXPECT_FALSE(InBarrack(3).IsTrained()) << "only when the advertisement pays out";
    pay();
    EXPECT_TRUE(InBarrack(3).IsTrained());

    // A later end makes the unit one in training again, ready for the skip by gems.
    Manager().datas.at(InBarrack(3).ID()).trainEndTimestamp = Epoch::Timestamp() + 100;
    SetMoney(0, 3);
    ASSERT_TRUE(BarrackActions::SkipForHardCurrency(Barrack(), 3));
    EXPECT_TRUE(InBarrack(3).IsTrained());
    EXPECT_DOUBLE_EQ(Held().GetAmount(kGems), 0);
    EXPECT_FALSE(BarrackActions::SkipForHardCurrency(Barrack(), 3)) << "not in training any more";
}

TEST_F(Units, ResurrectPaysEveryEntryAndResurrectAllRaisesOneChange) {
    InBarrack(0).isDead = true;
    SetMoney(20, 0);
    EXPECT_FALSE(BarrackActions::Resurrect(Barrack(), 0)) << "the gem is missing";
    EXPECT_TRUE(InBarrack(0).isDead);
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins), 20) << "nothing of a short price is taken";
    SetMoney(20, 1);
    EXPECT_TRUE(BarrackActions::Resurrect(Barrack(), 0));
    EXPECT_FALSE(InBarrack(0).isDead);
    // Neither amount can be negative here, so a sum of 0 means that both entries of the price were
    // paid.
    EXPECT_DOUBLE_EQ(Held().GetAmount(kCoins) + Held().GetAmount(kGems), 0);
    EXPECT_FALSE(BarrackActions::Resurrect(Barrack(), 0)) << "a living unit";

    changes.clear();
    Manager().ResurrectAll();
    EXPECT_TRUE(changes.empty()) << "nobody is dead: no event";
    const size_t reportedBefore = Reported("unit_resurrected").size();
    // A fourth unit beside the barrack's three, trained at once because only trained dead ones are
    // counted.
    Manager().TrainNewUnit(kSpearman, 0);
    for (auto& [id, unit] : Manager().datas) unit.isDead = true;
    EXPECT_EQ(Manager().DeadTrainedCount(), 4);
    // Four dead for 40 coins, ten for each, apart from the 20 coins and a gem that the barrack
    // takes for a single one.
    EXPECT_DOUBLE_EQ(Manager().ResurrectAllPrice(), 40.0);
    changes.clear();
    Manager().ResurrectAll();
    // A single event with id 0 speaks for the whole group, while the analytics get one report for
    // each unit.
    EXPECT_EQ(changes, std::vector<uint64_t>{0});
    EXPECT_EQ(Reported("unit_resurrected").size(), reportedBefore + 4);
    EXPECT_EQ(Manager().DeadTrainedCount(), 0);
}

TEST_F(Units, StatsByKindRoundDamageAndHealthAndAnUnknownKindFallsBack) {
    UnitData& unit = InBarrack(0);
    // Ties go to the even number: 2.5 becomes 2 and 7.5 becomes 8. The range is stored as given.
    unit.SetStatRef(UnitStat::Damage, 2.5f);
    unit.SetStatRef(UnitStat::Health, 7.5f);
    unit.SetStatRef(UnitStat::Range, 2.5f);
    EXPECT_FLOAT_EQ(unit.GetStatRef(UnitStat::Damage), 2.f);
    EXPECT_FLOAT_EQ(unit.GetStatRef(UnitStat::Health), 8.f);
    EXPECT_FLOAT_EQ(unit.GetStatRef(UnitStat::Range), 2.5f);
    // A kind outside the known values reads and writes the attack speed, on both the set and the
    // get side.
    unit.SetStatRef(static_cast<UnitStat>(17), 0.75f);
    EXPECT_FLOAT_EQ(unit.stats.attackSpeed, 0.75f);
    EXPECT_FLOAT_EQ(unit.GetStatRef(static_cast<UnitStat>(17)), 0.75f);
}

TEST_F(Units, SellingTheBarrackRemovesItsUnits) {
    EXPECT_EQ(Manager().datas.size(), 3u);
    // The units live in the manager, not in the barrack, so selling has to clear their records
    // there.
    Generators().Sell(Barrack().ID());
    EXPECT_TRUE(Manager().datas.empty());
}

}  // namespace archipel::units_test
