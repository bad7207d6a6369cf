/*
 * Checks how an inventory adds, removes, spends, exchanges and expires goods, and which events it
 * raises on the way. The usual path is to fill the fixture's inventory, start recording events,
 * make the call under test, then compare amounts, the text from Saved() and the recorded lines.
 * Tests of ordinary calls use an inventory initialized in a constructor; those about saved data
 * start from the bare fixture, because that state must be in place before Initialize. Expiry tests
 * then advance time with TickFor, since a repeating timer does the removal, not Initialize.
 */
#include "core/items/Inventory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/items/ItemAmountList.h"
#include "core/items/Price.h"
#include "core/timers/Epoch.h"
#include "engine/Log.h"
#include "tests/core/items/ItemsFixture.h"

namespace archipel::items_test {
namespace inventory_test {

using Lines = std::vector<std::string>;

// Initialize runs before the test body, so classes derived from this one start with a stack record
// too. A test that must set the starting capacity or saved entries first has to derive from
// ItemsFixture instead.
class InventoryTest : public ItemsFixture {
protected:
    InventoryTest() { inventory.Initialize(); }
};

// --- adding and rounding

struct AddCase {
    // -1 leaves no entry at all, while 0 creates an entry with nothing in it, so both starting
    // points are covered.
    double held;  // -1: not held
    double added;
    double expected;
};

class InventoryAddRounding : public InventoryTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(InventoryAddRounding, RoundsTheAddedAmountAndTheTotalHalvesToEven) {
    const AddCase& c = GetParam();
    if (c.held >= 0) inventory.SetAmount(kCoins, c.held);
    ASSERT_TRUE(inventory.AddItem(kCoins, c.added));
    EXPECT_EQ(inventory.GetAmount(kCoins), c.expected);
    ASSERT_NE(inventory.GetItem(kCoins), nullptr);
}

// The case {5, -2.5, 3} proves that the added amount is rounded on its own first: -2.5 becomes -2
// and 5 - 2 = 3, whereas rounding just the sum, 2.5, would give 2. The last case shows that adding
// a negative amount may take the total below zero.
INSTANTIATE_TEST_SUITE_P(Cases, InventoryAddRounding,
                         ::testing::Values(AddCase{0, 2.5, 2}, AddCase{2, 0.5, 2}, AddCase{2, 1.5, 4},
                                           AddCase{-1, 3.5, 4}, AddCase{-1, 0.4, 0}, AddCase{5, -2.5, 3},
                                           AddCase{5, -7, -2}));

// RemoveItem supplies the fraction because AddItem and SetAmount both round. The 1 added
// afterwards is already whole, so the change from 2.5 to 2 must come from rounding the sum.
TEST_F(InventoryTest, AddRoundsTheTotalOfAFractionalHolding) {
    inventory.AddItem(kCoins, 2);
    inventory.RemoveItem(kCoins, 0.5);  // removal does not round: 1.5 held
    ASSERT_EQ(inventory.GetAmount(kCoins), 1.5);
    inventory.AddItem(kCoins, 1);  // 1.5 + 1 = 2.5 rounds to 2
    EXPECT_EQ(inventory.GetAmount(kCoins), 2);
}

// 0.5 rounds to 0, which separates the two lookups: GetItem reports that an entry exists, HasItem
// is false while its amount is 0.
TEST_F(InventoryTest, AddingARoundedZeroStillCreatesTheEntry) {
    RecordEvents();
    EXPECT_TRUE(inventory.AddItem(kKey, 0.5));
    ASSERT_NE(inventory.GetItem(kKey), nullptr);
    EXPECT_FALSE(inventory.HasItem(kKey));
    EXPECT_EQ(events, (Lines{"new 301", "changed 301"}));
}

TEST_F(InventoryTest, NewEntryStartsAtLevelOneAndPermanent) {
    inventory.AddItem(ItemAmount(kGems, 3));
    const Item* gems = inventory.GetItem(kGems);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->configID, kGems);
    EXPECT_EQ(gems->ID(), kGems);
    EXPECT_EQ(gems->level, 1);
    EXPECT_EQ(gems->obtainTimestamp, 0);
    // A zero end time means that the entry never expires; the expiry check must not take it for a
    // time long past.
    EXPECT_EQ(gems->endTimestamp, 0);
    // Compares addresses, so Config() has to return the registry's own object and not a copy.
    EXPECT_EQ(&gems->Config(), registry.Get<ItemConfig>(kGems));
    EXPECT_EQ(inventory.GetLevel(kGems), 1);
    // Level 0 stands for an item without an entry, which keeps it apart from a new entry at level
    // 1.
    EXPECT_EQ(inventory.GetLevel(kCoins), 0);
}

// --- event order

struct EventCase {
    const char* name;
    uint64_t id;
    bool heldBefore;
    Lines expected;
};

class InventoryAddEvents : public InventoryTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(InventoryAddEvents, RaisesStackThenNewThenChanged) {
    const EventCase& c = GetParam();
    // This add comes before RecordEvents, so its own "new" line does not appear among the expected
    // ones.
    if (c.heldBefore) inventory.AddItem(c.id, 1);
    RecordEvents();
    ASSERT_TRUE(inventory.AddItem(c.id, 2));
    EXPECT_EQ(events, c.expected);
}

// The number after "stack+" is the total held after the addition, not the amount added: 1 held
// plus 2 gives 3. Currency 101 does not belong to the stack and raises no such line.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryAddEvents,
    ::testing::Values(EventCase{"NewStackItem", kWood, false, {"stack+ 201 2", "new 201", "changed 201"}},
                      EventCase{"HeldStackItem", kWood, true, {"stack+ 201 3", "changed 201"}},
                      EventCase{"NewCurrency", kCoins, false, {"new 101", "changed 101"}},
                      EventCase{"HeldCurrency", kCoins, true, {"changed 101"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Comparing pointers makes sure that the listener receives the entry kept in the inventory. With a
// copy, changes made by a listener would be lost.
TEST_F(InventoryTest, AStackListenerSeesTheStoredEntry) {
    Item* seen = nullptr;
    Subscription s(Events::OnItemAddedToStack, [&](Item& item) { seen = &item; });
    inventory.AddItem(kWood, 2);
    EXPECT_EQ(seen, inventory.GetItem(kWood));
}

// --- removing

TEST_F(InventoryTest, RemovingTheWholeAmountRemovesTheEntry) {
    inventory.AddItem(kWood, 4);
    RecordEvents();
    EXPECT_TRUE(inventory.RemoveItem(kWood, 4));
    EXPECT_EQ(inventory.GetItem(kWood), nullptr);
    EXPECT_FALSE(inventory.HasItem(kWood));
    EXPECT_EQ(inventory.GetAmount(kWood), 0);
    // The stack event carries the amount left, here 0, and comes before the general change event,
    // in the same order as when adding.
    EXPECT_EQ(events, (Lines{"stack- 201 0", "changed 201"}));
}

TEST_F(InventoryTest, RemovingDoesNotRound) {
    inventory.AddItem(kCoins, 2);
    EXPECT_TRUE(inventory.RemoveItem(ItemAmount(kCoins, 0.4)));
    // 0.4 and 1.6 have no exact binary form, so the comparison allows for a difference in the last
    // bits.
    EXPECT_DOUBLE_EQ(inventory.GetAmount(kCoins), 1.6);
    EXPECT_TRUE(inventory.HasItem(kCoins));
}

TEST_F(InventoryTest, RemovingMoreThanHeldOrWhatIsNotHeldChangesNothing) {
    inventory.AddItem(kWood, 4);
    const std::string before = Saved();
    RecordEvents();
    EXPECT_FALSE(inventory.RemoveItem(kWood, 4.5));
    // Removing 0 of something not held still fails, as there is no entry to take from, although
    // HasEnough answers true for the same amount. The unknown id below returns false too, where
    // AddItem would throw.
    EXPECT_FALSE(inventory.RemoveItem(kStone, 0));
    EXPECT_FALSE(inventory.RemoveItem(kUnknown, 1));
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(InventoryTest, RemovingACurrencyRaisesNoStackEvent) {
    inventory.AddItem(kCoins, 5);
    RecordEvents();
    EXPECT_TRUE(inventory.RemoveItem(kCoins, 2));
    EXPECT_EQ(events, (Lines{"changed 101"}));
}

// --- SetAmount

TEST_F(InventoryTest, SetAmountRoundsAndKeepsAnEntryAtZeroOrBelow) {
    RecordEvents();
    inventory.SetAmount(kCoins, 2.5);
    EXPECT_EQ(inventory.GetAmount(kCoins), 2);
    // Setting 0 keeps the entry, while RemoveItem drops it on reaching 0. That is why "new 101"
    // appears once in the expected lines although the amount is set three times.
    inventory.SetAmount(kCoins, 0);
    EXPECT_NE(inventory.GetItem(kCoins), nullptr);
    // -3.5 lies halfway between -4 and -3 and goes to the even one, -4.
    inventory.SetAmount(kCoins, -3.5);
    EXPECT_EQ(inventory.GetAmount(kCoins), -4);
    EXPECT_EQ(events, (Lines{"new 101", "changed 101", "changed 101", "changed 101"}));
}

// SetAmount neither asks whether the stack has room nor raises the stack event, so a full stack
// still takes 3 of another kind.
TEST_F(InventoryTest, SetAmountIgnoresTheStack) {
    inventory.AddItem(kWood, 10);  // full
    RecordEvents();
    inventory.SetAmount(kStone, 3);
    EXPECT_EQ(inventory.GetAmount(kStone), 3);
    EXPECT_EQ(events, (Lines{"new 202", "changed 202"}));
}

// --- HasEnough

struct EnoughCase {
    // A sentinel such as -1 would not do here, because a negative holding is a real case below.
    std::optional<double> held;  // nothing: never held
    double asked;
    bool expected;
};

class InventoryHasEnough : public InventoryTest, public ::testing::WithParamInterface<EnoughCase> {};

TEST_P(InventoryHasEnough, ComparesHeldAndAsked) {
    const EnoughCase& c = GetParam();
    if (c.held) inventory.SetAmount(kGems, *c.held);
    EXPECT_EQ(inventory.HasEnough(kGems, c.asked), c.expected);
    EXPECT_EQ(inventory.HasEnough(ItemAmount(kGems, c.asked)), c.expected);
    // The four overloads must agree, so that callers can ask by id, amount, price or list and get
    // the same answer.
    const Price price(ConfigRef<ItemConfig>(kGems), c.asked);
    EXPECT_EQ(inventory.HasEnough(price), c.expected);
    EXPECT_EQ(inventory.HasEnough(ItemAmountList({{kGems, c.asked}})), c.expected);
}

// Without an entry, 0 is covered but -1 is not, while an entry of 5 covers -1. The asked amount is
// not rounded: 5.1 against 5 fails, though it would pass if rounded to 5. A debt of -2 does not
// even cover 0.
INSTANTIATE_TEST_SUITE_P(Cases, InventoryHasEnough,
                         ::testing::Values(EnoughCase{std::nullopt, 0, true},
                                           EnoughCase{std::nullopt, 0.1, false},
                                           EnoughCase{std::nullopt, -1, false}, EnoughCase{5, 5, true},
                                           EnoughCase{5, 5.1, false}, EnoughCase{5, -1, true},
                                           EnoughCase{0, 0, true}, EnoughCase{-2, 0, false}));

TEST_F(InventoryTest, HasEnoughOfAListNeedsEveryEntry) {
    inventory.AddItem(kCoins, 10);
    inventory.AddItem(kWood, 3);
    // An empty list asks for nothing and is therefore covered.
    EXPECT_TRUE(inventory.HasEnough(ItemAmountList()));
    EXPECT_TRUE(inventory.HasEnough(ItemAmountList({{kCoins, 10}, {kWood, 3}})));
    EXPECT_FALSE(inventory.HasEnough(ItemAmountList({{kCoins, 10}, {kWood, 4}})));
    EXPECT_FALSE(inventory.HasEnough(ItemAmountList({{kCoins, 1}, {kStone, 1}})));
}

TEST_F(InventoryTest, APriceThatIsMissingOrHasNoCurrencyIsNeverAffordable) {
    inventory.AddItem(kCoins, 10);
    EXPECT_FALSE(inventory.HasEnough(static_cast<const Price*>(nullptr)));
    // The amount is 0 here and in the next line, so the refusal comes from the currency that is
    // absent or unknown, not from a lack of money.
    EXPECT_FALSE(inventory.HasEnough(Price(ConfigRef<ItemConfig>(), 0)));
    EXPECT_FALSE(inventory.HasEnough(Price(ConfigRef<ItemConfig>(kUnknown), 0)));
    // GetAmount with a price returns how much of its currency is held, 10, and not the 1 that the
    // price asks.
    EXPECT_EQ(inventory.GetAmount(Price(ConfigRef<ItemConfig>(kCoins), 1)), 10);
}

// --- Spend forms

TEST_F(InventoryTest, SpendFormsRemoveLikeRemoveItem) {
    inventory.AddItem(kCoins, 100);
    const Price price(ConfigRef<ItemConfig>(kCoins), 10);
    EXPECT_TRUE(inventory.Spend(kCoins, 1));
    EXPECT_TRUE(inventory.Spend(ItemAmount(kCoins, 2)));
    EXPECT_TRUE(inventory.Spend(price));
    EXPECT_TRUE(inventory.Spend(&price));
    // 100 - 1 - 2 - 10 - 10 = 77, which shows that the price given by reference and the one given
    // by pointer were both charged. The later attempts at 78 are one too many and take nothing.
    EXPECT_EQ(inventory.GetAmount(kCoins), 77);
    EXPECT_FALSE(inventory.Spend(static_cast<const Price*>(nullptr)));
    EXPECT_FALSE(inventory.Spend(kCoins, 78));
    EXPECT_FALSE(inventory.Spend(Price(ConfigRef<ItemConfig>(kCoins), 78)));
    EXPECT_EQ(inventory.GetAmount(kCoins), 77);
}

TEST_F(InventoryTest, SpendingAListSkipsWhatCannotBePaid) {
    inventory.AddItem(kCoins, 10);
    inventory.AddItem(kWood, 2);
    RecordEvents();
    // Entries are paid one after another: coins go from 10 to 6, wood needs 3 of 2 and is skipped,
    // stone is not held, and the last 6 coins empty the entry. The result is true even so, which
    // means that a caller who wants all or nothing has to ask HasEnough beforehand.
    EXPECT_TRUE(inventory.Spend(ItemAmountList({{kCoins, 4}, {kWood, 3}, {kStone, 1}, {kCoins, 6}})));
    EXPECT_EQ(inventory.GetItem(kCoins), nullptr);
    EXPECT_EQ(inventory.GetAmount(kWood), 2);
    EXPECT_EQ(events, (Lines{"changed 101", "changed 101"}));
}

// --- the stack

TEST_F(InventoryTest, AStackWithOneUnitOfRoomAcceptsTheWholeAddition) {
    inventory.AddItem(kWood, 9);
    // The stack is checked for being full before the addition, not for whether the new amount
    // fits. At 9 of 10 it is not full, so all 5 go in and the count reaches 14, a progress of 14 /
    // 10 = 1.4.
    EXPECT_TRUE(inventory.AddItem(kStone, 5));
    EXPECT_EQ(StackRecord::ItemsCount(inventory), 14);
    EXPECT_TRUE(inventory.stackData->IsFull(inventory));
    EXPECT_FLOAT_EQ(inventory.stackData->Progress(inventory), 1.4f);
}

TEST_F(InventoryTest, AFullStackRefusesStackItemsAndChangesNothing) {
    inventory.AddItem(kWood, 6);
    inventory.AddItem(kStone, 4);  // two kinds share the capacity of 10
    const std::string before = Saved();
    RecordEvents();
    EXPECT_FALSE(inventory.AddItem(kWood, 1));
    EXPECT_FALSE(inventory.AddItem(kFish, 1));  // a new entry is discarded
    EXPECT_EQ(inventory.GetItem(kFish), nullptr);
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(inventory.AddItem(kCoins, 1));  // other items are not limited
    // Taking 1 away leaves 9 of 10, which is enough to accept 3 fish and end at 12.
    inventory.RemoveItem(kStone, 1);
    EXPECT_TRUE(inventory.AddItem(kFish, 3));
    EXPECT_EQ(StackRecord::ItemsCount(inventory), 12);
}

// Goods are added as stone, coins, wood, so the result can match neither the order of insertion
// nor the full contents: 201 comes before 202, and the currency is left out.
TEST_F(InventoryTest, StackGoodsAreListedInIdOrder) {
    inventory.AddItem(kStone, 1);
    inventory.AddItem(kCoins, 1);
    inventory.AddItem(kWood, 1);
    const auto stacked = inventory.GetItemsFromStack();
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_EQ(stacked[0]->configID, kWood);
    EXPECT_EQ(stacked[1]->configID, kStone);
}

// A kind only tests know, to tell item kinds apart by type.
class KeyItemConfig : public ItemConfig {};

TEST_F(InventoryTest, TypedLookupsFilterByItemKind) {
    auto key = std::make_unique<KeyItemConfig>();
    key->id = 302;
    key->name = "golden key";
    // An empty result means the registry accepted the config. The item database is then built
    // again from the registry, after 302 is in it and before the inventory is asked to add it.
    ASSERT_FALSE(registry.Add(std::move(key)).has_value());
    App::Items = std::make_unique<ItemDatabase>(registry);
    inventory.AddItem(302, 1);
    inventory.AddItem(kKey, 1);
    EXPECT_NE(inventory.GetItem<KeyItemConfig>(302), nullptr);
    // The plain key is held, yet the typed lookup gives null because its config is not a
    // KeyItemConfig. Asking for ItemConfig matches both, since one derives from the other.
    EXPECT_EQ(inventory.GetItem<KeyItemConfig>(kKey), nullptr);
    EXPECT_NE(inventory.GetItem<ItemConfig>(kKey), nullptr);
    const auto keys = inventory.GetAll<KeyItemConfig>();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]->configID, 302u);
    EXPECT_EQ(inventory.GetAll<ItemConfig>().size(), 2u);
}

// --- exchanges

TEST_F(InventoryTest, AnUnaffordableExchangeChangesAndRaisesNothing) {
    inventory.AddItem(kWood, 2);
    const std::string before = Saved();
    RecordEvents();
    // 2 wood cannot pay for 3, and the check comes before any removal, so neither side of the
    // exchange is touched.
    EXPECT_FALSE(inventory.ExchangeItems({kWood, 3}, {kCoins, 7.5}));
    EXPECT_FALSE(inventory.ExchangeItems({kStone, 1}, {kCoins, 1}));
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(InventoryTest, AnExchangeRemovesThenAddsThenAnnounces) {
    inventory.AddItem(kWood, 3);
    RecordEvents();
    EXPECT_TRUE(inventory.ExchangeItems({kWood, 3}, {kCoins, 7.5}));
    EXPECT_EQ(inventory.GetAmount(kCoins), 8);  // halves to even
    EXPECT_EQ(inventory.GetItem(kWood), nullptr);
    // The exchange event comes last, when both holdings are final. It reports the 7.5 that was
    // requested, while the inventory holds the rounded 8.
    EXPECT_EQ(events,
              (Lines{"stack- 201 0", "changed 201", "new 101", "changed 101", "exchanged 201 3 -> 101 7.5"}));
}

TEST_F(InventoryTest, AnExchangeSucceedsEvenWhenTheAddedGoodsDoNotFit) {
    inventory.AddItem(kWood, 12);
    // The empty stack took all 12 at once. Paying 1 leaves 11, still at or above the capacity of
    // 10, so the stone is refused while the wood stays paid. True therefore says that the payment
    // was made, not that the goods arrived.
    EXPECT_TRUE(inventory.ExchangeItems({kWood, 1}, {kStone, 1}));
    EXPECT_EQ(inventory.GetAmount(kWood), 11);
    EXPECT_EQ(inventory.GetItem(kStone), nullptr);
}

// --- unknown ids

TEST_F(InventoryTest, UnknownIdsThrowAndChangeNothing) {
    inventory.AddItem(kCoins, 5);
    const std::string before = Saved();
    RecordEvents();
    // Written out as try and catch because the message and the id are checked as well as the type.
    try {
        inventory.AddItem(kUnknown, 1);
        FAIL() << "no exception";
    } catch (const UnknownItemError& error) {
        EXPECT_STREQ(error.what(), "Unknown item id 999");
        EXPECT_EQ(error.ItemID(), kUnknown);
    }
    EXPECT_THROW(inventory.SetAmount(kUnknown, 1), UnknownItemError);
    // An amount of 0 does not avoid the lookup of the id.
    EXPECT_THROW(inventory.AddItem(ItemAmount(kUnknown, 0)), UnknownItemError);
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(InventoryTest, AnEntryOfAKindNoLongerInTheContentThrowsWithoutChange) {
    Item stale;
    stale.configID = kUnknown;
    stale.amount = 4;
    // Written straight into the map, as AddItem would refuse this id. It imitates saved data that
    // names an item the content lacks.
    inventory.items[kUnknown] = stale;
    const std::string before = Saved();
    RecordEvents();
    EXPECT_THROW(inventory.AddItem(kUnknown, 1), UnknownItemError);
    // Held goods of an unknown kind throw on removal, whereas an unknown id that is not held just
    // returns false.
    EXPECT_THROW(inventory.RemoveItem(kUnknown, 1), UnknownItemError);
    EXPECT_THROW(inventory.GetItem(kUnknown)->Config(), UnknownItemError);
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(events.empty());
    // It takes no room in the stack and is not listed with it.
    EXPECT_EQ(StackRecord::ItemsCount(inventory), 0);
    EXPECT_TRUE(inventory.GetItemsFromStack().empty());
}

// --- initialisation

TEST_F(ItemsFixture, InitializeGivesANewPlayerTheStartingCapacity) {
    stackConfig->startingCapacity = 25;
    ASSERT_EQ(inventory.stackData, nullptr);
    inventory.Initialize();
    ASSERT_NE(inventory.stackData, nullptr);
    EXPECT_EQ(inventory.stackData->capacity, 25);
    EXPECT_EQ(inventory.stackData->level, 0);
    EXPECT_EQ(inventory.stackConfig, stackConfig);
}

struct CapacityCase {
    double saved;
    double expected;
};

class InventorySavedCapacity : public ItemsFixture, public ::testing::WithParamInterface<CapacityCase> {};

// Initialize takes the larger of the saved and the starting capacity: 10 becomes 20, while 35
// stays 35. The level of 3 shows that an existing record is adjusted and not replaced by a new
// one.
TEST_P(InventorySavedCapacity, IsRaisedToTheStartingCapacityButNeverLowered) {
    stackConfig->startingCapacity = 20;
    inventory.stackData = std::make_unique<StackRecord>();
    inventory.stackData->capacity = GetParam().saved;
    inventory.stackData->level = 3;
    inventory.Initialize();
    EXPECT_EQ(inventory.stackData->capacity, GetParam().expected);
    EXPECT_EQ(inventory.stackData->level, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, InventorySavedCapacity,
                         ::testing::Values(CapacityCase{10, 20}, CapacityCase{20, 20}, CapacityCase{35, 35}));

// --- expiry

class InventoryExpiry : public ItemsFixture {
protected:
    // An entry as the save file would bring it, ending `offset` seconds from now (0: permanent).
    void Hold(uint64_t id, double amount, int32_t offset) {
        // Goes around AddItem, so no event is raised and the end time is in place before
        // Initialize.
        Item item = App::Items->CreateItem(id);
        item.amount = amount;
        item.endTimestamp = offset == 0 ? 0 : Epoch::Timestamp() + offset;
        inventory.items[id] = item;
    }
};

TEST_F(InventoryExpiry, AnExpiredEntryDisappearsWithinASecond) {
    Hold(kKey, 2, -10);
    Hold(kWood, 3, -1);
    Hold(kCoins, 5, 0);
    Hold(kGems, 1, 3600);
    inventory.Initialize();
    RecordEvents();
    // Emptied after Initialize so that the log line searched for below must come from the ticks.
    engine::EngineLog::Clear();
    TickFor(1.1);
    EXPECT_EQ(inventory.GetItem(kKey), nullptr);
    EXPECT_EQ(inventory.GetItem(kWood), nullptr);
    EXPECT_EQ(inventory.GetAmount(kCoins), 5);
    EXPECT_EQ(inventory.GetAmount(kGems), 1);
    EXPECT_TRUE(inventory.itemsToRemove.empty());
    // Expiry raises the same events as an ordinary removal. The lines follow the ids, 201 before
    // 301, although the key was put in first.
    EXPECT_EQ(events, (Lines{"stack- 201 0", "changed 201", "changed 301"}));
    bool logged = false;
    for (const auto& line : engine::EngineLog::Last(50)) logged |= line.text == "Removing 2 queued items";
    EXPECT_TRUE(logged);
}

TEST_F(InventoryExpiry, AnEntryExpiresWhenItsTimeComes) {
    Hold(kGems, 1, 3);
    inventory.Initialize();
    TickFor(2.5);
    EXPECT_NE(inventory.GetItem(kGems), nullptr);
    // Brings the total to 4 seconds, one past the end time, which leaves room for the next check
    // to run.
    TickFor(1.5);
    EXPECT_EQ(inventory.GetItem(kGems), nullptr);
}

TEST_F(InventoryExpiry, TheCheckIsTimerOneThousandAndRepeats) {
    inventory.Initialize();
    Tick();
    ASSERT_TRUE(App::Timers->HasTimer(Inventory::INVENTORY_ID));
    EXPECT_EQ(Inventory::INVENTORY_ID, 1000u);
    EXPECT_TRUE(App::Timers->Get(Inventory::INVENTORY_ID)->repeat);
    TickFor(5);
    // Added after 5 seconds of ticking, so a check that ran just once would never find it.
    Hold(kKey, 1, -1);
    TickFor(1.1);
    EXPECT_EQ(inventory.GetItem(kKey), nullptr);
}

TEST_F(InventoryExpiry, TheCheckFollowsAMovedInventoryAndForgetsADestroyedOne) {
    inventory.Initialize();
    Inventory moved(std::move(inventory));
    // Hold has to follow the move; an entry put in earlier would have gone along to the new
    // inventory.
    Hold(kKey, 1, -1);  // into the moved-from shell, which the timer no longer reaches
    moved.items[kGems] = inventory.items[kKey];
    moved.items[kGems].configID = kGems;
    TickFor(1.1);
    EXPECT_EQ(moved.GetItem(kGems), nullptr);
    EXPECT_NE(inventory.GetItem(kKey), nullptr);

    {
        // Destroyed at the end of this block, before the next tick, so the timer must cope with an
        // owner that is gone.
        auto shortLived = std::make_unique<Inventory>();
        shortLived->Initialize();  // takes over timer 1000
    }
    TickFor(2.1);  // the timer fires with nobody behind it
    EXPECT_TRUE(App::Timers->HasTimer(Inventory::INVENTORY_ID));
}

}  // namespace
}  // namespace archipel::items_test
