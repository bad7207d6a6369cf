/*
 * Opens chests and answers questions over all chest records. Open takes payment or restarts the
 * free timer, stamps the record and rolls three rewards; OpenAndGrant builds on it and hands those
 * rewards to the reward popup's grant. Saved free times are limited when a record is prepared,
 * before they can lock a chest for too long.
 */
#include "game/rewards/ChestManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/timers/Epoch.h"
#include "game/rewards/AnalConsts.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

std::optional<ChestManager::Rolled> ChestManager::Open(uint64_t tplID, bool pay) {
    auto it = datas.find(tplID);
    if (it == datas.end() || !it->second.Config()) {
        Log::Err(fmt::format("No chest with id {}", tplID));
        return std::nullopt;
    }
    ChestData& chest = it->second;
    const ChestConfig& config = *chest.Config();
    // Taken once so that payment and timer restart act on the same answer. Asking again after
    // paying could cross the free time and restart the timer of a chest that was just paid for.
    const bool free = chest.IsFree();
    if (!free && pay && !chest.Pay()) return std::nullopt;
    if (free) chest.ResetFreeTimer();
    chest.lastOpenedTimestamp = Epoch::Timestamp();
    Rolled rolled{config.rewardSlot_one.Pick(), config.rewardSlot_two.Pick(), config.rewardSlot_three.Pick()};
    Events::OnChestOpened.Raise(chest);
    AnalConsts::ChestOpened(config.title);
    return rolled;
}

std::optional<ChestManager::Granted> ChestManager::OpenAndGrant(uint64_t tplID, bool pay) {
    const auto rolled = Open(tplID, pay);
    if (!rolled) return std::nullopt;
    std::vector<const Reward*> list;
    for (const Reward* reward : *rolled)
        if (reward) list.push_back(reward);
    auto entries = UIRewardPopup::GrantNow(list);
    // The grant skips empty slots: give each granted entry back its slot.
    Granted granted;
    // If slots 0 and 2 rolled something and slot 1 did not, entries 0 and 1 go to slots 0 and 2.
    size_t next = 0;
    for (size_t slot = 0; slot < rolled->size(); ++slot)
        if ((*rolled)[slot] && next < entries.size()) granted[slot] = std::move(entries[next++]);
    return granted;
}

void ChestManager::OnDataPrepared(ChestData& data) {
    const auto* config = data.Config();
    if (!config || !config->canBeFree) return;
    const int64_t period = Epoch::HoursToSeconds(std::max<int64_t>(config->freeEveryHours, 0));
    // With a period of 6 hours and a clock at 1000 the limit is 22600: a saved 50000 becomes
    // 22600, while 9000 stays.
    const int64_t latest = Epoch::Timestamp() + period;
    if (data.nextFreeTimestamp > latest) data.nextFreeTimestamp = latest;
}

bool ChestManager::IsAnyChestFree() const {
    for (const auto& [id, chest] : datas)
        if (chest.IsFree()) return true;
    return false;
}

// Several chests may share a type; the first in the iteration order of the records is returned.
ChestData* ChestManager::GetDataByType(ChestType type) {
    for (auto& [id, chest] : datas)
        if (const auto* config = chest.Config(); config && config->type == type) return &chest;
    return nullptr;
}

bool ChestManager::IsOpenButtonUnlocked(ChestType type) {
    return TutorialHelper::IsInitialStepCompleted(type == ChestType::Manager ? kManagerChestStep
                                                                             : kWorkerChestStep);
}

}  // namespace archipel
