/*
 * Checks two kinds of condition list: RequirementsList, which holds polymorphic conditions and may
 * have empty entries, and ItemRequirementList, which holds item amounts and can also be paid from
 * the player's inventory. The first tests ask the lists directly and look at the outcome through
 * counting probes, the log and the recorded inventory events. The later ones send authored JSON
 * through FieldReader and FieldWriter, covering the round trip as well as the errors for entries
 * that cannot be read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/common/Fields.h"
#include "core/common/Poly.h"
#include "core/items/ItemRequirement.h"
#include "core/items/ItemRequirementList.h"
#include "core/items/NullRequirement.h"
#include "core/items/RequirementsList.h"
#include "core/items/WindowRequirement.h"
#include "game/researches/ResearchRequirement.h"
#include "game/tutorial/TutorialCompletedRequirement.h"
#include "game/tutorial/TutorialStepRequirement.h"
#include "tests/core/items/RequirementFixture.h"

namespace archipel::items_test {
namespace requirements_list_test {

constexpr const char* kNullWarning = "NULL requirement in list";

// A condition with a fixed answer that counts how often it was asked.
class ProbeRequirement : public PolyOf<ProbeRequirement, Requirement> {
public:
    bool answer = true;
    // Mutable because IsMet is const, yet has to count its calls.
    mutable int asked = 0;
    bool IsMet() const override {
        ++asked;
        return answer;
    }
    template <class V>
    void Fields(V& /*v*/) {}
};

class RequirementsListTest : public RequirementFixture {
protected:
    // The list owns the probe and the caller gets a reference to it. The reference survives
    // further additions, because a growing list moves the owning pointers and not the probes
    // themselves.
    static ProbeRequirement& AddProbe(RequirementsList& list, bool answer) {
        auto probe = std::make_unique<ProbeRequirement>();
        probe->answer = answer;
        ProbeRequirement& ref = *probe;
        list.requirements.emplace_back(std::move(probe));
        return ref;
    }
    // A default-made entry holds no object, which is also what an authored null becomes when read.
    static void AddMissing(RequirementsList& list) { list.requirements.emplace_back(); }

    // Whatever the reader throws passes through to the caller, and the error tests below rely on
    // that.
    template <class T>
    static T Read(const nlohmann::json& doc) {
        T out;
        FieldReader reader("requirements.json", FieldReader::Lists::Replace);
        reader.ReadObject(doc, out);
        return out;
    }
};

TEST_F(RequirementsListTest, AnEmptyListIsMet) {
    EXPECT_TRUE(RequirementsList().AreMet());
    EXPECT_TRUE(ItemRequirementList().AreMet());
    EXPECT_EQ(LogCount(kNullWarning), 0u);
}

// The NullRequirement between the gaps is a real object that counts as met and logs nothing, so
// three entries give two warnings.
TEST_F(RequirementsListTest, MissingEntriesAreSkippedWithOneWarningEach) {
    RequirementsList list;
    AddMissing(list);
    list.requirements.emplace_back(std::make_unique<NullRequirement>());
    AddMissing(list);
    EXPECT_TRUE(list.AreMet());
    EXPECT_EQ(LogCount(kNullWarning), 2u);
}

// The entries are met, empty, unmet, empty, met. The walk asks the first probe, warns once for the
// first gap and ends at the unmet one, so the last probe is never asked.
TEST_F(RequirementsListTest, TheFirstUnmetEntryEndsTheWalk) {
    RequirementsList list;
    ProbeRequirement& first = AddProbe(list, true);
    AddMissing(list);
    ProbeRequirement& unmet = AddProbe(list, false);
    AddMissing(list);
    ProbeRequirement& after = AddProbe(list, true);

    EXPECT_FALSE(list.AreMet());
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(unmet.asked, 1);
    EXPECT_EQ(after.asked, 0);
    EXPECT_EQ(LogCount(kNullWarning), 1u);  // the walk stopped before the second gap
}

TEST_F(RequirementsListTest, ItemListsAreMetOnlyWhenEveryItemIsHeld) {
    ItemRequirementList list;
    list.requiredItems = {{ConfigRef<ItemConfig>(kCoins), 10}, {ConfigRef<ItemConfig>(kWood), 2}};
    PlayerInventory().SetAmount(kCoins, 10);
    // Coins are covered exactly, 10 of 10, but no wood is held yet, and one short item is enough
    // to fail the list.
    EXPECT_FALSE(list.AreMet());
    PlayerInventory().SetAmount(kWood, 2);
    EXPECT_TRUE(list.AreMet());
    EXPECT_FALSE(list.AreMet(inventory));  // the fixture's own inventory holds nothing
}

