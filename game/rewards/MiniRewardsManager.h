#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/configs/ConfigRef.h"
#include "engine/Object.h"
#include "game/rewards/MiniRewardsConfig.h"

namespace archipel {

class MiniRewardComponent;

// Shows one of the island's mini-reward places at a time, hides it after the configured seconds,
// and pays a found one with a currency flight.
class MiniRewardsManager : public engine::ComponentOf<MiniRewardsManager, MonoBase> {
public:
    // The first MiniRewardsConfig of the content when none is set.
    ConfigRef<MiniRewardsConfig> config;

    // --- run time
    std::vector<MiniRewardComponent*> miniRewards;
    int32_t timer = 0;
    bool gameVisible = false;
    bool levelAnimationRunning = false;
    int64_t lastRewardTimestamp = 0;

    static MiniRewardsManager* Current();

    void Add(MiniRewardComponent* component);
    void Remove(MiniRewardComponent* component);
    // Shows a place picked by weight, once the initial tutorial is done, while no island
    // animation runs and nothing else is shown.
    void TryShow();
    // The shown reward was tapped: hides it and pays it.
    void RewardFound();
    void ForceHideCurrent();

    MiniRewardComponent* CurrentReward() const;
    bool IsAnyRewardActive() const { return CurrentReward() != nullptr; }
    const MiniRewardsConfig* Config() const;
    // What a found reward pays after the multipliers; at least 1.
    static double Payout(const ItemReward& reward);

    template <class V>
    void Fields(V& v) {
        v("config", config);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Tick();
    void EndCurrent(bool resetTimer);

    engine::Ref<MiniRewardComponent> currentReward_;
    Subscriptions subscriptions_;
};

}  // namespace archipel
