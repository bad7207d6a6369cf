#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemConfig.h"
#include "core/items/StackConfig.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/stack/StackComponents.h"
#include "game/stack/StackData.h"
#include "tests/support/TestHost.h"

namespace archipel::stack_test {

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kGems = 100002;
constexpr uint64_t kWood = 110001;
constexpr uint64_t kStone = 110002;
constexpr uint64_t kFish = 110004;

// The shipped game booted on the home island, with the storage's components known to the scene
// factory. The new player holds 50 coins and nothing in a storage of 20.
class StackTestGame : public ::testing::Test {
protected:
    testing::TestGame game;

    StackTestGame() { RegisterStackComponents(game.Engine().Factory()); }

    static Inventory& Held() { return App::Player->inventory; }
    static StackData& Stack() { return *StackData::Of(App::Player->inventory); }
    static WindowManager& Windows() { return *WindowManager::Instance(); }
    static ItemConfig& Kind(uint64_t id) { return *MasterConfig::Current()->Get<ItemConfig>(id); }
    static StackConfig& Config() { return *MasterConfig::Current()->Get<StackConfig>(); }
    static double Stored() { return StackData::ItemsCount(Held()); }

    // Puts `component` (a window type) on the gameplay window of that name in place of the plain
    // window there, and registers it with the window manager.
    template <class T>
    T& InstallWindow(const std::string& windowName, const std::string& component,
                     const std::string& windowType = "Popup") {
        UIWindow* old = Windows().Find(windowName);
        EXPECT_NE(old, nullptr) << windowName;
        engine::GameObject* parent = old->gameObject().Parent();
        nlohmann::json doc = {
            {"name", old->gameObject().Name()},
            {"active", old->gameObject().ActiveSelf()},
            {"components",
             {{{"type", component}, {"windowType", windowType}, {"id", static_cast<int32_t>(old->id)}}}}};
        game.Engine().Destroy(old->gameObject());
        game.Engine().FlushDestroyed();
        auto& object = game.Engine().Instantiate(doc, parent);
        Windows().RegisterWindows();
        return *object.GetComponent<T>();
    }

    // The storage object of the home island, the components built from `doc` below it.
    engine::GameObject& AddBelowStorage(const nlohmann::json& doc) {
        engine::GameObject* storage = game.Engine().FindObject("HomeIsland/Storage");
        EXPECT_NE(storage, nullptr);
        return game.Engine().Instantiate(doc, storage);
    }
};

}  // namespace archipel::stack_test
