#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/app/App.h"
#include "core/save/Player.h"
#include "game/generators/GeneratorConfig.h"
#include "game/researches/UnlockBuildingResearchConfig.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace {

// The shipped research tree: every building kind waits for one unlock research, the tree is deep
// enough to pace, and its prerequisites form no circle.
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

    // Tier = 1 + the deepest prerequisite's tier; a circle would never end.
    std::map<uint64_t, int> tiers;
    std::function<int(const ResearchConfig&, int)> tier = [&](const ResearchConfig& config, int depth) {
        if (depth > 32) {
            ADD_FAILURE() << "circular prerequisites at " << config.name;
            return 0;
        }
        int t = 1;
        for (const auto& ref : config.requiredResearches) {
            const auto* other = ref.Get();
            if (other) t = std::max(t, 1 + tier(*other, depth + 1));
        }
        return t;
    };
    int deepest = 0;
    for (auto& [id, config] : researches.configs) deepest = std::max(deepest, tier(*config, 0));
    EXPECT_GE(deepest, 3);
}

}  // namespace
}  // namespace archipel
