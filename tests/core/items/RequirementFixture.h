/*
 * Extends the item fixture with what requirements look at: tutorials, researches and a current
 * player. The base constructor has already filled and published the registry, so the
 * configurations added here become visible to the references under test. Tests then shape the
 * player's records through the Put helpers or PlayerInventory before asking a requirement whether
 * it is met.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/items/RequirementKinds.h"
#include "core/items/WindowRequirement.h"
#include "core/save/Player.h"
#include "engine/Log.h"
#include "game/researches/ResearchConfig.h"
#include "game/researches/ResearchKinds.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialKinds.h"
#include "tests/core/items/ItemsFixture.h"

namespace archipel::items_test {

constexpr uint64_t kTutorial = 401;
constexpr uint64_t kDisabledTutorial = 402;
// A level of 2 completes it, one level for each threshold.
constexpr uint64_t kResearch = 501;          // two thresholds
constexpr uint64_t kResearchNoLevels = 502;  // no thresholds: done from the start

// The item registry with a tutorial and two researches, the requirement kinds registered, and a
// current player whose records the requirements read.
class RequirementFixture : public ItemsFixture {
protected:
    RequirementFixture() {
        RegisterRequirementKinds();
        RegisterTutorialKinds();
        RegisterResearchKinds();
        Add(MakeTutorial(kTutorial, "tutorial", true));
        Add(MakeTutorial(kDisabledTutorial, "tutorial_off", false));
        Add(MakeResearch(kResearch, "research", {10, 20}));
        Add(MakeResearch(kResearchNoLevels, "research_none", {}));
        App::Player = std::make_unique<Player>();
        App::Player->inventory.Initialize();
        // Cleared last, so that LogCount does not see lines logged during setup.
        engine::EngineLog::Clear();
    }
    ~RequirementFixture() override {
        // This runs before the base destructor, so the player is gone before the item database,
        // the timers and the registry are.
        App::Player.reset();
        WindowRequirement::isWindowOpened = nullptr;
    }

    // Not the same object as the inherited inventory member, which belongs to no player.
    Inventory& PlayerInventory() { return App::Player->inventory; }

    TutorialData& PutTutorialRecord(uint64_t id, int32_t index, bool completed) {
        // Creates the record on first use, otherwise overwrites the existing one. The map key,
        // templateID and SetID all carry the same id.
        TutorialData& data = App::Player->tutorial.datas[id];
        data.templateID = id;
        data.SetID(id);
        data.index = index;
        data.isCompleted = completed;
        return data;
    }
    Research& PutResearchRecord(uint64_t id, int32_t level) {
        Research& data = App::Player->researches.datas[id];
        data.templateID = id;
        data.SetID(id);
        data.level = level;
        return data;
    }

    static size_t LogCount(const std::string& text) {
        size_t count = 0;
        // Counts exact matches only, and only among the lines the log still keeps.
        for (const auto& line : engine::EngineLog::Last(engine::EngineLog::kKeptLines))
            if (line.text == text) ++count;
        return count;
    }

private:
    static std::unique_ptr<TutorialConfig> MakeTutorial(uint64_t id, const std::string& name, bool enabled) {
        auto config = std::make_unique<TutorialConfig>();
        config->id = id;
        config->name = name;
        config->isEnabled = enabled;
        return config;
    }
    static std::unique_ptr<ResearchConfig> MakeResearch(uint64_t id, const std::string& name,
                                                        std::vector<int32_t> thresholds) {
        auto config = std::make_unique<ResearchConfig>();
        config->id = id;
        config->name = name;
        config->expThresholds = std::move(thresholds);
        return config;
    }
    // A separate void function, because ASSERT macros return from the enclosing function and
    // cannot be used in a constructor.
    void Add(std::unique_ptr<ScriptableConfig> config) {
        const auto error = registry.Add(std::move(config));
        ASSERT_FALSE(error.has_value()) << *error;
    }
};

}  // namespace archipel::items_test
