/*
 * Pins down the window ids as stable data: their numbers, their names, and the ways text and
 * authored JSON turn into them. Lookup by text is lenient about case and reports a miss as an
 * absent value, while the authored readers want an exact name or number and throw a ContentError.
 * Adding, removing or reordering ids makes the count or the number checks here fail.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/WindowID.h"
#include "engine/Engine.h"

namespace archipel {
namespace window_i_d_test {

TEST(WindowID, EveryIdHasAUniqueNameThatReadsBack) {
    // The count includes None at 0, so the last valid number is 75.
    ASSERT_EQ(AllWindowIDs().size(), 76u);
    std::set<std::string> names;
    for (size_t i = 0; i < AllWindowIDs().size(); ++i) {
        const WindowID id = AllWindowIDs()[i];
        // The ids run without gaps from 0, so a position in the list is also the id's number.
        EXPECT_EQ(static_cast<size_t>(id), i);
        const auto name = std::string(WindowIDName(id));
        ASSERT_FALSE(name.empty());
        // insert reports false in second when the name is already in the set, which catches
        // duplicates.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(WindowIDFromName(name), id) << name;
    }
}

TEST(WindowID, NumbersAreTheStableOnes) {
    struct Case {
        int32_t number;
        const char* name;
    };
    // Spot checks across the range: scenes and configurations store these numbers.
    const Case cases[] = {{0, "None"},
                          {1, "StorageWidget"},
                          {2, "ShopPanel"},
                          {10, "RewardPopup"},
                          {26, "PlayerAvatarWidget"},
                          {50, "BuildingSelectionPopup"},
                          {57, "menu_btn_WorldMap"},
                          {64, "ConfirmPopup"},
                          {68, "LanguagePopup"},
                          {74, "MainContainer"},
                          {75, "UIMissingUnits"}};
    for (const auto& c : cases) {
        EXPECT_EQ(WindowIDName(static_cast<WindowID>(c.number)), c.name);
        EXPECT_EQ(WindowIDFromName(c.name), static_cast<WindowID>(c.number));
    }
}

TEST(WindowID, NamesAreFoundIgnoringCaseAndNumbersAsText) {
    EXPECT_EQ(WindowIDFromName("shoppanel"), WindowID::ShopPanel);
    EXPECT_EQ(WindowIDFromName("MENU_BTN_WORLDMAP"), WindowID::menu_btn_WorldMap);
    EXPECT_EQ(WindowIDFromName("10"), WindowID::RewardPopup);
    EXPECT_EQ(WindowIDFromName("0"), WindowID::None);
    // The whole text must match: 76 is one past the last id, "2x" has a trailing letter, and
    // spaces are not trimmed. A miss has no value at all, unlike "0", which yields None.
    for (const char* bad : {"", "Shop", "76", "-1", "2x", " 2", "ShopPanel "})
        EXPECT_FALSE(WindowIDFromName(bad).has_value()) << '"' << bad << '"';
}

TEST(WindowID, UnknownNumbersHaveNoNameButATextForMessages) {
    // A number outside the range can still be cast to the enum, so both functions must cope with
    // it: WindowIDText falls back to the digits.
    EXPECT_EQ(WindowIDName(static_cast<WindowID>(76)), "");
    EXPECT_EQ(WindowIDText(static_cast<WindowID>(99)), "99");
    EXPECT_EQ(WindowIDText(WindowID::Quests), "Quests");
}

TEST(WindowID, AuthoredIdsAreNumbersOrExactNames) {
    using nlohmann::json;
    EXPECT_EQ(ReadWindowID(json(14)), WindowID::StackPopup);
    EXPECT_EQ(ReadWindowID(json("StackPopup")), WindowID::StackPopup);
    EXPECT_EQ(ReadWindowIDs(json::array({2, "Quests"})),
              (std::vector<WindowID>{WindowID::ShopPanel, WindowID::Quests}));
    EXPECT_THROW(ReadWindowID(json(76)), engine::ContentError);
    // Case counts here, although WindowIDFromName accepts the same lower-case text.
    EXPECT_THROW(ReadWindowID(json("stackpopup")), engine::ContentError);
    EXPECT_THROW(ReadWindowID(json(1.5)), engine::ContentError);
    // A single id is not taken as a list of one.
    EXPECT_THROW(ReadWindowIDs(json(2)), engine::ContentError);
    try {
        // Entries count from 0: the 2 is valid entry 0, so the message must point at entry 1.
        ReadWindowIDs(json::array({2, "Nope"}));
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("entry 1"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace archipel
