/*
 * Draws the rows for ships out at sea and passes their skip and claim presses on. The list picks
 * the ships whose expedition record still exists, and each slot copies the expedition id from its
 * ship in Set. Timers, clicks and redraws then look the record up again by that id instead of
 * holding a pointer to it. Expedition events rebuild the list, a one-second event refreshes the
 * texts, and the progress bar moves by frame time between those refreshes. Set has to run before
 * the other slot methods have anything to work with.
 */
#include "game/expeditions/UIShipOnExpeditionList.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/IntExtensions.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UIAnimSequence.h"
#include "core/ui/UIParts.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/UIExpeditionList.h"
#include "game/generators/InfoBox.h"
#include "game/rewards/Ads.h"
#include "game/rewards/UIWatchAdPopup.h"

namespace archipel {

namespace {
ExpeditionsManager* OnExpManager() {
    // Null while no player is loaded. Callers treat that like a missing expedition, or show zero
    // values.
    return App::Player ? &App::Player->expeditions : nullptr;
}

engine::GameObject& OnExpChild(engine::GameObject& parent, const std::string& name) {
    // A child placed in the scene wins over a new one, so running this again for the same name
    // reuses the object.
    if (auto* child = parent.Find(name)) return *child;
    return parent.engine().CreateObject(name, &parent);
}
}  // namespace

// ---------------------------------------------------------------- slot

std::string UIShipOnExpeditionSlot::AdSkipText() {
    const auto* manager = OnExpManager();
    // Only whole minutes are kept: 90 seconds reads as 1 min and 1800 as 30 min.
    const int32_t minutes = manager ? manager->balance.adSkipDuration / 60 : 0;
    return LanguageExtensions::Format("Skip\n<size=50%>({0} min)</size>", minutes);
}

std::string UIShipOnExpeditionSlot::PremiumSkipText(const Expedition& expedition) {
    const auto* manager = OnExpManager();
    const Price price = manager ? manager->SkipPrice(expedition) : Price();
    return LanguageExtensions::Format("Skip <sprite=2>{0}", price.ToString());
}

void UIShipOnExpeditionSlot::Awake() {
    EnsureParts();
}

void UIShipOnExpeditionSlot::EnsureParts() {
    // A set btnClaim means the parts are already wired. Awake, OnEnable and Set all come through
    // here, and without this return each pass would add another listener, so one press would run
    // its handler several times.
    if (btnClaim) return;
    auto make = [this](const char* name, const std::string& label, ActionResult (UIShipOnExpeditionSlot::*click)()) {
        auto& button = UIParts::Child<MButton>(gameObject(), name);
        button.Set(label);
        // The handler's ActionResult is dropped here, so the button itself shows nothing for a
        // refusal.
        button.AddListener([this, click] { (this->*click)(); });
        return &button;
    };
    btnSkipPremium = make("BtnSkipPremium", Lang::GetText("Skip"), &UIShipOnExpeditionSlot::OnClickSkipPremium);
    btnSkipAd = make("BtnSkipAd", Lang::GetText("Skip"), &UIShipOnExpeditionSlot::OnClickSkipAd);
    btnClaim = make("BtnClaim", Lang::GetText("Claim"), &UIShipOnExpeditionSlot::OnClickClaim);
    icons = UIParts::Children<UIIcon>(OnExpChild(gameObject(), "Icons"), kRewardIcons, "Icon");
    showSequence = &UIParts::Child<UIAnimSequence>(gameObject(), "ShowSequence");
}

void UIShipOnExpeditionSlot::OnEnable() {
    EnsureParts();
    subscriptions_.Add(Events::OnEverySecond, [this] { UpdateTimer(); });
    subscriptions_.Add(Events::OnExpeditionSkipped, [this](uint64_t id) {
        // The event reaches every enabled row. Rows without an expedition hold 0, so an id of 0
        // must not count as a match.
        if (id == 0 || id != expedition) return;
        // Update only adds frame time, so the jump a skip makes in the remaining time reaches the
        // bar through this full recalculation.
        Set();
        AudioManager::PlayWrapperSFX(&AudioWrapper::buff_01);
    });
    if (auto* sequence = showSequence.Get()) sequence->StartSeq();
}

void UIShipOnExpeditionSlot::OnDisable() {
    subscriptions_.Clear();
    // Zero makes Update return at once until Set fills the duration in again.
    secondsToEnd = 0.f;
}

Ship* UIShipOnExpeditionSlot::GetShip() const {
    // ID 0 stands for a slot with no ship. The result points into the player's own data, so it is
    // fetched for each use and not stored.
    if (!App::Player || ID == 0) return nullptr;
    auto& ships = App::Player->ships.datas;
    auto it = ships.find(ID);
    return it == ships.end() ? nullptr : &it->second;
}

Expedition* UIShipOnExpeditionSlot::GetExpedition() const {
    auto* manager = OnExpManager();
    if (!manager || expedition == 0) return nullptr;
    auto it = manager->datas.find(expedition);
    return it == manager->datas.end() ? nullptr : &it->second;
}

void UIShipOnExpeditionSlot::Set() {
    EnsureParts();
    const Ship* ship = GetShip();
    // This must come before GetExpedition, which searches by this field. A slot without a ship
    // gets 0 and so finds no record.
    expedition = ship ? ship->expeditionID : 0;
    const Expedition* e = GetExpedition();
    const ExpeditionConfig* config = e ? e->Config() : nullptr;
    const bool running = e && e->state == ExpeditionState::InProgress;
    const bool ready = e && e->state == ExpeditionState::ReadyForClaim;
    // The two flags cannot both be true. In any other state, or without a record, all three
    // buttons are hidden.
    objComplete = ready;
    imgWorkingAnimation = running;
    imgShipIcon.sprite = ship && ship->Config() ? ship->Config()->icon : std::string();
    if (auto* button = btnSkipAd.Get()) {
        button->Set(AdSkipText());
        button->gameObject().SetActive(running);
    }
    if (auto* button = btnSkipPremium.Get()) button->gameObject().SetActive(running);
    if (auto* button = btnClaim.Get()) button->gameObject().SetActive(ready);
    secondsToEnd = e ? static_cast<float>(e->duration) : 0.f;
    // The bar resumes from the record: with a duration of 600 and 450 seconds left, 150 have run
    // and the bar starts at 0.25. A duration of zero skips the division and gives a full bar only
    // when the expedition is ready.
    progressTimer = e ? static_cast<float>(e->duration - e->SecondsLeft()) : 0.f;
    progressBar = secondsToEnd > 0.f ? std::clamp(progressTimer / secondsToEnd, 0.f, 1.f) : (ready ? 1.f : 0.f);
    ExpeditionRewardIcons::Set(icons, config);
    // Called last so the texts are right without waiting for the next second, and so a ready
    // expedition ends with a full bar whatever was computed above.
    UpdateTimer();
}

void UIShipOnExpeditionSlot::UpdateTimer() {
    const Expedition* e = GetExpedition();
    if (!e) {
        txtTimeLeft.text.clear();
        return;
    }
    if (e->state == ExpeditionState::ReadyForClaim) {
        progressBar = 1.f;
        txtTimeLeft.text = Lang::GetText("Expedition Complete");
        return;
    }
    txtTimeLeft.text = IntExtensions::Time(e->SecondsLeft(), true);
    // The price is asked for again on each refresh, so the label follows what SkipPrice returns
    // for the expedition now.
    if (auto* button = btnSkipPremium.Get()) button->Set(PremiumSkipText(*e));
}

void UIShipOnExpeditionSlot::Update() {
    if (secondsToEnd <= 0.f) return;
    const Expedition* e = GetExpedition();
    if (!e || e->state != ExpeditionState::InProgress) return;
    // The bar uses the time gathered up to the previous frame. The clamp holds it at 1 if the
    // frame times add up to the duration before the record changes state.
    progressBar = std::clamp(progressTimer / secondsToEnd, 0.f, 1.f);
    progressTimer += static_cast<float>(engine().Time().deltaTime);
}

ActionResult UIShipOnExpeditionSlot::OnClickSkipPremium() {
    auto* manager = OnExpManager();
    // The stored id can outlive its record, so the lookup is repeated at the press. Whatever Skip
    // answers is passed back unchanged.
    if (!manager || !GetExpedition()) return ActionResult::Refused("the ship is on no expedition");
    return manager->Skip(expedition, true);
}

ActionResult UIShipOnExpeditionSlot::OnClickSkipAd() {
    const Expedition* e = GetExpedition();
    if (!e || e->state != ExpeditionState::InProgress) return ActionResult::Refused("the expedition is not running");
    // The id is copied because the advertisement ends later, when this row may have been rebuilt.
    // The callback uses neither the slot nor the record pointer, and asks for the manager again.
    const uint64_t id = e->ID();
    auto skip = [id] {
        if (auto* manager = OnExpManager()) manager->Skip(id, false);
    };
    auto watch = [skip] {
        Ads::Watch(
            kAdPlacement, [] { InfoBox::ShowText(Lang::GetText("The advertisement was not shown")); }, skip);
    };
    // If Show returns false, the advertisement is started directly, so the press still leads to
    // it.
    if (!UIWatchAdPopup::Show(kAdPlacement, watch)) watch();
    // Done means the offer was made. The skip itself happens only when the callback runs.
    return ActionResult::Done();
}

ActionResult UIShipOnExpeditionSlot::OnClickClaim() {
    auto* manager = OnExpManager();
    if (!manager || !GetExpedition()) return ActionResult::Refused("the ship is on no expedition");
    return manager->ClaimRewards(expedition);
}

OrderedJson UIShipOnExpeditionSlot::Describe() const {
    OrderedJson out = OrderedJson::object();
    const Ship* ship = GetShip();
    const Expedition* e = GetExpedition();
    // Missing records give empty strings, while a missing button leaves its key out altogether.
    out["ship"] = ship && ship->Config() ? ship->Config()->name : std::string();
    out["expedition"] = e && e->Config() ? e->Config()->name : std::string();
    out["timeLeft"] = txtTimeLeft.text;
    out["complete"] = objComplete;
    out["progressBar"] = progressBar;
    out["working"] = imgWorkingAnimation;
    out["secondsToEnd"] = secondsToEnd;
    out["progressTimer"] = progressTimer;
    out["rewards"] = ExpeditionRewardIcons::Describe(icons);
    if (auto* button = btnSkipPremium.Get()) out["skipPremium"] = button->Describe();
    if (auto* button = btnSkipAd.Get()) out["skipAd"] = button->Describe();
    if (auto* button = btnClaim.Get()) out["claim"] = button->Describe();
    return out;
}

// ---------------------------------------------------------------- list

void UIShipOnExpeditionList::Awake() {
    // Only what is still unset gets a default, so references already filled in are kept.
    if (!content) content = &OnExpChild(gameObject(), "Content");
    if (!slot) slot = engine::Template{"ShipOnExpeditionSlot", {{"name", "ShipOnExpeditionSlot"}}};
    if (!wholeContent) wholeContent = &gameObject();
}

void UIShipOnExpeditionList::OnEnable() {
    // The id is ignored: a change to any one expedition rebuilds the whole list.
    auto rebuild = [this](uint64_t) { SetupList(true); };
    subscriptions_.Add(Events::OnExpeditionStarted, rebuild);
    subscriptions_.Add(Events::OnExpeditionEnded, rebuild);
    subscriptions_.Add(Events::OnExpeditionCompleted, rebuild);
    subscriptions_.Add(Events::OnExpeditionSkipped, rebuild);
    UITList::OnEnable();
}

void UIShipOnExpeditionList::OnDisable() {
    subscriptions_.Clear();
    // Drops a layout call still waiting from OnComplete, which is linked to this same id. The
    // engine is checked first because there may be none by now.
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->Tweens().Kill(InstanceId());
}

std::vector<Ship*> UIShipOnExpeditionList::GetItems() {
    if (!App::Player) return {};
    // A ship whose expedition record is gone has nothing to show.
    std::vector<Ship*> out;
    auto& datas = App::Player->expeditions.datas;
    for (auto* ship : App::Player->ships.GetOnExpedition())
        if (datas.count(ship->expeditionID) != 0) out.push_back(ship);
    return out;
}

void UIShipOnExpeditionList::OnComplete() {
    objNoExp = items.empty();
    engine::Ref<UIShipOnExpeditionList> self(this);
    // A new build cancels the waiting call, so builds close together share one layout pass: with
    // two builds 0.02 seconds apart, layoutBuilds rises once, 0.05 seconds after the second.
    engine().Tweens().Kill(InstanceId());
    engine()
        .Tweens()
        .DelayedCall(kLayoutDelaySeconds,
                     [self] {
                         if (auto* list = self.Get()) ++list->layoutBuilds;
                     })
        .SetLink(InstanceId());
    UITList::OnComplete();
}

UIShipOnExpeditionSlot* UIShipOnExpeditionList::SlotOfExpedition(uint64_t expeditionID) const {
    // Rows without an expedition hold 0, so asking for 0 must find nothing instead of the first
    // such row.
    for (auto* row : slots)
        if (row && expeditionID != 0 && row->expedition == expeditionID) return row;
    return nullptr;
}

std::vector<const UIShipOnExpeditionSlot*> UIShipOnExpeditionList::Rows() const {
    std::vector<const UIShipOnExpeditionSlot*> out;
    // Slots whose expedition can no longer be found are left out, so Describe lists only rows with
    // a live record.
    for (auto* row : slots)
        if (row && row->GetExpedition()) out.push_back(row);
    return out;
}

OrderedJson UIShipOnExpeditionList::Describe() const {
    OrderedJson out = OrderedJson::object();
    OrderedJson rows = OrderedJson::array();
    for (const auto* row : Rows()) rows.push_back(row->Describe());
    out["slots"] = std::move(rows);
    out["noExp"] = objNoExp;
    out["layoutBuilds"] = layoutBuilds;
    return out;
}

}  // namespace archipel
