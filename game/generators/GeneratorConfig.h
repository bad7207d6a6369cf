#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/configs/BiomesConfig.h"
#include "core/configs/ConfigRef.h"
#include "core/configs/ScriptableConfig.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemAmountList.h"
#include "core/items/ItemConfig.h"
#include "core/items/Price.h"
#include "game/arena/UnitConfig.h"
#include "game/generators/BarrackSlotConfig.h"
#include "game/generators/UpgradableStat.h"

namespace archipel {

// The authored definition of a building kind; its id is the template id of Generator records. A
// kind is a producer, a converter (it has required inputs) or a barrack (it trains units).
class GeneratorConfig : public ConfigOf<GeneratorConfig> {
public:
    std::string title = "item";
    std::string description = "item description";
    // Player experience granted when a building of this kind is bought.
    double experiencePoints = 0.0;
    int32_t population = 0;
    // The terrain the building belongs on.
    Biome biome = Biome::Grass;
    std::vector<std::string> iconsPerLevel;
    // Name of the template placed in the building slot.
    std::string prefab;
    ConfigRef<ItemConfig> producedItem;
    // Inputs consumed per cycle; any entry makes the kind a converter.
    ItemAmountList requiredItems;
    // The price of the 1st, 2nd, 3rd ... building of this kind; the last entry repeats.
    std::vector<Price> buyPrices;
    UpgradableStat ProductionPerCycle;
    // Seconds per cycle.
    UpgradableStat ProductionTime;
    UpgradableStat Capacity;
    UpgradableStat WorkerCount;
    UpgradableStat WorkerSpeed;
    // Seconds between two dispatch attempts.
    UpgradableStat WorkerSentRate;
    bool isBarrack = false;
    std::string barrackIcon;
    // The unit kind a barrack trains (0: none).
    ConfigRef<UnitConfig> producedUnit;
    // One entry per unit slot of a barrack.
    std::vector<BarrackSlotConfig> barrackSlotConfigs;
    int32_t trainingTimeInSeconds = 0;
    ItemAmount trainingSkipPrice;
    ItemAmount unitUpgradePrice;
    float unitUpgradePriceMlt = 1.0f;
    ItemAmountList resurrectPrice;
    ItemAmountList trainPrice;

    // Set while the game runs by the completed research that unlocks the kind; neither authored nor
    // saved. A kind no completed research unlocks cannot be built.
    bool isUnlocked = false;

    bool IsConverter() const { return !requiredItems.items.empty(); }
    // The price of the next building of this kind, counting the player's buildings on all islands.
    Price GetBuyPrice() const;
    // The price of a unit upgrade from `level` (barracks).
    ItemAmount GetUpgradePrice(int32_t level) const;
    // The icon of `level`, clamped into the list; empty when there is none.
    std::string GetIcon(int32_t level) const;
    // A building of this kind stands on the island now loaded.
    bool IsBuiltOnCurrentMap() const;

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("description", description);
        v("experiencePoints", experiencePoints);
        v("population", population);
        v("biome", biome);
        v("iconsPerLevel", iconsPerLevel);
        v("prefab", prefab);
        v("producedItem", producedItem);
        v("requiredItems", requiredItems);
        v("buyPrices", buyPrices);
        // The figures are authored by their definition fields; their state is a building's own.
        UpgradableStat::Definition productionPerCycle{ProductionPerCycle};
        UpgradableStat::Definition productionTime{ProductionTime};
        UpgradableStat::Definition capacity{Capacity};
        UpgradableStat::Definition workerCount{WorkerCount};
        UpgradableStat::Definition workerSpeed{WorkerSpeed};
        UpgradableStat::Definition workerSentRate{WorkerSentRate};
        v("ProductionPerCycle", productionPerCycle);
        v("ProductionTime", productionTime);
        v("Capacity", capacity);
        v("WorkerCount", workerCount);
        v("WorkerSpeed", workerSpeed);
        v("WorkerSentRate", workerSentRate);
        v("isBarrack", isBarrack);
        v("barrackIcon", barrackIcon);
        v("producedUnit", producedUnit);
        v("barrackSlotConfigs", barrackSlotConfigs);
        v("trainingTimeInSeconds", trainingTimeInSeconds);
        v("trainingSkipPrice", trainingSkipPrice);
        v("unitUpgradePrice", unitUpgradePrice);
        v("unitUpgradePriceMlt", unitUpgradePriceMlt);
        v("resurrectPrice", resurrectPrice);
        v("trainPrice", trainPrice);
    }
};

}  // namespace archipel
