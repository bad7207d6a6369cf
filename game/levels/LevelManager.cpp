/*
 * Keeps the unlocked islands and bought slots, and runs the loading, unloading and intro of the
 * island scene. Initialize comes first, because templates are looked up in the configuration it
 * fetches. LoadLevel then sets the current template and id, on which the slot calls without a map
 * id depend. The current template points into the configuration's list, so that list must not
 * change while an island is loaded.
 */
#include "game/levels/LevelManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/InputManager.h"
#include "core/app/Log.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/configs/LevelTemplate.h"
#include "core/configs/LevelsConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/camera/CameraController.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

namespace {
// A function-local static is built on first use, so the list exists whatever the order in which
// static objects initialise.
std::vector<LevelSlotComponent*>& Slots() {
    static std::vector<LevelSlotComponent*> slots;
    return slots;
}
const bool levelManagerRegistered = [] {
    // The list holds raw pointers and owns nothing, so the reset only forgets the components.
    engine::Engine::AddStaticReset([] { Slots().clear(); });
    return true;
}();
}  // namespace

void LevelManager::Initialize() {
    (void)levelManagerRegistered;
    auto* registry = MasterConfig::Current();
    levelsConfig_ = registry ? registry->Get<LevelsConfig>() : nullptr;
    if (!levelsConfig_) return;
    // Islands already unlocked in the save are passed over, so no second unlock is reported for
    // them.
    for (const auto& level : levelsConfig_->levelTemplates)
        if (level.startsUnlocked && !IsLevelUnlocked(level.id)) Unlock(level.id);
}

// Returns true only when the island changes to unlocked. The record is written before the event,
// so listeners can already look it up.
bool LevelManager::Unlock(uint64_t levelTplID) {
    if (auto* existing = GetLevelData(levelTplID)) {
        if (existing->isUnlocked) return false;
        // A locked record is unlocked in place; a second record for the island would split its slots.
        existing->isUnlocked = true;
    } else {
        LevelData data;
        data.SetID(levelTplID);
        data.isUnlocked = true;
        levelDatas.push_back(data);
    }
    AnalConsts::MapUnlocked(levelTplID);
    Events::OnLevelUnlocked.Raise(levelTplID);
    return true;
}

bool LevelManager::IsLevelUnlocked(uint64_t levelTplID) const {
    for (const auto& d : levelDatas)
        if (d.ID() == levelTplID) return d.isUnlocked;
    return false;
}

// The pointer goes into levelDatas. Unlock may append to that vector and move its records, so do
// not hold the pointer across such a call.
LevelData* LevelManager::GetLevelData(uint64_t id) {
    for (auto& d : levelDatas)
        if (d.ID() == id) return &d;
    return nullptr;
}

const LevelTemplate* LevelManager::GetLevelTemplate(uint64_t id) const {
    if (!levelsConfig_) return nullptr;
    for (const auto& t : levelsConfig_->levelTemplates)
        if (t.id == id) return &t;
    return nullptr;
}

// Returns -1 both for an unknown id and when there is no configuration.
int32_t LevelManager::GetLevelTemplateIndex(uint64_t id) const {
    if (!levelsConfig_) return -1;
    const auto& list = levelsConfig_->levelTemplates;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int32_t>(i);
    return -1;
}

std::vector<LevelTemplate> LevelManager::GetAllLevelTemplates() const {
    return levelsConfig_ ? levelsConfig_->levelTemplates : std::vector<LevelTemplate>{};
}

LevelData* LevelManager::CurrentLevelData() {
    // May be null while an island is loaded, since loading does not create a record; Unlock does.
    return currentTemplate_ ? GetLevelData(currentLevelId_) : nullptr;
}

const LevelSlotData* LevelManager::FindSlot(uint64_t mapID, int32_t slotIndex) const {
    // 0 is what LoadedIsland returns when no island is loaded, so that result can be passed in
    // directly.
    if (mapID == 0) return nullptr;
    for (const auto& slot : levelSlotDatas)
        if (slot.mapID == mapID && slot.slotIndex == slotIndex) return &slot;
    return nullptr;
}

uint64_t LevelManager::LoadedIsland() const {
    return currentTemplate_ ? currentTemplate_->id : 0;
}

