/*
 * Runs the ship that circles the island and pays when tapped. While it is hidden, Update adds up
 * frame time until the balance's interval is reached and Show puts the ship on its path; while it
 * sails, Update only watches for a tutorial. OnTap hides the ship, grants a reward and sends
 * currency icons flying. The flag isActive_ decides which half of this cycle runs, and the child
 * found by Content carries both the look and the tap handler.
 */
#include "game/expeditions/ShipPassage.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/configs/BalanceConfig.h"
#include "core/items/ItemReward.h"
#include "core/ui/TapComponent.h"
#include "engine/Engine.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraShake.h"
#include "game/camera/CameraView.h"
#include "game/rewards/ParticleToTarget.h"
#include "game/rewards/UIRewardPopup.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {
ShipPassage*& CurrentPassage() {
    static ShipPassage* current = nullptr;
    return current;
}
// The initialiser registers the reset once, so the static pointer does not carry over a ship from
// before an engine reset.
const bool shipPassageReset = [] {
    engine::Engine::AddStaticReset([] { CurrentPassage() = nullptr; });
    return true;
}();
}  // namespace

ShipPassage* ShipPassage::Current() {
    (void)shipPassageReset;
    return CurrentPassage();
}

engine::GameObject* ShipPassage::Content() const {
    return content.empty() ? nullptr : gameObject().Find(content);
}

SplineFollower& ShipPassage::Follower() {
    auto* follower = gameObject().GetComponent<SplineFollower>();
    return follower ? *follower : gameObject().AddComponent<SplineFollower>();
}

const ShipPassageOptions* ShipPassage::Options() {
    return App::balance ? &App::balance->shipPassage : nullptr;
}

float ShipPassage::ShowEverySeconds() const {
    const auto* options = Options();
    return options ? options->showEverySeconds : 60.f;
}

void ShipPassage::Awake() {
    CurrentPassage() = this;
    // It keeps circling until it is tapped.
    Follower().loop = true;
    if (auto* look = Content()) {
        look->SetActive(false);
        auto* tap = look->GetComponent<TapComponent>();
        if (!tap) tap = &look->AddComponent<TapComponent>();
        // The tap component keeps the handler, so it holds a Ref and does nothing once that no
        // longer yields the ship.
        engine::Ref<ShipPassage> self(this);
        tap->onTap.push_back([self] {
            if (auto* ship = self.Get()) ship->OnTap();
        });
    }
}

void ShipPassage::OnDestroy() {
    // Another passage may have taken the place in its own Awake, and its entry must stay.
    if (CurrentPassage() == this) CurrentPassage() = nullptr;
}

void ShipPassage::Update() {
    if (isActive_) {
        // A tutorial that starts meanwhile wants the sea to itself.
        if (TutorialHelper::IsAnyRunning()) Hide();
        return;
    }
    if (timer >= ShowEverySeconds()) {
        // Restarted before Show, which may refuse: without a path the next try comes a full
        // interval later, not in the next frame.
        timer = 0.f;
        Show();
    } else {
        timer += static_cast<float>(engine().Time().deltaTime);
    }
}

void ShipPassage::Show() {
    if (isActive_ || TutorialHelper::IsAnyRunning()) return;
    PathComponent* path = PathManager::GetPath(pathType);
    if (!path) return;
    auto& follower = Follower();
    follower.speed = speed > 0.f ? speed : 0.f;
    follower.Follow(path);
    if (auto* look = Content()) look->SetActive(true);
    isActive_ = true;
}

void ShipPassage::Hide() {
    isActive_ = false;
    Follower().Stop();
    if (auto* look = Content()) look->SetActive(false);
}

void ShipPassage::OnTap() {
    if (!isActive_) return;
    if (GM::Camera)
        if (auto* shaker = GM::Camera->Shaker()) shaker->Shake(kShakeSeconds, kShakePower);
    const engine::Vec3 where = transform().Position();
    // Clears isActive_ before paying, so a further tap is turned away at the top and one voyage
    // pays once.
    Hide();
    const Reward* reward = CollectRewards();
    // The icons show where a currency went; it was granted already.
    auto* item = dynamic_cast<const ItemReward*>(reward);
    if (item && item->item.id != 0)
        if (auto* flight = ParticleToTarget::Current()) {
            std::optional<engine::Vec3> from;
            if (auto* camera = CameraView::Main()) from = camera->WorldToScreen(where);
            flight->PlayCurrency(5, item->item.id, 0.0, {}, from);
        }
}

const Reward* ShipPassage::CollectRewards() {
    const auto* options = Options();
    if (!options) return nullptr;
    const Reward* reward = options->rewards.Pick();
    if (!reward) return nullptr;
    auto granted = UIRewardPopup::GrantNow({reward});
    // The entry drew any random amount once; hand back what was granted.
    lastGranted_ =
        granted.empty() ? nullptr : std::make_shared<UIRewardPopup::Entry>(std::move(granted.front()));
    // The pointer leads into lastGranted_, so it holds only until the next grant replaces that
    // entry or the component is destroyed.
    return lastGranted_ ? &lastGranted_->Get() : nullptr;
}

}  // namespace archipel
