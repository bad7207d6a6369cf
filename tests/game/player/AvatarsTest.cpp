/*
 * Checks which avatars a player owns, how one is bought and chosen, and how the choice reaches the
 * views, the popup and the save. Ownership and the selected id live in the player's AvatarManager;
 * buying takes the price from the inventory, choosing requires ownership and raises an event, and
 * the views read pictures back from the manager. Two tests leave the running game's normal path:
 * one edits a save file between two games, the other loads avatar configurations into a registry
 * of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/configs/ConfigManager.h"
#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "game/player/AvatarManager.h"
#include "game/player/UIAvatar.h"
#include "game/player/UIAvatarsPopup.h"
#include "game/player/UIPlayerInfo.h"
#include "tests/support/ContentIds.h"
#include "tests/support/TestHost.h"

namespace archipel::avatars_test {

using testing::TempFolder;
using testing::TestGame;

constexpr uint64_t kSailor = 730001;    // default
constexpr uint64_t kIslander = 730002;  // no price
constexpr uint64_t kFisher = 730003;    // 500 coins
constexpr uint64_t kCaptain = 730005;   // 20 gems

// Asks App::Player on each call instead of keeping a reference, because every TestGame brings its
// own player and one test below runs two games in turn.
AvatarManager& Avatars() {
    return App::Player->avatars;
}

TEST(Avatars, ANewPlayerShowsTheDefaultAndOwnsTheFreeOnes) {
    TestGame game;
    EXPECT_EQ(Avatars().selectedAvatarID, kSailor);
    EXPECT_TRUE(Avatars().IsBought(kSailor));
    EXPECT_TRUE(Avatars().IsBought(kIslander));
    EXPECT_FALSE(Avatars().IsBought(kFisher));
    EXPECT_EQ(Avatars().GetAvatar(424242), Avatars().GetDeafultAvatar()) << "an unknown id shows the first";
}

TEST(Avatars, BuyingPaysOnceAndTooLittleChangesNothing) {
    TestGame game;
    auto& inventory = App::Player->inventory;
    // Empties the purse first, so that the amounts are exact whatever a new player starts with:
    // 499 is one short of the price, and 499 + 1 leaves 0 after the purchase.
    inventory.Spend(content_ids::kCoins, inventory.GetAmount(content_ids::kCoins));
    inventory.AddItem(content_ids::kCoins, 499);
    EXPECT_FALSE(Avatars().Buy(kFisher));
    EXPECT_FALSE(Avatars().IsBought(kFisher));
    EXPECT_EQ(inventory.GetAmount(content_ids::kCoins), 499);
    inventory.AddItem(content_ids::kCoins, 1);
    EXPECT_TRUE(Avatars().Buy(kFisher));
    EXPECT_TRUE(Avatars().IsBought(kFisher));
    EXPECT_EQ(inventory.GetAmount(content_ids::kCoins), 0);
    EXPECT_FALSE(Avatars().Buy(kFisher)) << "owned already";
    EXPECT_FALSE(Avatars().Buy(999)) << "unknown";
}

TEST(Avatars, SelectRefusesUnknownAndUnownedAvatarsAndTheHudFollowsAChoice) {
    TestGame game;
    int changed = 0;
    // Refused choices must not raise the event, so the counter stays at 0 until the first accepted
    // one.
    Subscription s(Events::OnAvatarChanged, [&] { ++changed; });
    EXPECT_FALSE(Avatars().Select(999));
    EXPECT_FALSE(Avatars().Select(kCaptain)) << "not owned";
    EXPECT_EQ(Avatars().selectedAvatarID, kSailor);
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(Avatars().Select(kIslander));
    EXPECT_EQ(changed, 1);
    auto* info = game.Engine().FindObjectOfType<UIPlayerInfo>(true);
    ASSERT_NE(info, nullptr);
    // The panel is filled again by hand before its fields are read, so the check does not depend
    // on when it would refresh itself.
    info->Set(false);
    EXPECT_EQ(info->avatarID, kIslander);
    EXPECT_EQ(info->avatar.img, Avatars().GetAvatar(kIslander)->sprite) << "the panel shows the new picture";
}

// The avatar view shows an avatar's picture (the first avatar's for an unknown id), its check mark
// on Select and off on UnSelect, and passes taps on only while interactable; in the avatars
// popup a tap chooses an owned avatar and buys one for sale.
TEST(AvatarView, ShowsThePictureTheCheckMarkAndPassesTapsOn) {
    TestGame game;
    UIAvatar view;
    int taps = 0;
    // The callback receives the tapped view itself, which lets one handler serve several avatars
    // by asking for the ID.
    view.Set(kFisher, [&](UIAvatar& tapped) {
        ++taps;
        EXPECT_EQ(tapped.ID(), kFisher);
    });
    EXPECT_EQ(view.img, Avatars().GetAvatar(kFisher)->sprite);
    EXPECT_FALSE(view.checkmark);
    view.Select();
    EXPECT_TRUE(view.checkmark);
    view.UnSelect();
    EXPECT_FALSE(view.checkmark);
    view.Tap();
    // The first tap is passed on and the one after this line is swallowed, so the counter ends at
    // 1 and not 2.
    view.Interactable = false;
    view.Tap();
    EXPECT_EQ(taps, 1);
    view.Set(999, nullptr);
    EXPECT_EQ(view.img, Avatars().GetDeafultAvatar()->sprite) << "an unknown id shows the first avatar";
    view.Tap();  // no callback: nothing happens
    // This overload takes a picture by name instead of an avatar id. The view then belongs to no
    // avatar, and its ID has to fall back to 0 rather than keep the earlier 999.
    view.Set("avatar_custom", nullptr);
    EXPECT_EQ(view.img, "avatar_custom");
    EXPECT_EQ(view.ID(), 0u);

    EXPECT_TRUE(UIAvatarsPopup::Choice(kSailor).checkmark) << "the chosen one";
    UIAvatar islander = UIAvatarsPopup::Choice(kIslander);
    EXPECT_FALSE(islander.checkmark);
    islander.Tap();
    EXPECT_EQ(Avatars().selectedAvatarID, kIslander) << "an owned avatar is chosen";
    // Covers the price of 500 in full, whatever the player held before.
    App::Player->inventory.AddItem(content_ids::kCoins, 500);
    UIAvatar fisher = UIAvatarsPopup::Choice(kFisher);
    fisher.Tap();
    EXPECT_TRUE(Avatars().datas.at(kFisher).isBought) << "one for sale is bought";
    // Buying does not choose: the islander stays selected until the new avatar is tapped again as
    // an owned one.
    EXPECT_EQ(Avatars().selectedAvatarID, kIslander);
}

// The folder is declared outside the inner scope so that it outlives both games. The first game
// ends at the closing brace, before its save file is edited.
TEST(Avatars, ASavedChoiceTheContentLostFallsBackToTheDefault) {
    TempFolder folder;
    {
        TestGame game(folder.Path());
        ASSERT_TRUE(Avatars().Select(kIslander));
        ASSERT_TRUE(App::SaveManager->Save());
    }
    std::ifstream in(folder.Path() / "sv2.data");
    auto save = nlohmann::json::parse(in);
    // Closed before the same file is opened for writing, which some platforms refuse while a
    // reader holds it.
    in.close();
    save["avatars"]["selectedAvatarID"] = 987654;
    // The stream is a temporary and is flushed and closed at the end of this statement, so the
    // next game reads a complete file.
    std::ofstream(folder.Path() / "sv2.data") << save.dump(2);
    TestGame game(folder.Path());
    EXPECT_EQ(Avatars().selectedAvatarID, kSailor);
}

TEST(AvatarContent, AvatarsWithoutADefaultAreRefusedByTheLoader) {
    nlohmann::json doc = {{"configs",
                           {{{"kind", "AvatarConfig"}, {"id", 1}, {"name", "a"}, {"sprite", "a"}},
                            {{"kind", "AvatarConfig"}, {"id", 2}, {"name", "b"}, {"sprite", "b"}}}}};
    MasterConfig registry;
    // Loading succeeds even without a default avatar. The rule concerns all avatars together, so
    // it is RunChecks, run after the loading, that reports it.
    ASSERT_FALSE(registry.LoadDocument(doc, "progression.json", ConfigManager::Kinds()).has_value());
    auto error = ConfigManager::Kinds().RunChecks(registry);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("default"), std::string::npos) << *error;

    // A fresh registry takes the corrected document, because the first one already holds both ids.
    doc["configs"][1]["isDefault"] = true;
    MasterConfig fixed;
    ASSERT_FALSE(fixed.LoadDocument(doc, "progression.json", ConfigManager::Kinds()).has_value());
    EXPECT_FALSE(ConfigManager::Kinds().RunChecks(fixed).has_value());
}

TEST(AvatarWindow, OwnedAvatarsAreChosenAndTheOthersBoughtWithTheirReason) {
    TestGame game;
    auto& inventory = App::Player->inventory;
    // With no gems left the captain's price of 20 cannot be met, which is what disables the button
    // and gives it a reason.
    inventory.Spend(content_ids::kGems, inventory.GetAmount(content_ids::kGems));
    UIAvatarsPopup window;
    const auto display = window.Display();
    ASSERT_EQ(display.sections.size(), 1u);
    EXPECT_EQ(display.sections[0].rows.size(), 6u);
    // The first row is the default avatar, which a new player has selected.
    EXPECT_TRUE(display.sections[0].rows[0].selected);
    EXPECT_NE(display.FindButton("Select", "avatar_islander"), nullptr);
    const auto* buy = display.FindButton("Buy", "avatar_captain");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->enabled);
    EXPECT_NE(buy->whyNot.find("20"), std::string::npos) << buy->whyNot;
    EXPECT_NE(buy->price.find("20"), std::string::npos) << buy->price;
}

}  // namespace archipel::avatars_test
