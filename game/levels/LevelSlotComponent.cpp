/*
 * Runs one building plot: shows its state, handles taps and holds, and creates the building that
 * stands on it. The saved state lives in the player's levels and generators; the component itself
 * keeps only the built object and its id. Awake wires input and events, Start draws the plot and
 * restores a saved building, and later events refresh it. A tap on an unbought plot buys the slot
 * and opens the building choice, and the generator-bought event then makes the plot build.
 */
#include "game/levels/LevelSlotComponent.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/app/Vibrations.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraShake.h"
#include "game/generators/UIBarrackPopup.h"
#include "game/generators/GeneratorSlot.h"
#include "core/ui/TapComponent.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSlotPriceComponent.h"
#include "game/levels/UIBuildingSelectionPopup.h"

namespace archipel {

namespace {
// Shared by all plots; OnTap sets it just before opening the building choice.
engine::Ref<LevelSlotComponent> g_current;
const bool levelSlotComponentRegistered = [] {
    engine::Engine::AddStaticReset([] { g_current.Reset(); });
    return true;
}();

void ShakeCamera(double duration, float strength) {
    if (GM::Camera)
        if (auto* shaker = GM::Camera->Shaker()) shaker->Shake(duration, strength);
}
}  // namespace

LevelSlotComponent* LevelSlotComponent::Current() {
    (void)levelSlotComponentRegistered;
    return g_current.Get();
}

void LevelSlotComponent::SetCurrent(LevelSlotComponent* slot) {
    g_current = slot;
}

// An empty path means the part is not authored. Callers take null as nothing to do, so parts are
// optional.
engine::GameObject* LevelSlotComponent::Part(const std::string& path) const {
    if (path.empty()) return nullptr;
    return gameObject().Find(path);
}

void LevelSlotComponent::Show(const std::string& path, bool show) const {
    if (auto* part = Part(path)) part->SetActive(show);
}

// The index is the place among the parent's children, so the third child is 2. Saved slot records
// are keyed by it, so reordering the plots in a scene ties existing saves to other plots. It is
// cached per parent and looked up again after a move to another one; without a parent it is 0 and
// not cached.
int32_t LevelSlotComponent::SlotIndex() const {
    if (auto* parent = gameObject().Parent()) {
        // The place among the siblings, looked up once the object sits under its parent.
        if (slotIndex_ < 0 || indexParent_ != parent->InstanceId()) {
            const auto& siblings = parent->Children();
            for (size_t i = 0; i < siblings.size(); ++i)
                if (siblings[i].get() == &gameObject()) slotIndex_ = static_cast<int32_t>(i);
            indexParent_ = parent->InstanceId();
        }
        return slotIndex_;
    }
    return 0;
}

void LevelSlotComponent::Awake() {
    // Forces a fresh lookup at the next SlotIndex call.
    slotIndex_ = -1;
    if (App::Player) levelTemplate_ = App::Player->levels.CurrentLevelTemplate();
    if (auto* price = Part(priceComponent))
        if (auto* label = price->GetComponent<LevelSlotPriceComponent>()) label->Set(this);

    // The plot's collider object carries its tap and hold targets.
    if (auto* target = Part(slotCollider)) {
        auto* tap = target->GetComponent<TapComponent>();
        if (!tap) tap = &target->AddComponent<TapComponent>();
        // The handlers sit on another object's components, so they hold a Ref and check it at each
        // tap instead of keeping a bare `this`.
        engine::Ref<LevelSlotComponent> self(this);
        tap->onTap.push_back([self] {
            if (auto* slot = self.Get()) slot->OnTap();
        });
        auto* hold = target->GetComponent<InputHoldComponent>();
        if (!hold) hold = &target->AddComponent<InputHoldComponent>();
        hold->OnHoldingActivated.push_back([self] {
            if (auto* slot = self.Get()) slot->OnHold();
        });
    }

    // Buying one slot changes the price of the next and can open plots that require it, so unbuilt
    // plots redraw on purchases of other slots too. These handlers capture `this`, which is why
    // OnDestroy clears the subscriptions.
    subscriptions_.Add(Events::OnLevelSlotBought, [this](int32_t) {
        if (!IsBuild()) Set();
    });
    // A changed item count can change whether the slot is affordable.
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) {
        if (!IsBuild()) Set();
    });
    // A plot of a land becomes available the moment the land unlocks, not at the next change.
    subscriptions_.Add(Events::OnLandUnlocked, [this](LandData&) {
        if (!IsBuild()) Set();
    });
    // The generator is not compared with this plot: each unbuilt plot checks its own slot record,
    // so the building must be assigned there before the event is raised.
    subscriptions_.Add(Events::OnGeneratorBought, [this](Generator&) {
        if (!IsBuild()) OnGeneratorBought();
    });
    // Needs no IsBuild check, since the handler compares the building's id itself.
    subscriptions_.Add(Events::OnGeneratorSold, [this](Generator& generator) { OnGeneratorSold(generator); });
    LevelManager::AddSlotComponent(this);
}

