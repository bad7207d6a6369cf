/*
 * Exercises item rewards from the drawn amount to the grant, and reward lists from JSON to
 * claiming. Amount rounds a constant or draws from a range, and Execute puts that amount into a
 * given inventory or, without an argument, into the current player's. The particle hook, the trace
 * pointer and the run seed are shared static state, so they are set for a test and put back
 * afterwards.
 */
#include "core/items/ItemReward.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/Poly.h"
#include "core/items/ItemKinds.h"
#include "core/items/RewardList.h"
#include "engine/Random.h"
#include "tests/core/items/ItemsFixture.h"

namespace archipel::items_test {
namespace item_reward_test {

class ItemRewardTest : public ItemsFixture {
protected:
    ItemRewardTest() {
        previousSeed_ = engine::Seeds::RunSeed();
        // A fixed seed makes the random draws repeat from run to run; the earlier value, set or
        // unset, is restored in the destructor.
        engine::Seeds::SetRunSeed(777);
        inventory.Initialize();
    }
    ~ItemRewardTest() override {
        engine::Seeds::SetRunSeed(previousSeed_);
        // The hook is static and captures locals of a test body by reference, so leaving it set
        // would let a later test call into dead variables.
        ItemReward::playCurrencyParticles = nullptr;
    }

    static ItemReward Constant(uint64_t id, double amount) {
        ItemReward reward;
        reward.item = ConfigRef<ItemConfig>(id);
        reward.SetAmount(amount);
        return reward;
    }

private:
    std::optional<uint64_t> previousSeed_;
};

TEST_F(ItemRewardTest, AConstantAmountIsRoundedHalvesToEven) {
    // Plain half-up rounding would give 3 here; 2.5 goes to the even neighbour 2, and 3.5 goes to
    // 4.
    EXPECT_EQ(Constant(kCoins, 2.5).Amount(), 2);
    EXPECT_EQ(Constant(kCoins, 3.5).Amount(), 4);
    EXPECT_EQ(Constant(kCoins, 7).Amount(), 7);
    EXPECT_EQ(Constant(kCoins, 7).Item(), registry.Get<ItemConfig>(kCoins));
}

TEST_F(ItemRewardTest, ARandomAmountIsDrawnOnEveryReadWithinTheRange) {
    // The constant 1000 lies far outside 10 to 20, so a read that ignored the random type would
    // fail at once.
    ItemReward reward = Constant(kCoins, 1000);
    reward.amountType = ItemReward::AmountType::Random;
    reward.amountMin = 10;
    reward.amountMax = 20;
    std::vector<double> seen;
    for (int i = 0; i < 200; ++i) {
        const double amount = reward.Amount();
        EXPECT_GE(amount, 10);
        EXPECT_LE(amount, 20);  // 19.5 and above round up to 20
        EXPECT_EQ(amount, std::round(amount));
        seen.push_back(amount);
    }
    std::sort(seen.begin(), seen.end());
    // unique drops only neighbouring duplicates, hence the sort before it. Whole amounts from 10
    // to 20 leave at most 11 distinct values.
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GT(seen.size(), 5u);  // drawn afresh, not once
}

TEST_F(ItemRewardTest, ExecuteAddsToTheInventoryAndFliesIconsOnlyWhenAsked) {
    std::vector<std::pair<uint64_t, int>> flights;
    ItemReward::playCurrencyParticles = [&](uint64_t id, int count) { flights.emplace_back(id, count); };

    ItemReward coins = Constant(kCoins, 12.5);
    EXPECT_TRUE(coins.Execute(inventory));
    EXPECT_EQ(inventory.GetAmount(kCoins), 12);
    EXPECT_TRUE(flights.empty());

    coins.useParticles = true;
    coins.Execute(inventory);
    EXPECT_EQ(inventory.GetAmount(kCoins), 24);
    // Each Execute grants 12, as 12.5 rounds to even, which makes 24 in total. The hook is asked
    // for 10 icons, so its count is not the granted amount.
    EXPECT_EQ(flights, (std::vector<std::pair<uint64_t, int>>{{kCoins, 10}}));
}

TEST_F(ItemRewardTest, ExecuteFollowsTheStackRule) {
    // Ten stones fill the starting capacity of 10, so five wood are refused and must not leave an
    // empty entry behind.
    inventory.AddItem(kStone, 10);
    EXPECT_FALSE(Constant(kWood, 5).Execute(inventory));
    EXPECT_EQ(inventory.GetItem(kWood), nullptr);
}

TEST_F(ItemRewardTest, ExecuteWithoutAPlayerGrantsNothing) {
    ASSERT_EQ(App::Player, nullptr);
    ItemReward reward = Constant(kUnknown, 5);
    EXPECT_NO_THROW(reward.Execute());  // no player: not even the unknown id is looked at
}

// Records its place in the claim order.
class TraceReward : public PolyOf<TraceReward, Reward> {
public:
    // Must point at a live vector before any Execute, which dereferences it unchecked.
    static inline std::vector<std::string>* trace = nullptr;
    std::string label;
    void Execute() override { trace->push_back(label); }
    template <class V>
    void Fields(V& v) {
        v("label", label);
    }
};

TEST_F(ItemRewardTest, RewardListsReadFromContentAndClaimInOrder) {
    ConfigKinds kinds;
    RegisterItemKinds(kinds);
    // The test's own kind has to be known before reading, so that the list can create it from its
    // kind string.
    PolyKinds<Reward>::Register<TraceReward>();
    std::vector<std::string> trace;
    TraceReward::trace = &trace;

    const auto doc = nlohmann::json::parse(R"({"rewards": [
        {"kind": "TraceReward", "label": "first"},
        {"kind": "ItemReward", "item": 101, "amountType": 1, "useParticles": true,
         "amount": 3, "amountMin": 4, "amountMax": 5},
        {"kind": "TraceReward", "label": "last"}]})");
    RewardList list;
    FieldReader reader("rewards.json", FieldReader::Lists::Replace);
    reader.ReadObject(doc, list);
    ASSERT_EQ(list.rewards.size(), 3u);
    // The cast proves that the kind string chose the concrete type, and it gives access to the
    // item fields.
    auto* item = dynamic_cast<ItemReward*>(list.rewards[1].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->item.id, kCoins);
    EXPECT_EQ(item->amountType, ItemReward::AmountType::Random);
    EXPECT_TRUE(item->useParticles);
    EXPECT_EQ(item->amount, 3);
    EXPECT_EQ(item->amountMin, 4);
    EXPECT_EQ(item->amountMax, 5);
    EXPECT_EQ(FieldWriter::Write(list.rewards[1]).dump(),
              R"({"kind":"ItemReward","item":101,"amountType":1,"useParticles":true,"amount":3.0,)"
              R"("amountMin":4.0,"amountMax":5.0})");

    // There is no player here, so the item reward in the middle grants nothing, and the claim
    // still goes on to the last entry.
    list.Claim();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "last"}));
    TraceReward::trace = nullptr;
}

}  // namespace
}  // namespace archipel::items_test
