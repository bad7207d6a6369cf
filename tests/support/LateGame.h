/*
 * Fills the given player with figures computed from loop counters, with no clock or random source,
 * so two fresh players filled this way get the same figures. Records refer to one another by id: a
 * building's id returns in its island slot, and some barracks name ids of the units added later.
 * Nothing is cleared first, so a second call on the same player overwrites the keyed records but
 * appends the slots, seen kinds and quests again.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/save/Player.h"

namespace archipel::testing {

// A player far along, the record the save tests and the save benchmarks share: 200 item kinds
// held, 300 buildings with their figures, island slots and the kinds seen, 150 research and 100
// unit records, 40 active quests. Amounts are not round, so that numbers take their full digits
// as in a played game.
inline void MakeLateGame(Player& player) {
    for (uint64_t i = 0; i < 200; ++i) {
        Item& item = player.inventory.items[100000 + i];
        item.configID = 100000 + i;
        // Grows from 1234.567 at i = 0 to about 2e30 at i = 199, so both short and very large
        // numbers occur.
        item.amount = 1234.567 * std::pow(1.37, static_cast<double>(i));
        item.level = static_cast<int32_t>(i % 5);
        item.obtainTimestamp = 1798027200 + static_cast<int32_t>(i);
    }
    player.inventory.stackData = std::make_unique<StackRecord>();
    player.inventory.stackData->capacity = 2.5e7;
    for (uint64_t i = 0; i < 300; ++i) {
        Generator g;
        g.templateID = 300000 + i % 12;
        // Must stay the same expression as the slot's buildingDataID below, or the slot points at
        // no building.
        g.SetID(0x1234567890ull + i);
        g.level = static_cast<int32_t>(i % 40);
        g.isBought = true;
        g.productionTimer = 0.37f * static_cast<float>(i % 9);
        g.producedAmount = 3.0 + static_cast<double>(i) / 7.0;
        g.levelSlotIndex = static_cast<int32_t>(i % 24);
        g.mapID = 300001 + i % 3;
        g.inventory.items = {{110001, 4}, {110002, 0.5 * static_cast<double>(i)}};
        // Pointers, so that the loop writes into g's own stats and not into copies.
        for (UpgradableStat* stat : {&g.ProductionPerCycle, &g.ProductionTime, &g.Capacity, &g.WorkerCount,
                                     &g.WorkerSpeed, &g.WorkerSentRate}) {
            stat->level = static_cast<int32_t>(i % 17);
            stat->upgradeAddedValue = static_cast<double>(i % 17) * 1.15;
        }
        // Buildings 0, 10, 20 and so on up to 290 name units 0 to 29 of the 100 made below;
        // building 290 gets base + 29. Both places must keep the same base id.
        if (i % 10 == 0) g.barracks.units = {{0, 0x9876543210ull + i / 10}, {1, 0}};
        // The key is read before the move assignment empties g, and SetID has to come earlier
        // still.
        player.generators.datas[g.ID()] = std::move(g);
        // One entry per building, so each of the 12 kinds appears 25 times.
        player.generators.seen.push_back(300000 + i % 12);
        LevelSlotData slot;
        slot.mapID = 300001 + i % 3;
        slot.slotIndex = static_cast<int32_t>(i);
        slot.isBought = true;
        slot.buildingDataID = 0x1234567890ull + i;
        slot.buildingTemplateID = 300000 + i % 12;
        player.levels.levelSlotDatas.push_back(slot);
    }
    for (uint64_t i = 0; i < 150; ++i) {
        Research r;
        r.templateID = 400000 + i;
        r.SetID(r.templateID);
        r.level = static_cast<int32_t>(i % 6);
        r.expPoints = static_cast<int32_t>(i * 13);
        player.researches.datas[r.ID()] = r;
    }
    for (uint64_t i = 0; i < 100; ++i) {
        UnitData u;
        u.templateID = 500000 + i % 4;
        u.SetID(0x9876543210ull + i);
        u.level = static_cast<int32_t>(i % 8);
        u.isDead = i % 7 == 0;
        u.stats.health = 120.5f + static_cast<float>(i);
        u.stats.damage = 12.25f;
        u.stats.attackSpeed = 1.1f;
        player.units.datas[u.ID()] = u;
    }
    for (uint64_t i = 0; i < 40; ++i) {
        QuestData q;
        // Integer division puts ten quests on each of four questlines: i = 39 gives 700003.
        q.questlineID = 700000 + i / 10;
        // Thirds have no exact binary form, so most of these take full digits.
        q.progress = static_cast<double>(i) / 3.0;
        player.quests.activeQuests.push_back(q);
        player.quests.completedQuests.push_back(710000 + i);
    }
    player.playerExperience.currentExp = 98765.4321;
    player.playerExperience.currentThreshold = 1.5e6;
    player.playerExperience.level = 57;
    player.sessionCount = 812;
    player.displayName = "Captain Late";
    player.saveVersion = "0.1.0";
}

}  // namespace archipel::testing
