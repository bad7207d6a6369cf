/*
 * Loads the game's real content files and checks the buildings they define, so that a mistake in
 * the data fails here and not in play. The fixture registers the known kinds, loads four documents
 * into one registry, validates it and makes it current; the tests then walk through the
 * definitions. They cover the shared settings, the supply of converters by producers, and for
 * every kind its prices, names, translations and figures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/app/ContentKinds.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemConfig.h"
#include "core/language/LanguageTemplate.h"
#include "engine/DataFolder.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorKinds.h"
#include "game/generators/GeneratorsMainConfig.h"

namespace archipel {
namespace generators_content_test {

// The shipped buildings with the items and texts they name.
class ShippedBuildings : public ::testing::Test {
protected:
    MasterConfig registry;

    ShippedBuildings() {
        // The order matters: kinds are registered before documents are parsed into them, and
        // validation waits until all four files are in, since buildings refer to items and texts
        // from the other files. The registry becomes current last, for the references the tests
        // resolve with Get.
        ConfigKinds kinds;
        RegisterContentKinds(kinds);
        RegisterGeneratorKinds(kinds);
        for (const char* file : {"items.json", "language.json", "arena.json", "generators.json"}) {
            auto text = engine::ReadFile(engine::DefaultContentFolder() / file);
            EXPECT_TRUE(text.has_value()) << file;
            // An unreadable file is parsed as an empty object, so the test reports it by name
            // instead of stopping on a missing value.
            auto error = registry.LoadDocument(nlohmann::json::parse(text.value_or("{}")), file, kinds);
            EXPECT_FALSE(error.has_value()) << *error;
        }
        auto error = registry.Validate();
        EXPECT_FALSE(error.has_value()) << *error;
        MasterConfig::SetCurrent(&registry);
    }
    // The destructor body runs before the members are destroyed, so the current pointer is cleared
    // while the registry still exists.
    ~ShippedBuildings() override { MasterConfig::SetCurrent(nullptr); }

    std::vector<GeneratorConfig*> Kinds() const { return registry.GetAll<GeneratorConfig>(); }
};

TEST_F(ShippedBuildings, TheSharedSettingsMotivateForGemsAndNameTheWorker) {
    const auto* main = registry.Get<GeneratorsMainConfig>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->workerPrefab, "Worker");
    EXPECT_EQ(main->motivationPrice.currency.id, 100002u);
    EXPECT_GT(main->motivationPrice.amount, 0);
    EXPECT_GT(main->motivationDurationSeconds, 0);
}

TEST_F(ShippedBuildings, ThereAreProducersAndAConverterChainOnTheirGoods) {
    int producers = 0;
    std::vector<uint64_t> produced;
    for (const auto* kind : Kinds())
        if (!kind->IsConverter() && !kind->isBarrack) {
            ++producers;
            produced.push_back(kind->producedItem.id);
        }
    EXPECT_GE(producers, 4);
    int chains = 0;
    for (const auto* kind : Kinds()) {
        if (!kind->IsConverter()) continue;
        // A converter counts when every one of its inputs is made by a plain producer. One input
        // that comes only from another converter, or from nowhere, turns the flag false for good.
        bool fed = true;
        for (const auto& input : kind->requiredItems.items)
            fed &= std::find(produced.begin(), produced.end(), input.itemID) != produced.end();
        chains += fed;
    }
    EXPECT_GE(chains, 1) << "a converter whose inputs a producer makes";
}

TEST_F(ShippedBuildings, EveryKindIsCompleteAndItsFiguresStayInRange) {
    const auto* en = registry.Get<LanguageTemplate>(960001);
    const auto* fr = registry.Get<LanguageTemplate>(960002);
    ASSERT_TRUE(en && fr);
    for (const auto* kind : Kinds()) {
        SCOPED_TRACE(kind->name);
        EXPECT_EQ(kind->buyPrices.size(), 3u);
        for (const auto& price : kind->buyPrices) {
            EXPECT_TRUE(price.currency) << "priced in a known currency";
            EXPECT_EQ(price.amount, std::round(price.amount));
        }
        EXPECT_GT(kind->experiencePoints, 0);
        EXPECT_FALSE(kind->iconsPerLevel.empty());
        // The prefab name must be the title without its spaces, so a title such as "Stone Hut"
        // needs the prefab "StoneHut". Renaming a title in the data means renaming the prefab too.
        std::string prefab = kind->title;
        std::erase(prefab, ' ');
        EXPECT_EQ(kind->prefab, prefab);
        // A barrack trains units instead of making goods.
        if (kind->isBarrack)
            ASSERT_NE(kind->producedUnit.Get(), nullptr);
        else
            ASSERT_NE(kind->producedItem.Get(), nullptr);
        for (const auto& input : kind->requiredItems.items) {
            EXPECT_NE(registry.Get<ItemConfig>(input.itemID), nullptr) << input.itemID;
            EXPECT_GT(input.amount, 0);
        }
        for (const std::string& text : {kind->title, kind->description}) {
            EXPECT_NE(en->Find(text), nullptr) << text;
            EXPECT_NE(fr->Find(text), nullptr) << text;
        }

        const UpgradableStat& perCycle = kind->ProductionPerCycle;
        EXPECT_EQ(perCycle.startingValue, std::round(perCycle.startingValue));
        EXPECT_TRUE(perCycle.roundValue) << "whole units per cycle";
        for (const UpgradableStat* stat : {&kind->ProductionPerCycle, &kind->ProductionTime, &kind->Capacity,
                                           &kind->WorkerCount, &kind->WorkerSpeed, &kind->WorkerSentRate}) {
            SCOPED_TRACE(stat->title);
            EXPECT_NE(en->Find(stat->title), nullptr);
            EXPECT_NE(fr->Find(stat->title), nullptr);
            EXPECT_TRUE(stat->upgradePrice.currency);
            EXPECT_GT(stat->upgradePrice.amount, 0);
            EXPECT_GT(stat->startingValue, 0);
            if (stat->operationType != OperationType::Substract) continue;
            // A falling figure (a cycle or dispatch time) ends above zero.
            ASSERT_GT(stat->maxLevel, 0);
            // A fresh state linked to the definition is upgraded, so the shared definition stays
            // untouched. For example, a time of 8 that falls by 1 a level and stops at level 7
            // would end at 1, above the limit of 0.5.
            UpgradableStat state;
            state.SetConfig(stat);
            while (state.Upgrade(false, false)) {
            }
            EXPECT_EQ(static_cast<float>(state.level), stat->maxLevel);
            EXPECT_GT(state.Value(), 0.5);
        }
    }
}

}  // namespace
}  // namespace archipel