void LevelSlotComponent::Start() {
    // Drawn first, because Set switches on the view parent that the building is placed under. A
    // restored building plays no effects, hence the false.
    Set();
    TryInitializeGeneratorSlot(false);
}

void LevelSlotComponent::OnDestroy() {
    LevelManager::RemoveSlotComponent(this);
    subscriptions_.Clear();
}

LevelSlotData* LevelSlotComponent::SlotData() const {
    return App::Player ? App::Player->levels.GetLevelSlotData(SlotIndex()) : nullptr;
}

bool LevelSlotComponent::IsBought() const {
    return App::Player && App::Player->levels.IsSlotBought(SlotIndex());
}

// Needs both the id and a live object, so a plot whose building object is gone counts as unbuilt
// and can build again.
bool LevelSlotComponent::IsBuild() const {
    return builtBuildingDataID != 0 && generatorSlot_.Get() != nullptr;
}

bool LevelSlotComponent::IsAvailable() const {
    if (!App::Player) return false;
    if (landConfig != 0) {
        const auto& lands = App::Player->lands.datas;
        auto it = lands.find(landConfig);
        // A land without a record is taken as unlocked: lands are authored with the world map.
        if (it != lands.end() && !it->second.isUnlocked) return false;
    }
    if (requiredSlos.empty()) return true;
    // One bought slot out of the list is enough: with {2, 5}, buying slot 5 alone opens the plot.
    for (int32_t index : requiredSlos)
        if (App::Player->levels.IsSlotBought(index)) return true;
    return false;
}

// Follows the slot record's building id into the player's generators. Null covers an empty slot as
// well as an id with no generator behind it, and ForgetMissingBuilding tells the two apart.
Generator* LevelSlotComponent::GetGenerator() const {
    auto* slot = SlotData();
    if (!slot || !slot->IsBuildingAssigned() || !App::Player) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(slot->buildingDataID);
    return it == datas.end() ? nullptr : &it->second;
}

GeneratorSlot* LevelSlotComponent::GetGeneratorSlot() const {
    return generatorSlot_.Get();
}

engine::Vec3 LevelSlotComponent::Doors() const {
    if (auto* door = Part(doors)) return door->transform().Position();
    return transform().Position();
}

engine::GameObject* LevelSlotComponent::ViewParent() const {
    return Part(viewParent);
}

// Clears a saved building id that no generator answers to, so the plot reads as empty and can be
// built on again. It is const for the component but writes to the player's save, and it runs
// before the slot is read in Set, OnTap and TryInitializeGeneratorSlot.
void LevelSlotComponent::ForgetMissingBuilding() const {
    auto* slot = SlotData();
    if (!slot || !slot->IsBuildingAssigned() || GetGenerator()) return;
    Log::Wrn(
        fmt::format("[LevelSlotComponent] Slot {} names building {} that does not exist; the slot is empty",
                    SlotIndex(), slot->buildingDataID));
    slot->buildingDataID = 0;
    slot->buildingTemplateID = 0;
}

