#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/configs/BiomesConfig.h"
#include "core/items/Price.h"
#include "core/ui/WindowDisplay.h"
#include "core/ui/WindowManager.h"
#include "game/generators/GeneratorConfig.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/levels/UIBuildingSelectionPopup.h"
#include "tests/game/generators/ProductionFixture.h"
#include "tests/support/ContentIds.h"

namespace archipel::testing {
namespace building_list_test {

using namespace content_ids;

// The building list opened from a bought, empty plot of the home island, as a tap opens it.
class BuildingList : public ProductionFixture {
protected:
    UIBuildingSelectionPopup* popup = nullptr;
    LevelSlotComponent* plot = nullptr;

    void SetUp() override {
        ProductionFixture::SetUp();
        if (HasFatalFailure()) return;
        for (int32_t i = 0; i < 32 && !plot; ++i) {
            auto* candidate = LevelManager::GetSlotCompoenent(i);
            if (candidate && candidate->Biome() == Biome::Grass && !candidate->IsBuild()) plot = candidate;
        }
        ASSERT_NE(plot, nullptr);
        if (!player.levels.IsSlotBought(plot->SlotIndex()))
            player.levels.BuyLevelSlot(plot->SlotIndex(), false);
        plot->OnTap();
        game.Frames(30);
        popup = WindowManager::Instance()->Get<UIBuildingSelectionPopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsOpen());
    }

    const DisplayRow* Card(const WindowDisplay& shown, const GeneratorConfig& config) {
        for (const auto* row : shown.AllRows())
            if (row->key == config.name) return row;
        return nullptr;
    }
};

TEST_F(BuildingList, EachKindShowsItsPictureProductRateAndPriceAndTheUnusableOnesSayWhy) {
    GeneratorConfig* beach = nullptr;
    for (auto* config : MasterConfig::Current()->GetAll<GeneratorConfig>())
        if (config->biome == Biome::Sand && !config->isBarrack) beach = config;
    ASSERT_NE(beach, nullptr) << "the shipped game has a beach building";
    // Researched, so the list offers it and only the biome keeps it off this plot.
    CompleteUnlockResearch(beach->id);
    producer->buyPrices = {Price(ConfigRef<ItemConfig>(kCoins), 500)};
    player.inventory.SetAmount(kCoins, 120);
    popup->Refresh();

    const WindowDisplay shown = popup->Display();
    EXPECT_EQ(shown.layout, WindowLayout::BuildingList);
    const DisplayRow* mine = Card(shown, *producer);
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->picture.empty());
    EXPECT_NE(mine->value.find("every"), std::string::npos) << "what it makes and how fast: " << mine->value;
    ASSERT_EQ(mine->buttons.size(), 1u);
    EXPECT_NE(mine->buttons[0].price.find("500"), std::string::npos) << mine->buttons[0].price;
    // Short of coins: greyed with what is missing, but the button still leads to where coins come from.
    EXPECT_FALSE(mine->enabled);
    EXPECT_NE(mine->whyNot.find("380"), std::string::npos) << mine->whyNot;
    EXPECT_TRUE(mine->buttons[0].enabled);

    // A kind of another biome cannot stand on this plot: greyed, and its button refuses with the reason.
    const DisplayRow* sand = Card(shown, *beach);
    ASSERT_NE(sand, nullptr);
    EXPECT_FALSE(sand->enabled);
    EXPECT_FALSE(sand->buttons[0].enabled);
    EXPECT_EQ(sand->buttons[0].whyNot, sand->whyNot);
    const auto refused = popup->Press(beach->name);
    EXPECT_EQ(refused.status, PressStatus::ButtonDisabled);
    EXPECT_FALSE(plot->IsBuild());
    EXPECT_EQ(popup->Press("buy", {beach->name}).status, PressStatus::Failed) << "nor by its name";
    EXPECT_FALSE(plot->IsBuild());

    // No debug fields reach the player.
    const std::string everything = shown.ToJson().dump();
    for (const char* debug : {"Slot index", "slotIndex", "Affordable", "\"new\"", "Biome"})
        EXPECT_EQ(everything.find(debug), std::string::npos) << debug;
}

TEST_F(BuildingList, AnAffordableKindOfThePlotsBiomeIsBoughtFromItsCard) {
    const WindowDisplay shown = popup->Display();
    const DisplayRow* mine = Card(shown, *producer);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->enabled);
    ASSERT_TRUE(popup->Press(mine->buttons[0].button, mine->buttons[0].args).Ok());
    game.Frames(30);
    EXPECT_TRUE(plot->IsBuild());
    EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
}  // namespace archipel::testing::building_list
