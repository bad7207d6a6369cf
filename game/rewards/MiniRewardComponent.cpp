/*
 * Connects a reward place in the scene with the current MiniRewardsManager. The place registers
 * while enabled, the manager calls Show and Hide on its content, and a tap on that content reports
 * back through RewardFound.
 */
#include "game/rewards/MiniRewardComponent.h"

#include "core/ui/TapComponent.h"
#include "engine/Engine.h"
#include "game/rewards/MiniRewardsManager.h"

namespace archipel {

engine::GameObject* MiniRewardComponent::Content() const {
    return content.empty() ? &gameObject() : gameObject().Find(content);
}

void MiniRewardComponent::Awake() {
    auto* target = Content();
    if (!target) return;
    auto* tap = target->GetComponent<TapComponent>();
    if (!tap) tap = &target->AddComponent<TapComponent>();
    // The manager is looked up at each tap instead of being captured, so the callback holds no
    // pointer that could outlive it.
    tap->onTap.push_back([] {
        if (auto* manager = MiniRewardsManager::Current()) manager->RewardFound();
    });
    // Hidden until shown (a place on its own object is never hidden: it has to stay enabled).
    if (target != &gameObject()) target->SetActive(false);
}

void MiniRewardComponent::OnEnable() {
    if (auto* manager = MiniRewardsManager::Current()) manager->Add(this);
}

void MiniRewardComponent::OnDisable() {
    if (auto* manager = MiniRewardsManager::Current()) manager->Remove(this);
}

void MiniRewardComponent::Show() {
    if (auto* target = Content(); target && target != &gameObject()) target->SetActive(true);
}

void MiniRewardComponent::Hide() {
    if (auto* target = Content(); target && target != &gameObject()) target->SetActive(false);
}

// A place whose content is its own object reports false even while it is active, because Show and
// Hide leave such an object alone.
bool MiniRewardComponent::IsShown() const {
    auto* target = Content();
    return target && target != &gameObject() && target->ActiveSelf();
}

}  // namespace archipel