void LevelSlotComponent::Set() {
    ForgetMissingBuilding();
    const bool bought = IsBought();
    auto* contentObject = Part(content);
    // A bought plot whose content already shows skips the availability test, so it is not hidden
    // again. Other plots get their collider and content switched together, and an unavailable one
    // stops there, as the parts below are not updated for it.
    if (!bought || (contentObject && !contentObject->ActiveSelf())) {
        const bool available = IsAvailable();
        if (auto* target = Part(slotCollider))
            if (auto* collider = target->GetComponent<engine::Collider>()) collider->SetEnabled(available);
        if (contentObject) contentObject->SetActive(available);
        if (!available) return;
    }
    // The price depends on how many slots were bought on the island, not on which plot this is.
    const Price price = App::Player ? App::Player->levels.GetSlotPrice() : Price();
    const bool affordable = App::Player && App::Player->inventory.HasEnough(price);
    auto* slot = SlotData();
    const bool empty = !slot || !slot->IsBuildingAssigned();
    // An unbought plot shows one of the two buy markers, depending on stock; a bought one shows
    // neither, and the building marker only while it is empty.
    Show(objBuyParcelActive, affordable && !bought);
    Show(objBuyParcelInactive, !affordable && !bought);
    Show(objSelectBuilding, bought && empty);
    Show(viewParent, bought);
    for (const auto& path : showWhenBought) Show(path, bought);
    for (const auto& path : showWhenNotBought) Show(path, !bought);
}

// Creates the building object from the slot's saved ids. It may be called repeatedly: it returns
// early when the plot is built already, when no building is assigned, or when the generator, its
// configuration or its prefab is missing.
void LevelSlotComponent::TryInitializeGeneratorSlot(bool playFX) {
    if (IsBuild()) return;
    ForgetMissingBuilding();
    auto* slot = SlotData();
    if (!slot || !slot->IsBuildingAssigned() || !App::Player) return;
    auto& generators = App::Player->generators;
    Generator* data = GetGenerator();
    auto configIt = generators.configs.find(slot->buildingTemplateID);
    if (!data || configIt == generators.configs.end() || !configIt->second) return;
    GeneratorConfig& config = *configIt->second;
    if (config.prefab.empty()) return;
    std::string error;
    auto tmpl = engine().LoadTemplate(config.prefab, &error);
    if (!tmpl) {
        Log::Err("[LevelSlotComponent] " + error);
        return;
    }
    auto* parent = ViewParent();
    engine::GameObject* object = nullptr;
    // A template that fails to instantiate is logged and leaves this plot without a building,
    // instead of the exception ending the caller.
    try {
        object = &engine().Instantiate(*tmpl, parent ? parent : &gameObject());
    } catch (const std::exception& e) {
        Log::Err(std::string("[LevelSlotComponent] ") + e.what());
        return;
    }
    // Puts the building at its parent's origin, whatever position the template carries.
    object->transform().localPosition = {};
    auto* building = object->GetComponent<GeneratorSlot>();
    if (!building) {
        Log::Err("[LevelSlotComponent] The template '" + config.prefab + "' has no GeneratorSlot");
        // Without a GeneratorSlot the object cannot work as a building, so it is removed rather
        // than left standing on the plot.
        engine().Destroy(*object);
        return;
    }
    // The id and the object are stored before OnBuildingBuild, so IsBuild is already true for
    // anything that call sets off.
    builtBuildingDataID = data->ID();
    generatorSlot_ = building;
    building->OnBuildingBuild(*data, config);
    if (playFX) {
        PlayFx(fxBought);
        ShakeCamera(0.5, 1.f);
        Vibrations::VibrateBuildingSpawnedOrDestroyed();
        AudioManager::PlayWrapperSFX(&AudioWrapper::impact_01);
    }
}

void LevelSlotComponent::OnGeneratorBought() {
    Set();
    TryInitializeGeneratorSlot(true);
}

