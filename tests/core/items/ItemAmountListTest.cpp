/*
 * Checks a list of item amounts in two roles: as a plain collection that merges and looks up
 * entries, and as the record of what has been paid towards a price. The list the methods are
 * called on is what was paid, and the argument is what is due. The first tests need no inventory;
 * the payment tests add one, from which PayIn takes an instalment and merges it into the list.
 * Amounts are compared and added without rounding, unlike in the inventory.
 */
#include "core/items/ItemAmountList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/core/items/ItemsFixture.h"

namespace archipel::items_test {
namespace item_amount_list_test {

using List = std::vector<ItemAmount>;

// Merging keeps the place of the first entry, so coins stay ahead of wood: 5 + 1.5 = 6.5.
TEST(ItemAmountList, AddMergesIntoTheFirstEntryOfTheSameId) {
    ItemAmountList list;
    list.Add({kCoins, 5});
    list.Add({kWood, 2});
    list.Add({kCoins, 1.5});
    EXPECT_EQ(list.items, (List{{kCoins, 6.5}, {kWood, 2}}));
    EXPECT_EQ(list.GetAmount(kCoins), 6.5);
    EXPECT_EQ(list.GetAmount(kStone), 0);

    // The constructor keeps duplicates as they are. Add and GetAmount then work on the first
    // match, so the amount reported is 2 and not the sum of 6.
    ItemAmountList twice({{kWood, 1}, {kWood, 4}});  // not built with Add
    twice.Add({kWood, 1});
    EXPECT_EQ(twice.items, (List{{kWood, 2}, {kWood, 4}}));
    EXPECT_EQ(twice.GetAmount(kWood), 2);
}

struct MissingCase {
    const char* name;
    List paid;
    List required;
    List missing;
};

class ItemAmountListMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ItemAmountListMissing, ListsWhatIsNotCovered) {
    const MissingCase& c = GetParam();
    const ItemAmountList paid(c.paid);
    const ItemAmountList required(c.required);
    // Compares the lists in order, so missing entries must come in the order of the requirement.
    EXPECT_EQ(paid.GetMissingItems(required).items, c.missing);
    // Both methods have to agree: having enough is the same as nothing missing.
    EXPECT_EQ(paid.HasEnough(required), c.missing.empty());
}

// Duplicates in the paid list are not summed. One entry that covers the need is enough, and if
// none does, the first one sets the shortfall: with 1 and 3 paid towards 10, the result is 10 - 1
// = 9, not 6 or 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemAmountListMissing,
    ::testing::Values(
        MissingCase{"NothingRequired", {{kCoins, 1}}, {}, {}},
        MissingCase{"NothingPaid", {}, {{kCoins, 10}, {kWood, 3}}, {{kCoins, 10}, {kWood, 3}}},
        MissingCase{"PartlyPaid", {{kCoins, 4}}, {{kCoins, 10}, {kWood, 3}}, {{kCoins, 6}, {kWood, 3}}},
        MissingCase{"ExactlyPaid", {{kWood, 3}, {kCoins, 10}}, {{kCoins, 10}, {kWood, 3}}, {}},
        MissingCase{"Overpaid", {{kCoins, 12}}, {{kCoins, 10}}, {}},
        // a later entry covers, so nothing is missing though the first falls short
        MissingCase{"SecondEntryCovers", {{kCoins, 1}, {kCoins, 10}}, {{kCoins, 10}}, {}},
        // the shortfall is measured from the first entry
        MissingCase{"ShortfallFromFirstEntry", {{kCoins, 1}, {kCoins, 3}}, {{kCoins, 10}}, {{kCoins, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgressCase {
    const char* name;
    List paid;
    List price;
    bool payedUp;
    // Paid-up entries first, then the number of entries in the price. It counts kinds and not
    // amounts.
    std::pair<int, int> progress;
};

class ItemAmountListProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ItemAmountListProgress, CountsThePaidUpEntries) {
    const ProgressCase& c = GetParam();
    const ItemAmountList paid(c.paid);
    const ItemAmountList price(c.price);
    EXPECT_EQ(paid.IsPayedUp(price), c.payedUp);
    EXPECT_EQ(paid.GetProgress(price), c.progress);
}

// In "One" the wood is covered, 5 of 5, and the coins are not, giving 1 of 2. Paying 6 for 5 still
// counts once. A price of 0 is met without any payment, because an absent entry counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemAmountListProgress,
    ::testing::Values(ProgressCase{"Empty", {}, {}, true, {0, 0}},
                      ProgressCase{"None", {}, {{kCoins, 1}, {kWood, 1}}, false, {0, 2}},
                      ProgressCase{"One", {{kWood, 5}}, {{kCoins, 1}, {kWood, 5}}, false, {1, 2}},
                      ProgressCase{"All", {{kWood, 6}, {kCoins, 1}}, {{kCoins, 1}, {kWood, 5}}, true, {2, 2}},
                      ProgressCase{"ZeroPriceCountsAsPaid", {}, {{kCoins, 0}}, true, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemAmountList, IsPayedUpComparesOneEntry) {
    const ItemAmountList paid({{kCoins, 5}});
    EXPECT_TRUE(paid.IsPayedUp(ItemAmount(kCoins, 5)));
    EXPECT_TRUE(paid.IsPayedUp(ItemAmount(kCoins, 4.9)));
    EXPECT_FALSE(paid.IsPayedUp(ItemAmount(kCoins, 5.1)));
    EXPECT_FALSE(paid.IsPayedUp(ItemAmount(kWood, 1)));
    EXPECT_TRUE(paid.IsPayedUp(ItemAmount(kWood, 0)));
}

TEST(ItemAmountList, GetOrCreateItemAppendsOnlyWhenAsked) {
    ItemAmountList list({{kCoins, 5}});
    EXPECT_EQ(list.GetOrCreateItem(kCoins, true), ItemAmount(kCoins, 5));
    // Without permission to append, the caller gets a zero amount carrying the requested id, and
    // the list keeps its size.
    EXPECT_EQ(list.GetOrCreateItem(kWood, false), ItemAmount(kWood, 0));
    EXPECT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.GetOrCreateItem(kWood, true), ItemAmount(kWood, 0));
    EXPECT_EQ(list.items, (List{{kCoins, 5}, {kWood, 0}}));
}

// Paying in instalments against what an inventory holds.
class ItemAmountListPayment : public ItemsFixture {
protected:
    // Sets up the stack record before the test body adds goods such as wood.
    ItemAmountListPayment() { inventory.Initialize(); }
};

struct PossibleCase {
    const char* name;
    // Needs -1 for absence, since a price of 0 would still put an entry in the list.
    double price;  // -1: not in the price
    double paid;
    double held;
    double possible;
};

class ItemAmountListPossible : public ItemAmountListPayment,
                               public ::testing::WithParamInterface<PossibleCase> {};

TEST_P(ItemAmountListPossible, IsWhatIsStillOwedLimitedByWhatIsHeld) {
    const PossibleCase& c = GetParam();
    ItemAmountList total;
    if (c.price >= 0) total.Add({kCoins, c.price});
    ItemAmountList paid;
    if (c.paid > 0) paid.Add({kCoins, c.paid});
    if (c.held > 0) inventory.AddItem(kCoins, c.held);
    // Compares the id as well, so even a result of 0 must name the item that was asked for.
    EXPECT_EQ(paid.GetPossibleAmountToPay(kCoins, total, inventory), ItemAmount(kCoins, c.possible));
}

// The result is the smaller of what is owed and what is held, never below 0. With 4 of 10 paid, 6
// are owed: 100 held gives 6, 2 held gives 2. An overpayment, 10 - 12, gives 0, and so does an
// item that the price does not contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemAmountListPossible,
    ::testing::Values(PossibleCase{"OwedAndHeld", 10, 4, 100, 6}, PossibleCase{"HeldLimits", 10, 4, 2, 2},
                      PossibleCase{"NothingHeld", 10, 0, 0, 0}, PossibleCase{"PaidUp", 10, 10, 5, 0},
                      PossibleCase{"Overpaid", 10, 12, 5, 0}, PossibleCase{"NotInThePrice", -1, 0, 5, 0},
                      PossibleCase{"PaidButNotInThePrice", -1, 3, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemAmountListPayment, PayInMovesTheInstalmentFromTheInventory) {
    inventory.AddItem(kCoins, 7);
    // The stack is empty at this point, so it accepts all 20 although that exceeds its capacity.
    inventory.AddItem(kWood, 20);
    const ItemAmountList total({{kCoins, 10}, {kWood, 5}});
    ItemAmountList paid;

    paid.PayIn(kCoins, total, inventory);
    EXPECT_EQ(paid.items, (List{{kCoins, 7}}));
    // All 7 coins went towards the 10 owed, and a holding that reaches 0 loses its entry.
    EXPECT_EQ(inventory.GetItem(kCoins), nullptr);
    EXPECT_TRUE(paid.CanPlayerAddSomeItems(total, inventory));  // wood is owed and held

    paid.PayIn(kWood, total, inventory);
    EXPECT_EQ(paid.items, (List{{kCoins, 7}, {kWood, 5}}));
    EXPECT_EQ(inventory.GetAmount(kWood), 15);
    EXPECT_FALSE(paid.CanPlayerAddSomeItems(total, inventory));  // coins owed but none held

    // Coins are owed but not held, wood is held but not owed. Neither call may leave a zero entry
    // in the list or raise an event.
    RecordEvents();
    paid.PayIn(kCoins, total, inventory);  // nothing possible: nothing happens
    paid.PayIn(kWood, total, inventory);
    EXPECT_EQ(paid.items, (List{{kCoins, 7}, {kWood, 5}}));
    EXPECT_TRUE(events.empty());

    inventory.AddItem(kCoins, 5);
    // 3 coins are still owed, so 3 of the 5 are taken and merged with the 7 paid before, leaving
    // 2.
    paid.PayIn(kCoins, total, inventory);
    EXPECT_TRUE(paid.IsPayedUp(total));
    EXPECT_EQ(inventory.GetAmount(kCoins), 2);
    EXPECT_FALSE(paid.CanPlayerAddSomeItems(total, inventory));  // nothing owed
}

TEST_F(ItemAmountListPayment, WithoutAPlayerNothingIsHeld) {
    // The calls below pass no inventory and depend on the player, so the test first makes sure
    // that there is none. Holdings then count as 0 and PayIn does nothing.
    ASSERT_EQ(App::Player, nullptr);
    const ItemAmountList total({{kCoins, 10}});
    ItemAmountList paid;
    EXPECT_EQ(paid.GetPossibleAmountToPay(kCoins, total), ItemAmount(kCoins, 0));
    EXPECT_FALSE(paid.CanPlayerAddSomeItems(total));
    paid.PayIn(kCoins, total);
    EXPECT_TRUE(paid.items.empty());
}

}  // namespace
}  // namespace archipel::items_test
