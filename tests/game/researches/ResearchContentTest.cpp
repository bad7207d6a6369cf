#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "game/generators/GeneratorConfig.h"
#include "game/researches/UIReserachTreeSlot.h"
#include "game/researches/UIResearchTreePanel.h"
#include "game/researches/UnlockBuildingResearchConfig.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace research_content_test {

// The shipped research tree: every building kind waits for one unlock research, every unlock
// research has one node in the tree panel's layout, the tree is deep enough to pace, and its
// links form no circle.
TEST(ResearchTree, EveryKindHasOneUnlockAndTheTreeHasThreeTiers) {
    testing::TestGame game;
    ResearchManager& researches = App::Player->researches;
    std::map<uint64_t, int> unlocks;
    for (auto* unlock : researches.GetAllConfigs<UnlockBuildingResearchConfig>())
        ++unlocks[unlock->buildingConfig.id];
    int locked = 0;
    for (auto* kind : MasterConfig::Current()->GetAll<GeneratorConfig>()) {
        EXPECT_EQ(unlocks[kind->id], 1) << kind->name;
        if (!kind->isUnlocked) ++locked;
    }
    EXPECT_GE(locked, 1) << "some kinds wait for research";
    EXPECT_GE(researches.configs.size(), 12u);
    EXPECT_FALSE(researches.GetAllConfigs<UpgradeBuildingResearchConfig>().empty());

    auto* panel = WindowManager::Instance()->Get<UIResearchTreePanel>();
    ASSERT_NE(panel, nullptr);
    std::set<uint64_t> nodes;
    int deepest = 0;
    for (const UIReserachTreeSlot* slot : panel->Slots()) {
        ASSERT_NE(slot->researchTpl.Get(), nullptr) << slot->gameObject().Name() << " names no research";
        EXPECT_TRUE(nodes.insert(slot->ResearchID()).second) << "two nodes of " << slot->researchTpl->name;
        // Every required node the layout names is found.
        size_t named = 0;
        for (const auto& ref : slot->RequiredNodes()) named += ref.Get() ? 1 : 0;
        EXPECT_EQ(named, slot->RequiredNodes().size()) << slot->gameObject().Name();
        // The tier counting stops at a circle; a circle would show as a tier past the node count.
        const int tier = UIResearchTreePanel::Tier(*slot);
        EXPECT_LE(tier, static_cast<int>(panel->Slots().size())) << "circular links at " << slot->gameObject().Name();
        deepest = std::max(deepest, tier);
    }
    for (auto* unlock : researches.GetAllConfigs<UnlockBuildingResearchConfig>())
        EXPECT_TRUE(nodes.count(unlock->id)) << unlock->name << " has no node in the tree";
    EXPECT_GE(deepest, 3);
}

}  // namespace research_content_test
}  // namespace archipel
