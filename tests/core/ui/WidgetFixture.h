/*
 * Sets up the game data that popups and lists need on top of the bare interface scene: configs for
 * a few items, the item database, timers, a player, an English text table and the dispatcher. The
 * constructor fills the registry first, then makes it current and creates the App services, and
 * the destructor takes these down again before the registry goes. Helpers reach the inventory,
 * build prices, search the log and create loose objects.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/ThreadDispatcher.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/Price.h"
#include "core/language/Lang.h"
#include "core/language/LanguageTemplate.h"
#include "core/save/Player.h"
#include "core/timers/TimersManager.h"
#include "engine/Log.h"
#include "tests/core/ui/UITestScene.h"

namespace archipel::uitest {

// Item kinds of the widget tests; coins and gems are the currencies.
constexpr uint64_t kCoins = 101;
// The values matter: AddItem() makes ids below 200 currencies and the others materials, so 102 is
// a currency and 201 a material.
constexpr uint64_t kGems = 102;
constexpr uint64_t kWood = 201;
constexpr uint64_t kStone = 202;
constexpr uint64_t kUnlisted = 203;  // no sprite of its own
// Not added to the registry, for tests of an item without a config.
constexpr uint64_t kUnknown = 999;

// The interface scene of UISceneTest with a small registry (items, their sprite indices), the
// item database, a player, the main-thread queue and an English text table.
class WidgetTest : public UISceneTest {
protected:
    WidgetTest() {
        AddItem(kCoins, "coins", "Coins", ItemConfig::Quality::Common);
        AddItem(kGems, "gems", "Gems", ItemConfig::Quality::Epic);
        AddItem(kWood, "wood", "Wood", ItemConfig::Quality::Rare);
        AddItem(kStone, "stone", "Stone", ItemConfig::Quality::Common);
        AddItem(kUnlisted, "shells", "Shells", ItemConfig::Quality::Common);
        auto icons = std::make_unique<ItemIconsConfig>();
        icons->id = 900;
        icons->name = "icons";
        icons->SoftCurrency = ConfigRef<ItemConfig>(kCoins);
        icons->HardCurrency = ConfigRef<ItemConfig>(kGems);
        icons->itemIconIndexes = {{ConfigRef<ItemConfig>(kCoins), 3},
                                  {ConfigRef<ItemConfig>(kGems), 4},
                                  {ConfigRef<ItemConfig>(kWood), 7},
                                  {ConfigRef<ItemConfig>(kStone), 8}};
        Add(std::move(icons));
        // The items and icons are in the registry before it becomes current and the database is
        // built from it.
        MasterConfig::SetCurrent(&registry);
        App::Items = std::make_unique<ItemDatabase>(registry);
        App::Timers = std::make_unique<TimersManager>();
        App::Player = std::make_unique<Player>();

        english.id = 950;
        english.name = "english";
        english.languageCode = "en";
        // These keys equal their texts, so a test can compare with the key itself. The two entries
        // added last differ from their keys and so show whether a text was really looked up.
        for (const char* key : {"Yes", "No", "Confirmation", "Go", "Settings"}) english.AddOrUpdate(key, key);
        for (const char* key : {"Not enough coins!", "Sell goods", "Not enough gems!", "Get gems"})
            english.AddOrUpdate(key, key);
        english.AddOrUpdate("not_enough_wood", "Not enough wood!");
        english.AddOrUpdate("btn_build_sawmill", "Build a sawmill");
        Lang::Initialize({&english}, &english);

        // Work queued for the main thread, such as a list's delayed completion, runs once the
        // engine steps with this component in place.
        engine.CreateObject("Dispatcher").AddComponent<ThreadDispatcher>();
        // Drops what the setup logged, so Logged() answers for the test alone.
        engine::EngineLog::Clear();
    }
    // Takes the services down in reverse order of creation. The current registry is cleared last,
    // while the member it points to still exists.
    ~WidgetTest() override {
        App::Player.reset();
        App::Timers.reset();
        App::Items.reset();
        MasterConfig::SetCurrent(nullptr);
    }

    // A gtest ASSERT needs a function that returns void, so the constructor, which could not hold
    // one itself, adds its configs through here. A failure ends this call but not the constructor.
    void Add(std::unique_ptr<ScriptableConfig> config) {
        auto error = registry.Add(std::move(config));
        ASSERT_FALSE(error.has_value()) << *error;
    }
    const ItemConfig* Item(uint64_t id) { return registry.Get<ItemConfig>(id); }
    Inventory& Held() { return App::Player->inventory; }
    static Price PriceOf(uint64_t currency, double amount) {
        return {ConfigRef<ItemConfig>(currency), amount};
    }

    // Finds the part anywhere within a line of exactly this level. The search covers the lines the
    // log still keeps, so older ones no longer count.
    static bool Logged(engine::LogLevel level, const std::string& part) {
        for (const auto& line : engine::EngineLog::Last(engine::EngineLog::kKeptLines))
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        return false;
    }

    // A plain object in the interface scene, for widgets that are no windows.
    engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr) {
        // Without a parent the object goes into the UI scene, which is created here if the test
        // has not called Build(); the list tests rely on that.
        if (!parent) {
            auto* scene = engine.GetScene("UI");
            if (!scene) scene = &engine.CreateScene("UI");
            return engine.CreateObject(name, nullptr, scene);
        }
        return engine.CreateObject(name, parent);
    }

    MasterConfig registry;
    LanguageTemplate english;

private:
    // The icon name is derived from the item name: coins gets icon_coins, which the popup test
    // expects as the picture.
    void AddItem(uint64_t id, const std::string& name, const std::string& title,
                 ItemConfig::Quality quality) {
        auto item = std::make_unique<ItemConfig>();
        item->id = id;
        item->name = name;
        item->title = title;
        item->icon = "icon_" + name;
        item->quality = quality;
        item->type = id < 200 ? ItemConfig::Type::Currency : ItemConfig::Type::Material;
        Add(std::move(item));
    }
};

}  // namespace archipel::uitest
