/*
 * Checks the unit portraits and the deploy slots of the arena windows as plain objects, with no
 * game running. Their count texts go through the language table, so the fixture puts a small table
 * of its own in the global Lang::tpl before a test and restores the earlier one afterwards. The
 * tests then set, fill, tap or clear the objects and read their public fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"
#include "game/arena/UIArenaMainUI.h"
#include "game/arena/UIUnitAvatar.h"
#include "game/arena/UnitConfig.h"

namespace archipel::arena_windows_test {

// The count texts of the language table, without booting the game.
class UnitAvatar : public ::testing::Test {
protected:
    void SetUp() override {
        english.languageCode = "en";
        english.values = {{"-{0}", "-{0}"}, {"{0}", "{0}"}, {"Dead", "Dead"}};
        previous = Lang::tpl;
        Lang::tpl = &english;
    }
    // The table is a member and dies with the fixture, so the global pointer must not be left on
    // it.
    void TearDown() override { Lang::tpl = previous; }

    LanguageTemplate english;
    const LanguageTemplate* previous = nullptr;
};
using ArenaUnitSlot = UnitAvatar;

TEST_F(UnitAvatar, TheCountReadsAsLostForTheDeadAndIsEmptyForNone) {
    struct Case {
        bool dead;
        int32_t count;
        const char* text;
    };
    // Dead and alive are both tried with a count of 0, since an empty text must win over "-0" and
    // "0".
    for (const Case& c : std::vector<Case>{{true, 2, "-2"}, {false, 3, "3"}, {true, 0, ""}, {false, 0, ""}}) {
        SCOPED_TRACE(c.text);
        UIUnitAvatar avatar;
        avatar.Set(7, c.dead, c.count);
        EXPECT_TRUE(avatar.shown);
        EXPECT_EQ(avatar.objDead, c.dead);
        EXPECT_EQ(avatar.txtUnitsLost, c.text);
        EXPECT_EQ(avatar.Row().value, c.text);
        EXPECT_EQ(avatar.Row().enabled, !c.dead) << "a dead portrait is drawn greyed";
    }
}

TEST_F(UnitAvatar, FillingShowsOneGroupPerPortraitAndHidesTheSpareOnes) {
    std::vector<UIUnitAvatar> avatars(3);
    avatars[2].Set(9, false, 5);  // left over from an earlier fill
    // The last argument marks the groups as dead, which turns a count of 2 into "-2".
    UIUnitAvatar::Fill(avatars, {{1, 2}, {2, 1}}, true);
    EXPECT_EQ(avatars[0].txtUnitsLost, "-2");
    EXPECT_EQ(avatars[1].txtUnitsLost, "-1");
    EXPECT_FALSE(avatars[2].shown);
    EXPECT_TRUE(avatars[2].txtUnitsLost.empty());

    std::vector<UIUnitAvatar> one(1);
    UIUnitAvatar::Fill(one, {{1, 2}, {2, 1}}, false);
    EXPECT_EQ(one[0].unitConfigID, 1u) << "kinds beyond the portraits are not shown";
}

TEST_F(ArenaUnitSlot, ATapSelectsOnlyAKindWithUnitsLeftAndAClearedSlotDoesNothing) {
    UnitConfig kind;
    kind.avatar = "avatar_spearman";
    int taps = 0;
    UIArenaUnitSlot slot;
    slot.Set(kind, 2, true, [&] { ++taps; });
    EXPECT_EQ(slot.txtCount, "2");
    EXPECT_TRUE(slot.objSelection);
    EXPECT_EQ(slot.imgIcon, "avatar_spearman");
    EXPECT_TRUE(slot.OnTap());
    EXPECT_EQ(taps, 1);

    // The same callback is passed again, so a tap that slipped through would raise the count
    // checked at the end.
    slot.Set(kind, 0, false, [&] { ++taps; });
    EXPECT_FALSE(slot.OnTap()) << "nothing left of the kind";
    slot.Clear();
    EXPECT_FALSE(slot.shown);
    EXPECT_TRUE(slot.txtCount.empty());
    EXPECT_EQ(slot.config, nullptr);
    EXPECT_FALSE(slot.OnTap());
    EXPECT_EQ(taps, 1);
}

}  // namespace archipel::arena_windows_test
