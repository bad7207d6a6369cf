/*
 * Runs a tappable bird that crosses the scene along a route and pays soft currency when caught.
 * Awake registers the instance for Current, takes the balance's options and wires both ways a
 * flight ends: the end of the route hides the bird, a tap collects it. Whether a flight is on is
 * read from the active state of the look, so there is no separate flag to keep in step.
 */
#include "game/rewards/SeagullComponent.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/NumberUtils.h"
#include "core/configs/BalanceConfig.h"
#include "core/save/Player.h"
#include "core/ui/TapComponent.h"
#include "core/ui/UISpriteText.h"
#include "engine/Engine.h"
#include "game/camera/CameraView.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/PathComponent.h"

namespace archipel {

namespace {
SeagullComponent*& CurrentSeagull() {
    static SeagullComponent* current = nullptr;
    return current;
}
// Runs during static initialisation and hands the engine a reset that clears the pointer, so it
// does not outlive the engine it belongs to.
const bool seagullReset = [] {
    engine::Engine::AddStaticReset([] { CurrentSeagull() = nullptr; });
    return true;
}();
}  // namespace

SeagullComponent* SeagullComponent::Current() {
    (void)seagullReset;
    return CurrentSeagull();
}

engine::GameObject* SeagullComponent::Content() const {
    return content.empty() ? nullptr : gameObject().Find(content);
}

// Adds the follower on first need, so Show and Hide also work on an object authored without one.
SplineFollower& SeagullComponent::Follower() {
    auto* follower = gameObject().GetComponent<SplineFollower>();
    return follower ? *follower : gameObject().AddComponent<SplineFollower>();
}

void SeagullComponent::Awake() {
    CurrentSeagull() = this;
    if (App::balance) options = App::balance->seagull;
    // Without a balance the options keep their own values, and the speed comes from them either
    // way.
    speed = options.speed;
    auto& follower = Follower();
    follower.loop = false;
    // The callbacks hold a Ref instead of this, and do nothing once it no longer yields a seagull.
    engine::Ref<SeagullComponent> self(this);
    follower.onEndReached = [self] {
        if (auto* seagull = self.Get()) seagull->Hide();
    };
    if (auto* look = Content()) {
        look->SetActive(false);
        auto* tap = look->GetComponent<TapComponent>();
        if (!tap) tap = &look->AddComponent<TapComponent>();
        tap->onTap.push_back([self] {
            if (auto* seagull = self.Get()) seagull->Collect();
        });
    }
}

void SeagullComponent::OnDestroy() {
    // Another seagull may have taken the slot in its own Awake, so only the registered one clears
    // it.
    if (CurrentSeagull() == this) CurrentSeagull() = nullptr;
}

bool SeagullComponent::IsActive() const {
    auto* look = Content();
    return look && look->ActiveSelf();
}

float SeagullComponent::DistanceTraveled() const {
    auto* follower = gameObject().GetComponent<SplineFollower>();
    return follower ? follower->DistanceTraveled() : 0.f;
}

void SeagullComponent::Show() {
    if (IsActive()) return;
    PathComponent* path = PathManager::GetPath(PathType::Bird);
    if (!path) return;
    auto& follower = Follower();
    // The clamp keeps a negative speed from moving the bird backwards along its route.
    follower.speed = std::max(speed, 0.f);
    follower.Follow(path);
    if (auto* look = Content()) look->SetActive(true);
    AudioManager::PlayWrapperSFX(&AudioWrapper::seagull_start);
}

void SeagullComponent::Hide() {
    Follower().Stop();
    if (auto* look = Content()) look->SetActive(false);
}

double SeagullComponent::Payout(const SeagullOptions& options, double miniMultiplier) {
    // With an ipsMultiplier of 2 and a mini multiplier of 1.5 this pays (2 x 10 + 1) x 1.5 = 31.5;
    // a mini multiplier of 0 still pays 1.
    return std::max(1.0, (static_cast<double>(options.ipsMultiplier) * 10.0 + 1.0) * miniMultiplier);
}

void SeagullComponent::Collect() {
    // Hide below makes the look inactive, so a second tap on the same bird stops here and pays
    // nothing.
    if (!IsActive()) return;
    const engine::Vec3 where = transform().Position();
    Hide();
    const double amount = Payout(options, App::balance ? App::balance->miniMultiplier : 1.0);
    const uint64_t soft = UISpriteText::SoftCurrencyID();
    std::optional<engine::Vec3> from;
    if (auto* camera = CameraView::Main()) from = camera->WorldToScreen(where);
    // The flight is given the unrounded amount. Without a flight the currency goes straight to the
    // inventory as a whole number, halves to even: 30.5 adds 30 and 31.5 adds 32.
    if (auto* flight = ParticleToTarget::Current())
        flight->PlayCurrency(10, soft, amount, {}, from);
    else if (App::Player && soft != 0)
        App::Player->inventory.AddItem(soft, NumberUtils::RoundHalfEven(amount, 0));
    AudioManager::PlayWrapperSFX(&AudioWrapper::seagull_end);
}

}  // namespace archipel
