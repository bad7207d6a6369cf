/*
 * Checks how a list component fills itself with slots: the order of its callbacks, the reuse of
 * slot objects, shrinking, and the errors for a missing template or content object. A small list
 * and slot type write what happens to them into a shared journal, and the fixture's callbacks
 * write into the same vector, so one comparison covers the whole sequence. Enabling the list's
 * object fills it unless manualSet is on; later fills come from calling SetupList.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/ui/UITList.h"
#include "tests/core/ui/WidgetFixture.h"

namespace archipel {
namespace u_i_t_list_test {

using namespace uitest;

struct Entry {
    uint64_t ID = 0;
    std::string name;
};

// Points to the calls of the running fixture. The list creates its slots from a template, so the
// test cannot hand them a reference; null means that nothing is recorded.
std::vector<std::string>* journal = nullptr;

class EntrySlot : public engine::ComponentOf<EntrySlot, UITSlot<Entry>> {
public:
    std::string shown;
    // prevItemID is the item the slot held before: a new slot reports 0, and one rebound from item
    // 1 to item 7 reports "set 7 (was 1)".
    void Set() override {
        shown = data.name;
        if (journal) journal->push_back(fmt::format("set {} (was {})", ID, prevItemID));
    }
};

class EntryList : public engine::ComponentOf<EntryList, UITList<Entry, EntrySlot>> {
public:
    std::vector<Entry> source;
    // SetupList(true) asks here again, SetupList(false) does not, which the journal shows by a
    // missing "items".
    std::vector<Entry> GetItems() override {
        if (journal) journal->push_back("items");
        return source;
    }

protected:
    void OnBeforeSet() override {
        if (journal) journal->push_back("before");
    }
};

class UITListTest : public WidgetTest {
protected:
    UITListTest() {
        journal = &calls;
        auto& object = Object("List");
        // The object is inactive before the component is added, so that content, template and
        // callbacks are in place when a test enables it and the first fill runs.
        object.SetActive(false);
        list = &object.AddComponent<EntryList>();
        list->content = &engine.CreateObject("Content", &object);
        list->slot = engine::Template{"EntrySlot", {{"name", "Slot"}}};
        list->OnAfterItemsListUpdated = [this] { calls.push_back("updated"); };
        list->OnSetComplete = [this] { calls.push_back("complete"); };
        list->OnSetDelayedComplete = [this] { calls.push_back("delayed"); };
    }
    // This body runs before calls and the base class's engine are destroyed, so a component that
    // reports during that teardown finds no journal to write to.
    ~UITListTest() override { journal = nullptr; }

    static std::vector<Entry> Entries(std::initializer_list<uint64_t> ids) {
        std::vector<Entry> out;
        for (auto id : ids) out.push_back({id, "entry " + std::to_string(id)});
        return out;
    }
    // Instance ids tell a kept slot object from a new one that shows the same item.
    std::vector<uint64_t> SlotObjects() {
        std::vector<uint64_t> ids;
        for (auto* slot : list->slots) ids.push_back(slot->gameObject().InstanceId());
        return ids;
    }

    std::vector<std::string> calls;
    EntryList* list = nullptr;
};

TEST_F(UITListTest, FillsWhenEnabledInCallbackOrderAndReusesSlots) {
    list->source = Entries({1, 2, 3});
    list->gameObject().SetActive(true);  // enabling fills the list
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "items", "updated", "set 1 (was 0)", "set 2 (was 0)",
                                               "set 3 (was 0)", "complete"}));
    EXPECT_EQ(list->Count(), 3);
    EXPECT_FALSE(list->FirstRun());
    calls.clear();
    Frames(1);  // the main-thread queue drains
    EXPECT_EQ(calls, (std::vector<std::string>{"delayed"}));

    const auto before = SlotObjects();
    calls.clear();
    // Slots are matched by position, not by item: the first slot moves from 1 to 7, two are set
    // again with the item they had, and two new ones are added at the end.
    list->source = Entries({7, 2, 3, 4, 5});
    list->SetupList(true);
    const auto after = SlotObjects();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(std::vector<uint64_t>(after.begin(), after.begin() + 3), before) << "existing slots are kept";
    EXPECT_EQ(calls,
              (std::vector<std::string>{"before", "items", "updated", "set 7 (was 1)", "set 2 (was 2)",
                                        "set 3 (was 3)", "set 4 (was 0)", "set 5 (was 0)", "complete"}));
    EXPECT_EQ(list->GetSlotByID(7)->shown, "entry 7");
    EXPECT_EQ(list->GetSlotByID(1), nullptr);
    EXPECT_EQ(list->content->Children().size(), 5u);
}

TEST_F(UITListTest, ShrinkingDestroysTheLastSlots) {
    list->source = Entries({1, 2, 3, 4, 5, 6, 7});
    list->gameObject().SetActive(true);
    const auto seven = SlotObjects();
    list->source = Entries({1, 2, 3, 4, 5});
    list->SetupList(true);
    // Seven slots shrink to five by dropping the tail, so the first five objects keep their ids
    // and order.
    EXPECT_EQ(SlotObjects(), std::vector<uint64_t>(seven.begin(), seven.begin() + 5));
    Frames(1);
    EXPECT_FALSE(engine.IsAlive(seven[5]));
    EXPECT_FALSE(engine.IsAlive(seven[6]));
    EXPECT_EQ(list->content->Children().size(), 5u);
}

TEST_F(UITListTest, RefillWithoutRefreshKeepsTheItems) {
    // Must be set before the object is enabled, since enabling would otherwise fill the list.
    list->manualSet = true;
    list->gameObject().SetActive(true);
    EXPECT_TRUE(calls.empty()) << "a manual list waits for its owner";
    // The source stays empty, so entry 4 can come only from the items written here.
    list->items = Entries({4});
    list->SetupList(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "updated", "set 4 (was 0)", "complete"}));
}

TEST_F(UITListTest, MissingTemplateOrContentIsLoggedAndStops) {
    list->manualSet = true;
    list->gameObject().SetActive(true);
    list->source = Entries({1});
    list->slot.reset();
    list->SetupList(true);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Slot prefab is null!!!"));
    EXPECT_TRUE(list->slots.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 0);

    // The template is put back so that the second failure has the missing content as its one
    // cause.
    list->slot = engine::Template{"EntrySlot", {{"name", "Slot"}}};
    list->content.Reset();
    list->SetupList(true);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Content is null!!!"));
    EXPECT_TRUE(list->slots.empty());
}

}  // namespace
}  // namespace archipel
