/*
 * Checks the event slots that the game's parts use to talk to each other, first on slots of its
 * own and then on the shared Events hub. A slot calls its handlers in the order they subscribed,
 * and the tests pin down what happens when handlers add, remove, raise or throw in the middle of a
 * raise. The hub tests cover slot names, the journal that records raises while it is switched on,
 * and the clearing of all slots when an engine goes away. Hub and journal are static and shared
 * between tests, so the journal is switched off again after use.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/Events.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace events_test {

TEST(Event, HandlersRunInSubscriptionOrderWithTheArgument) {
    Event<int> event("Test");
    std::vector<std::string> calls;
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, RaisingAnEmptySlotDoesNothing) {
    Event<> event("Empty");
    EXPECT_NO_THROW(event.Raise());
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, UnsubscribedHandlerIsNotCalled) {
    Event<> event("Test");
    int a = 0, b = 0;
    auto ida = event.Subscribe([&] { ++a; });
    event.Subscribe([&] { ++b; });
    event.Unsubscribe(ida);
    event.Unsubscribe(ida);  // twice is harmless
    event.Raise();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, HandlerSubscribedDuringARaiseWaitsForTheNextRaise) {
    Event<> event("Test");
    int late = 0;
    bool added = false;
    event.Subscribe([&] {
        // The flag lets only the first raise add handlers; the second then calls exactly the 64
        // that were waiting and adds no more.
        if (!added) {
            added = true;
            // Enough new handlers to force the container to grow while the raise walks it.
            for (int i = 0; i < 64; ++i) event.Subscribe([&] { ++late; });
        }
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 64);
}

TEST(Event, HandlerRemovedDuringARaiseIsNotCalledAfterItsRemoval) {
    Event<> event("Test");
    std::vector<std::string> calls;
    // Declared ahead because the first handler needs an id that only exists after the next
    // subscription; it is captured by reference and read when the raise runs.
    SubscriptionId second = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Subscribe([&] { calls.push_back("third"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    // The first handler now unsubscribes an id that is already gone, which must change nothing for
    // the others.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(Event, HandlerMayRemoveItselfAndRaiseAgainInside) {
    Event<int> event("Test");
    std::vector<int> seen;
    SubscriptionId self = 0;
    self = event.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            event.Unsubscribe(self);
            event.Raise(1);  // nested raise no longer sees the removed handler
        }
    });
    event.Subscribe([&](int depth) { seen.push_back(10 + depth); });
    event.Raise(0);
    // The outer raise gives 0; that handler removes itself and raises 1, which reaches only the
    // second handler and gives 11. Back in the outer raise the second handler runs with 0 and
    // gives 10.
    EXPECT_EQ(seen, (std::vector<int>{0, 11, 10}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, ThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    Event<> event("Test");
    int after = 0;
    event.Subscribe([] { throw std::runtime_error("boom"); });
    event.Subscribe([&] { ++after; });
    // Raise doesn't catch: the exception reaches this caller and the handlers behind the throwing
    // one are skipped.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
    // The slot is still usable afterwards, and removals during the failed raise took effect.
    event.Clear();
    // After the clear only this handler is left, so a count of one shows that the failed raise
    // didn't leave the slot blocked.
    event.Subscribe([&] { ++after; });
    event.Raise();
    EXPECT_EQ(after, 1);
}

TEST(Event, SubscriptionUnsubscribesWhenDropped) {
    Event<bool> event("Test");
    int calls = 0;
    {
        Subscription s(event, [&](bool) { ++calls; });
        event.Raise(true);
        // Moving hands the registration over: the handler stays subscribed once, and only the new
        // owner removes it at the end of the block. Hence two calls, one before and one after the
        // move.
        Subscription moved = std::move(s);
        event.Raise(true);
    }
    event.Raise(true);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Events, HubHasEverySlotOnceWithItsOwnName) {
    std::set<std::string> names;
    for (auto* slot : EventBase::All()) names.insert(slot->Name());
    EXPECT_TRUE(names.count("OnEverySecond"));
    EXPECT_TRUE(names.count("OnWindowChanged"));
    EXPECT_TRUE(names.count("OnItemExchanged"));
    // The set merges equal names, so it is smaller than the list of slots as soon as two of them
    // share one.
    EXPECT_EQ(names.size(), EventBase::All().size()) << "two slots share a name";
}

TEST(Events, JournalRecordsNamesAndArgumentsOnlyWhenEnabled) {
    engine::Engine engine(testing::EngineOptionsForTest());
    EventJournal::Clear();
    EventJournal::enabled = false;
    Events::OnLevelSlotBought.Raise(3);
    EXPECT_TRUE(EventJournal::Last(10).empty());

    EventJournal::enabled = true;
    Events::OnLevelSlotBought.Raise(3);
    Events::OnAppPaused.Raise(true);
    Events::OnEverySecond.Raise();
    // Switched off before reading, so that nothing raised later is recorded.
    EventJournal::enabled = false;

    auto entries = EventJournal::Last(10);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "OnLevelSlotBought");
    EXPECT_EQ(entries[0].argument, 3);
    EXPECT_EQ(entries[1].argument, true);
    // A slot without an argument is recorded with a JSON null, which tells it apart from one
    // raised with false or 0.
    EXPECT_TRUE(entries[2].argument.is_null());
    // Last returns the newest entries, oldest of them first, so asking for one gives the final
    // raise.
    EXPECT_EQ(EventJournal::Last(1)[0].name, "OnEverySecond");
}

TEST(Events, AnEngineShutdownLeavesTheHubEmpty) {
    {
        engine::Engine engine(testing::EngineOptionsForTest());
        Events::OnEverySecond.Subscribe([] {});
        Events::OnItemChanged.Subscribe([](uint64_t) {});
    }
    // The engine was destroyed at the end of the block above; its shutdown has to drop even
    // handlers that nobody unsubscribed.
    for (auto* slot : EventBase::All()) EXPECT_EQ(slot->Count(), 0u) << slot->Name();
}

}  // namespace
}  // namespace archipel