bool LevelManager::SlotBought(uint64_t mapID, int32_t slotIndex) const {
    const LevelSlotData* slot = FindSlot(mapID, slotIndex);
    return slot && slot->isBought;
}

uint64_t LevelManager::SlotBuilding(uint64_t mapID, int32_t slotIndex) const {
    const LevelSlotData* slot = FindSlot(mapID, slotIndex);
    return slot ? slot->buildingDataID : 0;
}

void LevelManager::SetSlotBuilding(uint64_t mapID, int32_t slotIndex, uint64_t dataID, uint64_t templateID) {
    // FindSlot is const because the const queries share it; the record belongs to this non-const
    // object, so casting const away is allowed. A slot without a record is left alone, so a
    // building can only be assigned once the slot has one.
    if (auto* slot = const_cast<LevelSlotData*>(FindSlot(mapID, slotIndex))) {
        slot->buildingDataID = dataID;
        slot->buildingTemplateID = templateID;
    }
}

Price LevelManager::GetSlotPrice() const {
    if (!currentTemplate_) return Price();
    for (const auto& d : levelDatas)
        if (d.ID() == currentLevelId_) return d.GetSlotPrice(*currentTemplate_);
    // An island without a record is priced as if no slot had been bought, which gives the first
    // entry of its price list.
    LevelData none;
    return none.GetSlotPrice(*currentTemplate_);
}

bool LevelManager::IsSlotBought(int32_t slotIndex) const {
    if (!currentTemplate_) return false;
    for (const auto& s : levelSlotDatas)
        if (s.slotIndex == slotIndex && s.mapID == currentLevelId_ && s.isBought) return true;
    return false;
}

// The pointer goes into levelSlotDatas, so buying or granting another slot can invalidate it.
LevelSlotData* LevelManager::GetLevelSlotData(int32_t slotIndex) {
    if (!currentTemplate_) return nullptr;
    for (auto& s : levelSlotDatas)
        if (s.slotIndex == slotIndex && s.mapID == currentLevelId_) return &s;
    return nullptr;
}

// The order matters: the price is taken from the old purchase count, and a failed payment returns
// before any record is written. With `pay` false neither the price nor the player is looked at.
ActionResult LevelManager::BuyLevelSlot(int32_t slotIndex, bool pay) {
    if (!currentTemplate_) return ActionResult::Refused("no island is loaded");
    if (IsSlotBought(slotIndex))
        return ActionResult::Refused(fmt::format("slot {} is bought already", slotIndex));
    if (pay) {
        const Price price = GetSlotPrice();
        auto paid =
            App::Player ? App::Player->inventory.Pay(price) : ActionResult::Refused("there is no player");
        if (!paid) {
            UINotEnoughPopup::Show(price);
            return paid;
        }
    }
    LevelSlotData slot;
    slot.isBought = true;
    slot.slotIndex = slotIndex;
    slot.mapID = currentLevelId_;
    levelSlotDatas.push_back(slot);
    // Counted before the event, so listeners that read GetSlotPrice get the price of the following
    // slot: after the first purchase the count is 1 and the second list entry applies.
    if (auto* data = CurrentLevelData()) ++data->slotBoughtCount;
    AnalConsts::LevelSlotBought(slotIndex, currentTemplate_->id);
    Events::OnLevelSlotBought.Raise(slotIndex);
    return ActionResult::Done();
}

