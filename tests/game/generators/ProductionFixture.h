#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/ui/WindowID.h"
#include "engine/Engine.h"
#include "engine/Gestures.h"
#include "game/camera/CameraView.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorComponent.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/WorkerController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotComponent.h"
#include "tests/support/ResearchSetup.h"
#include "tests/support/TestHost.h"

namespace archipel::testing {

// The shipped game on its home island, past the intro, with the figures of one producer and one
// converter kind set by the test (so the cases do not follow the authored balance).
class ProductionFixture : public ::testing::Test {
protected:
    TestGame game;
    Player& player = *App::Player;
    GeneratorConfig* producer = nullptr;
    GeneratorConfig* converter = nullptr;

    void SetUp() override {
        game.Frames(60 * 5);
        for (auto* config : MasterConfig::Current()->GetAll<GeneratorConfig>()) {
            if (config->isBarrack) continue;
            if (config->IsConverter() && !converter) converter = config;
            if (!config->IsConverter() && !producer) producer = config;
        }
        ASSERT_NE(producer, nullptr);
        ASSERT_NE(converter, nullptr);
        for (auto* config : {producer, converter}) {
            Figure(config->ProductionPerCycle, 1);
            Figure(config->ProductionTime, 5);
            Figure(config->Capacity, 10);
            Figure(config->WorkerCount, 0);
            Figure(config->WorkerSpeed, 5);
            Figure(config->WorkerSentRate, 1);
            config->buyPrices.clear();
        }
        player.inventory.AddItem(100001, 100000);
    }

    static void Figure(UpgradableStat& stat, double value) {
        stat.startingValue = value;
        stat.operationType = OperationType::Add;
        stat.maxLevel = 0;
        stat.requiredPlayerLevel = 0;
    }

    // Places a building of `config` on a bought plot, with nothing ready and the cycle at 0.
    GeneratorSlot& Build(GeneratorConfig& config, int32_t slotIndex = 1) {
        if (!player.levels.IsSlotBought(slotIndex)) player.levels.BuyLevelSlot(slotIndex, false);
        testing::CompleteUnlockResearch(config.id);
        EXPECT_TRUE(player.generators.Buy(config.id, slotIndex, false));
        auto* plot = LevelManager::GetSlotCompoenent(slotIndex);
        EXPECT_NE(plot, nullptr);
        auto* slot = plot ? plot->GetGeneratorSlot() : nullptr;
        EXPECT_NE(slot, nullptr);
        slot->GetGenerator()->producedAmount = 0;
        slot->Component()->timer = 0;
        return *slot;
    }

    std::vector<WorkerController*> Workers() { return game.Engine().FindObjectsOfType<WorkerController>(); }

    // A tap (or a press held for `seconds`) at a world point, through the gestures and the camera.
    void TapAt(const engine::Vec3& world, double seconds = 0.0) {
        auto* camera = CameraView::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Vec3 screen = camera->WorldToScreen(world);
        game.Engine().Gestures().Down(0, screen, false);
        if (seconds > 0) game.Engine().Advance(seconds);
        game.Engine().Gestures().Up(0, screen);
        game.Frames(1);
    }
};

}  // namespace archipel::testing
