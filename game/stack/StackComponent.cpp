/*
 * Runs the storage building in the scene: it takes goods into the player's inventory and shows how
 * full the storage is. Awake resolves the authored objects, hooks up taps and registers the
 * building with the player. While enabled, inventory events drive two separate refreshes, one for
 * the full warning and its sound, the other for the boxes. Both fetch the storage record through
 * Data first, so they follow a change of player, and do nothing without a record.
 */
#include "game/stack/StackComponent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/MRnd.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/items/ItemDatabase.h"
#include "core/save/Player.h"
#include "core/ui/TapComponent.h"
#include "core/ui/UIFields.h"
#include "core/ui/WindowManager.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/UIWorldSpaceIcon.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraController.h"
#include "game/stack/StackData.h"

namespace archipel {

void StackComponent::Awake() {
    if (auto* object = UIFields::Resolve(*this, doorsPath_, "doors")) doors = object;
    if (auto* object = UIFields::Resolve(*this, warningPath_, "fullStackWarning")) {
        fullStackWarning = object->GetComponent<UIWorldSpaceIcon>();
        if (!fullStackWarning)
            Log::Err(fmt::format("StackComponent: '{}' has no UIWorldSpaceIcon for fullStackWarning",
                                 warningPath_));
    }
    if (auto* object = UIFields::Resolve(*this, boxesParentPath_, "boxesParent")) boxesParent = object;
    // Without authored paths the existing list is kept.
    if (!boxPaths_.empty()) {
        boxes.clear();
        // A path that does not resolve still takes a place in the list, so later boxes keep their
        // index and the missing one counts towards the total in BoxesToShow.
        for (const auto& path : boxPaths_) boxes.emplace_back(UIFields::Resolve(*this, path, "a box"));
    }

    // The storage's collider takes taps like a building plot's.
    if (gameObject().GetComponent<engine::Collider>()) {
        auto* tap = gameObject().GetComponent<TapComponent>();
        if (!tap) tap = &gameObject().AddComponent<TapComponent>();
        // The tap handler holds a reference that it checks on each tap, not a bare pointer to this
        // component.
        engine::Ref<StackComponent> self(this);
        tap->onTap.push_back([self] {
            if (auto* stack = self.Get()) stack->OnTap();
        });
    }

    // Short of coins, the player is sent to the storage to sell goods.
    UINotEnoughPopup::moveCameraToStorage = [](double seconds, std::function<void()> done) {
        // The hook is static and captures no storage; it looks up the registered one on each call,
        // so it keeps working after the building is replaced. Without a storage or a camera,
        // `done` still runs at once, so the caller is not left waiting.
        auto* stack = App::Player ? App::Player->generators.stack : nullptr;
        if (!stack || !GM::Camera) {
            if (done) done();
            return;
        }
        // A detour: the camera comes back once the storage window is closed again.
        const engine::Vec3 back = GM::Camera->PivotPosition();
        GM::Camera->GoToTarget(stack->Position(), seconds, [seconds, back, done = std::move(done)] {
            // The camera is tested again because this callback runs after the function that
            // checked it. The return trip is arranged before `done` gets control.
            if (GM::Camera) GM::Camera->ReturnWhenClosed(WindowID::StackPopup, back, seconds);
            if (done) done();
        });
    };

    if (App::Player) {
        App::Player->generators.stack = this;
        stackData = StackData::Of(App::Player->inventory);
    } else {
        Log::Wrn("StackComponent: there is no player to register the storage with");
    }
}

void StackComponent::OnDestroy() {
    // Ends the punch tween, which RefreshBoxes links to this instance id.
    engine().Tweens().Kill(InstanceId());
    // A newer storage may have taken the place already.
    if (App::Player && App::Player->generators.stack == this) App::Player->generators.stack = nullptr;
}

void StackComponent::OnEnable() {
    subscriptions_.Add(Events::OnItemExchanged,
                       [this](const ItemAmount&, const ItemAmount&) { RefreshFullState(); });
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { RefreshFullState(); });
    subscriptions_.Add(Events::OnItemAddedToStack, [this](Item&) { RefreshBoxes(); });
    subscriptions_.Add(Events::OnItemRemovedFromStack, [this](Item&) { RefreshBoxes(); });
    // Changes made while the component was disabled reached no handler, so both displays are
    // brought up to date here.
    RefreshFullState();
    RefreshBoxes();
}

