/*
 * Lets the player open a locked land by tapping its bridge. A tap that passes the checks flies the
 * camera to the bridge and opens the payment window; a payment that unlocks the land flies the
 * camera on and then lifts the clouds. revealing_ marks the time between the payment and the
 * lifting, so the unlock event does not remove the clouds early. Delayed callbacks hold a
 * reference to the bridge and do nothing if it is gone.
 */
#include "game/levels/BridgeComponent.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/TapComponent.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraMovement.h"
#include "game/levels/LandManager.h"
#include "game/rewards/UIPayPopup.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {

// Null when there is no camera; callers then skip the flight and carry on directly.
CameraMovement* BridgeCamera() {
    return GM::Camera ? GM::Camera->Movement() : nullptr;
}

}  // namespace

bool BridgeComponent::InitialTutorialRunning() {
    return !TutorialHelper::IsInitialCompleted() && TutorialHelper::IsAnyRunning();
}

std::vector<BridgeComponent*> BridgeComponent::All() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->FindObjectsOfType<BridgeComponent>(true) : std::vector<BridgeComponent*>{};
}

// A path starting with '/' is searched through the engine without the slash, so "/Sky/Cloud" looks
// for "Sky/Cloud". Other paths are tried under the bridge first and then under its parent, so a
// bridge's own part wins over a sibling of the same name.
engine::GameObject* BridgeComponent::Part(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') return engine().FindObject(path.substr(1));
    if (auto* own = gameObject().Find(path)) return own;
    auto* parent = gameObject().Parent();
    return parent ? parent->Find(path) : nullptr;
}

bool BridgeComponent::IsUnlocked() const {
    return App::Player && App::Player->lands.IsUnlocked(landConfig);
}

// One cloud still switched on is enough.
bool BridgeComponent::CloudsShown() const {
    for (const auto& path : clouds)
        if (auto* cloud = Part(path); cloud && cloud->ActiveSelf()) return true;
    return false;
}

void BridgeComponent::ShowClouds(bool show) {
    for (const auto& path : clouds)
        if (auto* cloud = Part(path)) cloud->SetActive(show);
}

// The tap handler is added here, not in OnEnable, so switching the bridge off and on does not add
// it twice.
void BridgeComponent::Awake() {
    auto* tap = gameObject().GetComponent<TapComponent>();
    if (!tap) tap = &gameObject().AddComponent<TapComponent>();
    engine::Ref<BridgeComponent> self(this);
    tap->onTap.push_back([self] {
        if (auto* bridge = self.Get()) bridge->OnTap();
    });
}

// Sets the clouds from the player's record each time, since the land may have been unlocked while
// the bridge was off and not listening.
void BridgeComponent::OnEnable() {
    ShowClouds(!IsUnlocked());
    subscriptions_.Clear();
    subscriptions_.Add(Events::OnLandUnlocked, [this](LandData& land) {
        // Unlocked some other way than this bridge's payment (a console, a test): no flight.
        if (land.ID() == landConfig && !revealing_) ShowClouds(false);
    });
}

void BridgeComponent::OnDisable() {
    subscriptions_.Clear();
}

void BridgeComponent::OnDestroy() {
    subscriptions_.Clear();
}

// A running initial tutorial is reported before a level that is too low, so only one refusal is
// raised per tap. An unlocked land ignores taps silently.
void BridgeComponent::OnTap() {
    if (!App::Player || IsUnlocked()) return;
    auto& lands = App::Player->lands;
    if (InitialTutorialRunning()) {
        if (onTapRefused) onTapRefused(*this, TapRefusal::TutorialRunning);
        return;
    }
    if (!lands.CanBeUnlocked(landConfig)) {
        if (onTapRefused) onTapRefused(*this, TapRefusal::LevelTooLow);
        return;
    }
    engine::Ref<BridgeComponent> self(this);
    auto open = [self] {
        if (auto* bridge = self.Get()) bridge->OpenPayWindow();
    };
    if (auto* camera = BridgeCamera())
        camera->Teleport(transform().Position(), kToBridgeSeconds, 0.f, open);
    else
        open();
}

// Does nothing when the window, the land's record or its configuration is missing. A window
// already open is given the new content without being opened again.
void BridgeComponent::OpenPayWindow() {
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? dynamic_cast<UIPayPopup*>(windows->Get(WindowID::UIPayPopup)) : nullptr;
    const LandData* land = App::Player ? App::Player->lands.Find(landConfig) : nullptr;
    const LandConfig* config = land ? land->Config() : nullptr;
    if (!popup || !config) return;
    const uint64_t landID = landConfig;
    // The paid list is the land's saved record, found again at each use: the player may be replaced.
    auto paidList = [landID]() -> ItemAmountList* {
        LandData* record = App::Player ? App::Player->lands.Find(landID) : nullptr;
        return record ? &record->payedAmount : nullptr;
    };
    engine::Ref<BridgeComponent> self(this);
    popup->Set(Lang::GetText(config->unlockText), paidList, config->unlockPrice, [self] {
        if (auto* bridge = self.Get()) bridge->OnClickPay();
    });
    if (!popup->IsOpen()) windows->Open(*popup);
}

void BridgeComponent::OnClickPay() {
    if (!App::Player) return;
    auto& lands = App::Player->lands;
    const bool wasLocked = !lands.IsUnlocked(landConfig);
    // Set before TryUnlock so that an unlock event raised during that call already finds it and
    // leaves the clouds to Reveal.
    revealing_ = wasLocked;
    const bool unlocked = lands.TryUnlock(landConfig);
    if (unlocked && wasLocked) {
        engine::Ref<BridgeComponent> self(this);
        auto reveal = [self] {
            if (auto* bridge = self.Get()) bridge->Reveal();
        };
        auto* center = Part(landCenter);
        auto* camera = BridgeCamera();
        // Without a camera or a land centre there is no flight to wait for, so the clouds lift at
        // once.
        if (camera && center)
            camera->Teleport(center->transform().Position(), kToLandSeconds, 0.f, reveal);
        else
            Reveal();
    } else {
        // No reveal follows, so the flag is dropped; left set, it would make the listener ignore a
        // later unlock by other means.
        revealing_ = false;
    }
    // The window closes whether or not the land was unlocked.
    if (auto* windows = WindowManager::Instance()) windows->Close(WindowID::UIPayPopup);
}

// The clouds go even when there is no effect to show. The effect is switched off after one second
// through a reference, as it may be destroyed before then.
void BridgeComponent::Reveal() {
    revealing_ = false;
    ShowClouds(false);
    auto* fx = Part(fxUnlock);
    if (!fx) return;
    fx->SetActive(true);
    engine::Ref<engine::GameObject> ref(fx);
    engine().Tweens().DelayedCall(1.0, [ref] {
        if (auto* object = ref.Get()) object->SetActive(false);
    });
}

}  // namespace archipel
