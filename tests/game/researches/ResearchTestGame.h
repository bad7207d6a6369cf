#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/save/Player.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UnlockBuildingResearchConfig.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"
#include "tests/game/generators/GeneratorsTestGame.h"

namespace archipel::research_test {

using generators_test::kCoins;
using generators_test::kGems;
using generators_test::kStone;
using generators_test::kWood;
constexpr uint64_t kPoints = 100004;

inline Price Points(double amount) {
    return Price(ConfigRef<ItemConfig>(kPoints), amount);
}

// The shipped game with research configurations of the test's own added to the registry and to the
// research manager, each with a fresh record.
class ResearchTestGame : public generators_test::GeneratorsTestGame {
protected:
    static ResearchManager& Researches() { return App::Player->researches; }

    template <class T>
    static T& AddResearch(uint64_t id, std::vector<int32_t> thresholds, Price price = Points(1)) {
        auto config = std::make_unique<T>();
        config->id = id;
        config->name = "test_research_" + std::to_string(id);
        config->expThresholds = std::move(thresholds);
        config->buyPrice = price;
        T* raw = config.get();
        Add(std::move(config));
        Researches().configs[id] = raw;
        Researches().CreateData(id, true);
        return *raw;
    }

    static Research& Record(uint64_t id) { return Researches().datas.at(id); }

    // Names of the research events raised, in order, while the test runs.
    std::vector<std::string> events;
    Subscription onComplete{Events::OnResearchComplete, [this](uint64_t) { events.push_back("complete"); }};
    Subscription onExp{Events::OnResearchExpAdded, [this](uint64_t) { events.push_back("exp"); }};
    Subscription onLevel{Events::OnResearchLevelUp, [this](uint64_t) { events.push_back("level"); }};
};

}  // namespace archipel::research_test