void StackComponent::OnDisable() {
    subscriptions_.Clear();
}

StackData* StackComponent::Data() {
    // The record belongs to the current player; a new player (a restart) brings a new one.
    if (App::Player) stackData = StackData::Of(App::Player->inventory);
    // The stored pointer may belong to a former player, so without a player it is not handed out.
    return App::Player ? stackData : nullptr;
}

void StackComponent::OnTap() {
    if (auto* windows = WindowManager::Instance()) windows->Open(WindowID::StackPopup);
}

// An unknown item is logged and reported as a plain refusal, so for that error callers need only
// check the result. The gain effect plays only after the inventory has accepted the goods.
bool StackComponent::PutInStack(const ItemAmount& item) {
    if (!App::Player) return false;
    bool accepted = false;
    try {
        accepted = App::Player->inventory.AddItem(item);
    } catch (const UnknownItemError& error) {
        Log::Err(fmt::format("StackComponent: cannot store {}: {}", item.itemID, error.what()));
        return false;
    }
    if (accepted && playGainedAmount) playGainedAmount(item, Position());
    return accepted;
}

engine::Vec3 StackComponent::DoorPosition() const {
    if (auto* object = doors.Get()) return object->transform().Position();
    return Position();
}

engine::Vec3 StackComponent::DoorRndPosition() {
    // One value serves both axes, so the spots lie on a diagonal through the door: -2 gives an
    // offset of (-2, 0, -2), and 0 gives the door itself.
    const float a = static_cast<float>(MRnd::presentationRng().Range(-2, 1));
    return DoorPosition() + engine::Vec3{a, 0.f, a};
}

void StackComponent::RefreshFullState() {
    StackData* data = Data();
    if (!data) return;
    const bool full = data->IsFull(App::Player->inventory);
    // Comparing with the last state plays the sound once per change to full, not on each inventory
    // event. wasFull starts as false, so a storage that is already full at the first refresh plays
    // it too.
    if (full && !wasFull) AudioManager::PlayWrapperSFX(&AudioWrapper::click_error);
    wasFull = full;
    if (auto* warning = fullStackWarning.Get()) warning->Set(full);
}

int StackComponent::BoxesToShow(float progress, int count) {
    // Written so that NaN (no capacity) shows nothing.
    if (!(progress > 0.f) || count <= 0) return 0;
    // In single precision, as the fill level is: 1 of 20 units over 10 boxes is exactly half a box.
    const float boxes = std::min(progress, 1.f) * static_cast<float>(count);
    // Halves go to the even number. With 10 boxes, 1 of 20 units makes 0.5 and shows 0 boxes, 5 of
    // 20 makes 2.5 and shows 2, and 3 of 20 makes 1.5 and also shows 2. An overfilled storage was
    // capped at 1 above, so it shows 10.
    return static_cast<int>(NumberUtils::RoundHalfEven(boxes, 0));
}

void StackComponent::RefreshBoxes() {
    StackData* data = Data();
    if (!data) return;
    if (auto* parent = boxesParent.Get()) {
        // A punch still running would otherwise end on its own swing and leave the parent grown.
        if (punch_.IsActive()) punch_.Kill(true);
        // The tween's callbacks look the parent up on every step through this reference: if it is
        // gone, the getter answers with unit scale and the setter does nothing.
        engine::Ref<engine::GameObject> target(parent);
        punch_ = engine()
                     .Tweens()
                     .Punch(
                         [target] {
                             auto* object = target.Get();
                             return object ? object->transform().localScale : engine::Vec3{1.f, 1.f, 1.f};
                         },
                         [target](engine::Vec3 scale) {
                             if (auto* object = target.Get()) object->transform().localScale = scale;
                         },
                         engine::Vec3{0.05f, 0.05f, 0.05f}, 0.3, 10, 1.f)
                     .SetEase(engine::Ease::OutBack)
                     .SetLink(InstanceId());
    }
    // Data returned a record, so App::Player is set here.
    const int shown = BoxesToShow(data->Progress(App::Player->inventory), static_cast<int>(boxes.size()));
    // Each box is switched on or off, so the same loop serves filling and emptying: with 3 shown,
    // boxes 0 to 2 are active and the rest are not.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (auto* box = boxes[i].Get()) box->SetActive(static_cast<int>(i) < shown);
}

}  // namespace archipel