// The callback is taken by value because the routine outlives the call and needs its own copy
// across the frames. If the island is not configured or its scene fails to load, the routine ends
// without calling it.
engine::Routine LevelManager::LoadLevel(uint64_t levelTplID, std::function<void()> onComplete) {
    // Asking for the island that is already loaded skips straight to the callback, with no reload
    // and no OnLevelLoaded event.
    if (!(currentTemplate_ && currentTemplate_->id == levelTplID)) {
        progress_ = 0.f;
        // Has to finish before the new template and id are set, because unloading clears both.
        co_await UnloadCurrentLevel();
        currentTemplate_ = GetLevelTemplate(levelTplID);
        currentLevelId_ = levelTplID;
        if (!currentTemplate_) {
            Log::Err("[LevelManager] Island " + std::to_string(levelTplID) + " is not configured");
            co_return;
        }
        // Granted before the scene loads, so that plots waking with the scene find their starting
        // slots bought. The template must be set by now, as GrantStartingSlots reads it unchecked.
        GrantStartingSlots();
        auto& engine = engine::Engine::Current();
        // Scenes load at once here; the frame keeps the routine's shape of an asynchronous load.
        if (auto error = engine.LoadScene(currentTemplate_->sceneReference)) {
            Log::Err("[LevelManager] " + *error);
            // Back to the state of no island, so the slot queries stop answering for a scene that
            // did not load.
            currentTemplate_ = nullptr;
            currentLevelId_ = 0;
            co_return;
        }
        progress_ = 0.9f;
        co_await engine::NextFrame{};
        loadedScene_ = currentTemplate_->sceneReference;
        engine.SetActiveScene(loadedScene_);
        lastPlayedLevelTplID = levelTplID;
        co_await engine::NextFrame{};
        progress_ = 1.f;
        Events::OnLevelLoaded.Raise();
    }
    if (onComplete) onComplete();
}

void LevelManager::GrantStartingSlots() {
    for (int32_t index : currentTemplate_->startingSlots) {
        // Keeps later loads of the same island from adding a second record. Granted slots do not
        // raise slotBoughtCount, so they leave the price of the next slot unchanged.
        if (IsSlotBought(index)) continue;
        LevelSlotData slot;
        slot.isBought = true;
        slot.slotIndex = index;
        slot.mapID = currentLevelId_;
        levelSlotDatas.push_back(slot);
    }
}

engine::Routine LevelManager::UnloadCurrentLevel() {
    auto& engine = engine::Engine::Current();
    if (loadedScene_.empty() || !engine.GetScene(loadedScene_)) co_return;
    engine.UnloadScene(loadedScene_);
    // The template and id stay set for one more frame after the unload, so code running in that
    // frame still finds them.
    co_await engine::NextFrame{};
    currentTemplate_ = nullptr;
    currentLevelId_ = 0;
    loadedScene_.clear();
    co_await engine::NextFrame{};
}

void LevelManager::OnLevelLoaded() {
    AudioManager::PlayWrapperSFX(&AudioWrapper::worldIntro);
    // Set before the zoom starts, because OnIntroComplete returns at once without it, also when it
    // is called directly for lack of a camera.
    introPlaying_ = true;
    if (GM::Camera)
        GM::Camera->IntroZoom([this] { OnIntroComplete(); });
    else
        OnIntroComplete();
}

void LevelManager::OnIntroComplete() {
    // A second completion does nothing, so music, UI and events start once per intro.
    if (!introPlaying_) return;
    introPlaying_ = false;
    if (auto* audio = AudioManager::Current()) audio->PlayNextMusicTrack(1.0);
    if (auto* windows = WindowManager::Instance()) windows->ShowUI();
    if (App::Input) App::Input->BlockInput(false);
    Events::OnLevelAnimationComplete.Raise();
    // The flag is not among the saved fields, so the first-load event comes once for each manager
    // object, after the general one.
    if (firstLoad_) {
        firstLoad_ = false;
        Events::OnFirstLevelAnimationComplete.Raise();
    }
}

void LevelManager::AddSlotComponent(LevelSlotComponent* slot) {
    if (slot && std::find(Slots().begin(), Slots().end(), slot) == Slots().end()) Slots().push_back(slot);
}

void LevelManager::RemoveSlotComponent(LevelSlotComponent* slot) {
    std::erase(Slots(), slot);
}

const std::vector<LevelSlotComponent*>& LevelManager::SlotComponents() {
    return Slots();
}

// Rebuilds the whole list from the engine before searching, so it replaces whatever the add and
// remove calls had gathered. Without an engine the list ends up empty and the result is null.
LevelSlotComponent* LevelManager::GetSlotCompoenent(int32_t slotIndex) {
    Slots().clear();
    if (auto* engine = engine::Engine::CurrentOrNull())
        for (auto* slot : engine->FindObjectsOfType<LevelSlotComponent>(true)) Slots().push_back(slot);
    for (auto* slot : Slots())
        if (slot->SlotIndex() == slotIndex) return slot;
    return nullptr;
}

}  // namespace archipel