// Worked through in list order: coins go 10 - 5 = 5, gems are skipped because 3 is less than 50,
// coins go 5 - 4 = 1, and wood goes 4 - 2 = 2. The two coin entries are paid one by one, hence two
// "changed 101" events, and the skipped gems raise none.
TEST_F(RequirementsListTest, RemovingPaysEveryEntryItCanInListOrder) {
    ItemRequirementList list;
    list.requiredItems = {{ConfigRef<ItemConfig>(kCoins), 5},
                          {ConfigRef<ItemConfig>(kGems), 50},
                          {ConfigRef<ItemConfig>(kCoins), 4},
                          {ConfigRef<ItemConfig>(kWood), 2}};
    PlayerInventory().SetAmount(kCoins, 10);
    PlayerInventory().SetAmount(kGems, 3);
    PlayerInventory().SetAmount(kWood, 4);
    // Recording starts after the amounts are set, so the expected events are those of the payment
    // alone.
    RecordEvents();

    list.RemoveFromPlayer();
    EXPECT_EQ(PlayerInventory().GetAmount(kCoins), 1);
    EXPECT_EQ(PlayerInventory().GetAmount(kGems), 3);  // unaffordable: skipped, the rest still paid
    EXPECT_EQ(PlayerInventory().GetAmount(kWood), 2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"changed 101", "changed 101", "stack- 201 2", "changed 201"}));
}

TEST_F(RequirementsListTest, AddNewItemAppendsAnEmptyEntry) {
    ItemRequirementList list;
    list.requiredItems.emplace_back(ConfigRef<ItemConfig>(kCoins), 3);
    ItemRequirement& added = list.AddNewItem();
    ASSERT_EQ(list.requiredItems.size(), 2u);
    // Compares addresses: the caller must get the stored entry itself, since edits to a copy would
    // not reach the list.
    EXPECT_EQ(&added, &list.requiredItems.back());
    EXPECT_EQ(added.item.id, 0u);
    EXPECT_EQ(added.BaseAmount(), 0);
    EXPECT_TRUE(added.IsMet());  // nothing of nothing is needed
}

// --- the authoring format

TEST_F(RequirementsListTest, EveryKindReadsFromItsAuthoredFormAndWritesItBack) {
    const auto doc = nlohmann::json::parse(R"({"requirements": [
        {"kind": "NullRequirement"},
        {"kind": "ItemRequirement", "item": 101, "amount": 10},
        {"kind": "TutorialCompletedRequirement", "config": 401},
        {"kind": "TutorialStepRequirement", "config": 401, "step": 17},
        {"kind": "WindowRequirement", "requiredWindow": 12, "requireOpen": true},
        {"kind": "ResearchRequirement", "research": 501},
        null
    ]})");
    const auto list = Read<RequirementsList>(doc);
    ASSERT_EQ(list.requirements.size(), 7u);
    EXPECT_NE(dynamic_cast<NullRequirement*>(list.requirements[0].get()), nullptr);
    auto* item = dynamic_cast<ItemRequirement*>(list.requirements[1].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->item.id, kCoins);
    EXPECT_EQ(item->Amount(), 10);
    auto* step = dynamic_cast<TutorialStepRequirement*>(list.requirements[3].get());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->config.id, kTutorial);
    EXPECT_EQ(step->step, 17);
    auto* window = dynamic_cast<WindowRequirement*>(list.requirements[4].get());
    ASSERT_NE(window, nullptr);
    // The window id is an enum, so it is cast to compare it with the authored number 12.
    EXPECT_EQ(static_cast<int32_t>(window->requiredWindow), 12);
    EXPECT_TRUE(window->requireOpen);
    // The null keeps its place as an empty entry instead of being dropped, so the list has seven
    // entries and can be written back unchanged.
    EXPECT_FALSE(list.requirements[6]);

    // Compared as unordered documents: the writer puts "kind" first, the parsed one sorts keys.
    EXPECT_EQ(nlohmann::json::parse(FieldWriter::Write(list).dump()), doc);
}

TEST_F(RequirementsListTest, AnUnknownKindIsALoadErrorAtItsPlace) {
    const auto doc =
        nlohmann::json::parse(R"({"requirements": [{"kind": "NullRequirement"}, {"kind": "Nope"}]})");
    try {
        Read<RequirementsList>(doc);
        // Reached only when the read did not throw. FAIL records the failure and returns, so it
        // does not land in the catch below.
        FAIL() << "an unknown kind was read";
    } catch (const FieldError& e) {
        const std::string what = e.what();
        // Places count from zero, so the second entry is reported as /requirements/1.
        EXPECT_NE(what.find("/requirements/1/kind"), std::string::npos) << what;
        EXPECT_NE(what.find("Nope"), std::string::npos) << what;
    }
}

// Entries here carry no "kind", because the list has a single element type. Amounts are fractional
// numbers, so an authored 3 is written back as 3.0. The output is compared as text, which also
// fixes the order of "item" before "amount".
TEST_F(RequirementsListTest, ItemListsReadPlainEntriesAndRefuseAMissingOne) {
    const auto list = Read<ItemRequirementList>(nlohmann::json::parse(
        R"({"requiredItems": [{"item": 201, "amount": 3}, {"item": 101, "amount": 1.5}]})"));
    ASSERT_EQ(list.requiredItems.size(), 2u);
    EXPECT_EQ(list.requiredItems[0].item.id, kWood);
    EXPECT_EQ(list.requiredItems[1].BaseAmount(), 1.5);
    EXPECT_EQ(FieldWriter::Write(list).dump(),
              R"({"requiredItems":[{"item":201,"amount":3.0},{"item":101,"amount":1.5}]})");

    // Entries of this list are plain values with no empty state, so a null is refused here, while
    // the polymorphic list accepts it.
    EXPECT_THROW(Read<ItemRequirementList>(nlohmann::json::parse(R"({"requiredItems": [null]})")),
                 FieldError);
}

}  // namespace
}  // namespace archipel::items_test