void LevelSlotComponent::OnGeneratorSold(Generator& generator) {
    // The event reaches every subscribed plot; only the one holding this building goes on. An id
    // of 0 means nothing was built here.
    if (builtBuildingDataID == 0 || generator.ID() != builtBuildingDataID) return;
    // Both marks are cleared before Set, so IsBuild is false and the event handlers refresh this
    // plot again.
    builtBuildingDataID = 0;
    generatorSlot_.Reset();
    PlayFx(fxSold);
    ShakeCamera(0.5, 1.f);
    Vibrations::VibrateBuildingSpawnedOrDestroyed();
    AudioManager::PlayWrapperSFX(&AudioWrapper::explosion_01);
    Set();
}

void LevelSlotComponent::PlayFx(const std::string& path) {
    auto* fx = Part(path);
    if (!fx) return;
    fx->SetActive(true);
    // The effect may be destroyed within the second, so the delayed call holds a Ref and checks
    // it.
    engine::Ref<engine::GameObject> ref(fx);
    engine().Tweens().DelayedCall(1.0, [ref] {
        if (auto* object = ref.Get()) object->SetActive(false);
    });
}

// Goes by the plot's state: a locked land refuses, a built plot collects or opens its window, an
// unbought one is bought, and a bought empty one goes straight to the building choice.
void LevelSlotComponent::OnTap() {
    if (!App::Player) return;
    if (landConfig != 0) {
        auto it = App::Player->lands.datas.find(landConfig);
        if (it != App::Player->lands.datas.end() && !it->second.isUnlocked) {
            if (onTapRefused) onTapRefused(*this, TapRefusal::LandLocked);
            return;
        }
    }
    ForgetMissingBuilding();
    // Read only before BuyLevelSlot, whose new record can move the list this pointer goes into.
    auto* slot = SlotData();
    const bool bought = IsBought();
    if (bought && slot && slot->IsBuildingAssigned()) {
        auto* building = generatorSlot_.Get();
        // A building is assigned but its object was not created, so the tap ends here without an
        // event.
        if (!building) return;
        building->CollectTween();
        const auto* config = building->Config();
        // A barrack opens its popup at once; another building opens its window only when
        // TryCollectAll returns false.
        if (config && config->isBarrack) {
            UIBarrackPopup::OpenFor(building->DataID());
        } else if (!building->TryCollectAll()) {
            building->OpenBuildingWindow();
        }
        Events::OnGeneratorTapped.Raise(*building);
        return;
    }
    if (!bought) {
        const Price price = App::Player->levels.GetSlotPrice();
        // Tested ahead of the purchase so that the refusal goes through onTapRefused; BuyLevelSlot
        // would answer a failed payment with its own popup.
        if (!App::Player->inventory.HasEnough(price)) {
            if (onTapRefused) onTapRefused(*this, TapRefusal::Unaffordable);
            return;
        }
        // After a successful purchase the same tap carries on to the building choice.
        if (!App::Player->levels.BuyLevelSlot(SlotIndex(), true)) return;
    }
    // The slot index and the current plot are both set before the window opens, so it can read
    // them from the start.
    UIBuildingSelectionPopup::selectedSlotIndex = SlotIndex();
    SetCurrent(this);
    if (auto* windows = WindowManager::Instance()) windows->Open(WindowID::BuildingSelectionPopup);
}

void LevelSlotComponent::OnUnavailableTap() {
    // Bought or available plots are left to OnTap; only a closed plot gives a reason here.
    if (IsBought() || IsAvailable() || !onTapRefused) return;
    bool landLocked = false;
    if (App::Player && landConfig != 0) {
        auto it = App::Player->lands.datas.find(landConfig);
        landLocked = it != App::Player->lands.datas.end() && !it->second.isUnlocked;
    }
    // A locked land is named ahead of missing required slots when both apply.
    onTapRefused(*this, landLocked ? TapRefusal::LandLocked : TapRefusal::Unavailable);
}

// Unlike a tap, a hold opens the window without collecting and raises no tapped event. A plot
// without a building ignores it.
void LevelSlotComponent::OnHold() {
    auto* building = generatorSlot_.Get();
    if (!building) return;
    const auto* config = building->Config();
    if (config && config->isBarrack) {
        UIBarrackPopup::OpenFor(building->DataID());
        return;
    }
    building->OpenBuildingWindow();
}

}  // namespace archipel
