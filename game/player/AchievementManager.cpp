/*
 * Turns game events into achievement counts and pays out claimed levels. Initialize subscribes to
 * the deeds; most handlers go through Count, which increments each record of the matching kind,
 * while building upgrades have their own rule. Claim checks the count against the record's next
 * threshold, raises the level, grants the reward and announces the change.
 */
#include "game/player/AchievementManager.h"

#include <limits>

#include <fmt/format.h>

#include "core/app/Events.h"
#include "game/generators/Generator.h"
#include "game/rewards/UIRewardPopup.h"

namespace archipel {

namespace {
// The kinds of mini reward, as the hub carries them.
constexpr int32_t kMiniRewardChest = 0;
constexpr int32_t kMiniRewardAnimal = 1;
}  // namespace

void AchievementManager::Initialize() {
    // A second call must not subscribe again, or the deeds would be counted anew from a fresh set
    // of handlers.
    if (isInitialized) {
        DataHolder::Initialize();  // warns
        return;
    }
    DataHolder::Initialize();
    deeds_.Clear();
    deeds_.Add(Events::OnMiniRewardFound, [this](MiniRewardType type) {
        const auto kind = static_cast<int32_t>(type);
        if (kind == kMiniRewardAnimal) Count(AchievementType::AnimalsFound);
        if (kind == kMiniRewardChest) Count(AchievementType::ChestsFound);
    });
    deeds_.Add(Events::OnMonsterKilled, [this] { Count(AchievementType::MonsterKilled); });
    deeds_.Add(Events::OnNPCIdeaClaimed, [this] { Count(AchievementType::InvestmentsMade); });
    deeds_.Add(Events::OnExpeditionCompleted,
               [this](uint64_t) { Count(AchievementType::ExpeditionsCompleted); });
    deeds_.Add(Events::OnResearchComplete, [this](uint64_t) { Count(AchievementType::ResearchDone); });
    deeds_.Add(Events::OnGeneratorUpgraded, [this](Generator& generator) { OnGeneratorUpgraded(generator); });
}

void AchievementManager::Count(AchievementType type) {
    for (auto& [id, record] : datas) {
        const auto* config = record.Config();
        if (config && config->type == type) record.Increment();
    }
}

void AchievementManager::OnGeneratorUpgraded(const Generator& generator) {
    // The counter follows the highest building level reached, one step per upgrade.
    for (auto& [id, record] : datas) {
        const auto* config = record.Config();
        // With a count of 3, an upgrade to level 5 gives 4, not 5. An upgrade to level 3 or lower
        // changes nothing.
        if (config && config->type == AchievementType::GeneratorUpgraded && record.count < generator.level)
            record.Increment();
    }
}

ActionResult AchievementManager::Claim(uint64_t id) {
    auto it = datas.find(id);
    if (it == datas.end() || !it->second.Config())
        return ActionResult::Refused("there is no such achievement");
    Achievement& record = it->second;
    // Read before the level is raised, since the threshold moves on with it.
    const int32_t threshold = record.CurrentThreshold();
    if (record.count < threshold)
        return ActionResult::Refused(fmt::format("not reached yet: {}/{}", record.count, threshold));
    if (record.level == std::numeric_limits<int32_t>::max())
        return ActionResult::Refused("the last level is claimed");
    // Raised before the grant, so code the reward triggers already sees this level as claimed.
    // Each call claims one level, even when the count reaches several thresholds.
    record.level += 1;
    // A configuration without a reward still lets its level be claimed.
    if (const Reward* reward = record.Config()->reward.get())
        // Granted here; the popup shows what was added.
        UIRewardPopup::ShowGranted(UIRewardPopup::GrantNow({reward}));
    // Lets listeners such as the menu badge check again whether anything is left to claim.
    Events::OnAchivementChanged.Raise();
    return ActionResult::Done();
}

bool AchievementManager::AnyToClaim() const {
    for (const auto& [id, record] : datas)
        if (record.Config() && record.CanBeClaimed()) return true;
    return false;
}

}  // namespace archipel
