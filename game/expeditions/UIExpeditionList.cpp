/*
 * Lists the expeditions a player can start and handles the paid reset of the finished ones. The
 * list takes its records from the player's ExpeditionsManager, sorts them by duration and gives
 * them to rows that hold an id and look the record up again whenever they need it. Start, end and
 * completion events drive the redraws, and a tick every second moves the countdown. Selecting a
 * row stores the expedition's id in the manager and opens the ship choice, which reads the id from
 * there. Parts must exist before anything is drawn, so the drawing methods call EnsureParts
 * themselves.
 */
#include "game/expeditions/UIExpeditionList.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/MButton.h"
#include "core/ui/UIParts.h"
#include "core/ui/WindowManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/ShipReward.h"
#include "game/generators/InfoBox.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {
// Null without a loaded player, so callers check the result before using it.
ExpeditionsManager* ExpListManager() {
    return App::Player ? &App::Player->expeditions : nullptr;
}

// Prefers a child the scene already has and creates one only when the name is not found.
engine::GameObject& ExpListChild(engine::GameObject& parent, const std::string& name) {
    if (auto* child = parent.Find(name)) return *child;
    return parent.engine().CreateObject(name, &parent);
}

// Id 0 means no expedition. The result points into the manager's own records, so callers look it
// up again for each use instead of keeping it.
Expedition* ExpListFind(uint64_t id) {
    auto* manager = ExpListManager();
    if (!manager || id == 0) return nullptr;
    auto it = manager->datas.find(id);
    return it == manager->datas.end() ? nullptr : &it->second;
}
}  // namespace

// ---------------------------------------------------------------- reward icons

void ExpeditionRewardIcons::Set(const std::vector<UIIcon*>& icons, const ExpeditionConfig* config) {
    // Null rewards are dropped before icons are assigned, so they leave no gap: rewards A, null, B
    // on three icons show A, B and one hidden icon. A null config leaves the list empty and hides
    // every icon. Rewards beyond the number of icons are not shown.
    std::vector<const Reward*> rewards;
    if (config)
        for (const auto& reward : config->rewards)
            if (reward) rewards.push_back(reward.get());
    for (size_t i = 0; i < icons.size(); ++i) {
        UIIcon* icon = icons[i];
        if (!icon) continue;
        if (i < rewards.size())
            icon->Set(rewards[i]);
        else
            icon->Hide();
    }
}

std::string ExpeditionRewardIcons::Text(const ExpeditionConfig& config) {
    const auto* registry = MasterConfig::Current();
    const auto* sprites = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    std::string out;
    for (const auto& reward : config.rewards) {
        if (!reward) continue;
        std::string part;
        if (auto* item = dynamic_cast<const ItemReward*>(reward.get())) {
            const double amount = item->ShownAmount();
            // Without the icons config the sprite is 0, which takes the same path as an item that
            // has no sprite: the amount followed by the translated title.
            const int32_t sprite = sprites ? sprites->GetItemSpriteIndex(item->item.id) : 0;
            if (sprite > 0) {
                part = ItemIconsConfig::SpriteText(sprite) + " " + NumberUtils::Format(amount);
            } else {
                const ItemConfig* kind = ItemDatabase::FindAnywhere(item->item.id);
                part = NumberUtils::Format(amount) + " " + (kind ? Lang::GetText(kind->title) : "");
            }
        } else if (auto* ship = dynamic_cast<const ShipReward*>(reward.get())) {
            const ShipConfig* kind = ship->config.Get();
            part = kind ? Lang::GetText(kind->title) : "";
        }
        // A reward of another type, or a ship whose config is missing, yields no text. Skipping it
        // here keeps a stray separator out of the line.
        if (part.empty()) continue;
        out += (out.empty() ? "" : "   ") + part;
    }
    return out;
}

OrderedJson ExpeditionRewardIcons::Describe(const std::vector<UIIcon*>& icons) {
    OrderedJson out = OrderedJson::array();
    for (const UIIcon* icon : icons)
        if (icon && icon->IsShown()) out.push_back(icon->Describe());
    return out;
}

// ---------------------------------------------------------------- slot

void UIExpeditionSlot::Awake() {
    EnsureParts();
}

void UIExpeditionSlot::EnsureParts() {
    // The button doubles as the mark that the parts are made. Awake and Refresh both come through
    // here, and without this check each pass would add another click listener, so one click would
    // select several times.
    if (btnSelect) return;
    auto& button = UIParts::Child<MButton>(gameObject(), "BtnSelect");
    btnSelect = &button;
    button.Set(Lang::GetText("Send a ship"));
    button.AddListener([this] { OnClickSelect(); });
    icons = UIParts::Children<UIIcon>(ExpListChild(gameObject(), "Icons"), kRewardIcons, "Icon");
}

void UIExpeditionSlot::OnEnable() {
    // An event with id 0 concerns every row; any other id refreshes just the row that shows that
    // expedition.
    auto refresh = [this](uint64_t id) {
        if (id == ID || id == 0) Refresh();
    };
    subscriptions_.Add(Events::OnExpeditionStarted, refresh);
    subscriptions_.Add(Events::OnExpeditionEnded, refresh);
    subscriptions_.Add(Events::OnExpeditionCompleted, refresh);
}

void UIExpeditionSlot::OnDisable() {
    // The handlers capture this, so they are dropped while the row is disabled; OnEnable adds them
    // again.
    subscriptions_.Clear();
}

Expedition* UIExpeditionSlot::GetExpedition() const {
    return ExpListFind(ID);
}

void UIExpeditionSlot::Set() {
    Refresh();
}

void UIExpeditionSlot::Refresh() {
    EnsureParts();
    const Expedition* expedition = GetExpedition();
    const ExpeditionConfig* config = expedition ? expedition->Config() : nullptr;
    // With no record or no config the row is blanked completely, so nothing of an expedition it
    // showed earlier stays visible.
    if (!config) {
        txtTitle.text.clear();
        txtTimer.text.clear();
        imgIcon.sprite.clear();
        objComplete = objInProgress = false;
        ExpeditionRewardIcons::Set(icons, nullptr);
        return;
    }
    txtTitle.text = Lang::GetText(config->title);
    imgIcon.sprite = config->icon;
    // Ready and claimed share one mark and running has the other, so at most one of the two flags
    // is set. Any other state leaves both off.
    objComplete = expedition->state == ExpeditionState::ReadyForClaim ||
                  expedition->state == ExpeditionState::Completed;
    objInProgress = expedition->state == ExpeditionState::InProgress;
    ExpeditionRewardIcons::Set(icons, config);
    txtTimer.text = IntExtensions::Time(config->duration, true);
}

// Checks run from the expedition itself to the ships, and the first failure decides the reason.
// The click listener ignores the result; the panel's "Select" button turns a refusal into an
// error.
ActionResult UIExpeditionSlot::OnClickSelect() {
    auto* manager = ExpListManager();
    Expedition* expedition = GetExpedition();
    if (!manager || !expedition) return ActionResult::Refused("there is no such expedition");
    if (!manager->IsOffered(expedition->ID()))
        return ActionResult::Refused("the expedition is not offered now");
    if (App::Player->ships.GetAvailable().empty()) {
        InfoBox::ShowText(Lang::GetText(kAllShipsOut));
        return ActionResult::Refused(kAllShipsOut);
    }
    // The id must be stored before the window opens, because the ship list sorts by, and shows
    // times for, the selected expedition and is empty while the id is 0.
    manager->selectedExpeditionID = expedition->ID();
    if (auto* windows = WindowManager::Instance()) windows->Open(WindowID::ShipListPopup);
    return ActionResult::Done();
}

OrderedJson UIExpeditionSlot::Describe() const {
    OrderedJson out = OrderedJson::object();
    const Expedition* expedition = GetExpedition();
    out["id"] = ID;
    out["name"] = expedition && expedition->Config() ? expedition->Config()->name : std::string();
    out["title"] = txtTitle.text;
    out["timer"] = txtTimer.text;
    out["icon"] = imgIcon.sprite;
    out["complete"] = objComplete;
    out["inProgress"] = objInProgress;
    out["rewards"] = ExpeditionRewardIcons::Describe(icons);
    if (auto* button = btnSelect.Get()) out["select"] = button->Describe();
    return out;
}

// ---------------------------------------------------------------- list

std::vector<Expedition*> UIExpeditionList::OfferedExpeditions() {
    auto* manager = ExpListManager();
    if (!manager) return {};
    auto list = manager->GetAvailable();
    // A stable sort keeps the manager's order among equal durations, so durations 60, 30, 60
    // become 30, first 60, second 60. The comparison reads Config() directly, so it relies on
    // GetAvailable returning records that have one.
    std::stable_sort(list.begin(), list.end(), [](const Expedition* a, const Expedition* b) {
        return a->Config()->duration < b->Config()->duration;
    });
    return list;
}

std::string UIExpeditionList::ResetText() {
    const auto* manager = ExpListManager();
    return LanguageExtensions::Format("Reset <sprite=2>{0}",
                                      NumberUtils::ToPrice(manager ? manager->balance.resetPrice : 0.0));
}

bool UIExpeditionList::IsResetOffered() {
    auto* manager = ExpListManager();
    return manager && manager->AreAllExpeditionsComplete() && TutorialHelper::IsInitialCompleted();
}

void UIExpeditionList::Awake() {
    EnsureParts();
}

void UIExpeditionList::EnsureParts() {
    // Guards the reset listener against being added twice. Content and slot template are filled in
    // only where the scene has not set them.
    if (btnReset) return;
    if (!content) content = &ExpListChild(gameObject(), "Content");
    if (!slot) slot = engine::Template{"ExpeditionSlot", {{"name", "ExpeditionSlot"}}};
    auto& button = UIParts::Child<MButton>(gameObject(), "BtnReset");
    btnReset = &button;
    button.AddListener([this] { OnClickReset(); });
}

void UIExpeditionList::OnEnable() {
    EnsureParts();
    // The id is ignored because a start or a claim can change which expeditions are offered and
    // whether the reset is, so the whole list and the reset area are redone.
    auto rebuild = [this](uint64_t) {
        SetupList(true);
        SetResetArea();
    };
    subscriptions_.Add(Events::OnExpeditionStarted, rebuild);
    subscriptions_.Add(Events::OnExpeditionCompleted, rebuild);
    subscriptions_.Add(Events::OnEverySecond, [this] { UpdateTimeToGlobalReset(); });
    // The base class takes its turn after EnsureParts has set the content and the slot template.
    UITList::OnEnable();
    SetResetArea();
    // Fills in the countdown at once instead of leaving it stale until the next tick.
    UpdateTimeToGlobalReset();
}

void UIExpeditionList::OnDisable() {
    subscriptions_.Clear();
}

std::vector<Expedition*> UIExpeditionList::GetItems() {
    return OfferedExpeditions();
}

void UIExpeditionList::SetResetArea() {
    EnsureParts();
    // The flag is stored for Display and Describe. The button gets its price text even while the
    // reset is not offered, but cannot be pressed then.
    objReset = IsResetOffered();
    if (auto* button = btnReset.Get()) {
        button->Set(ResetText());
        button->SetInteractable(objReset);
    }
}

void UIExpeditionList::UpdateTimeToGlobalReset() {
    // Without a player the countdown falls back to the general reset time.
    const int64_t reset = App::Player ? App::Player->GlobalResetTimestamp() : Epoch::GlobalResetTimestamp();
    txtTimeToGlobalReset.text = IntExtensions::Time(Epoch::Duration(reset), true);
}

ActionResult UIExpeditionList::OnClickReset() {
    // Checked again at the click because the panel's "Reset" button calls this method directly,
    // whatever state the row's button was last drawn in.
    if (!IsResetOffered()) return ActionResult::Refused("the reset is offered once every expedition is done");
    auto* manager = ExpListManager();
    return manager ? manager->ResetCompletedForHC() : ActionResult::Refused("there is no player");
}

UIExpeditionSlot* UIExpeditionList::SlotOf(uint64_t expeditionID) const {
    return GetSlotByID(expeditionID);
}

std::vector<const UIExpeditionSlot*> UIExpeditionList::Rows() const {
    std::vector<const UIExpeditionSlot*> out;
    // Rows whose record can no longer be found are left out, so the panel and Describe do not list
    // blanked rows.
    for (auto* row : slots)
        if (row && row->GetExpedition()) out.push_back(row);
    return out;
}

OrderedJson UIExpeditionList::Describe() const {
    OrderedJson out = OrderedJson::object();
    OrderedJson rows = OrderedJson::array();
    for (const auto* row : Rows()) rows.push_back(row->Describe());
    out["slots"] = std::move(rows);
    out["reset"] = {{"shown", objReset}, {"timeToGlobalReset", txtTimeToGlobalReset.text}};
    if (auto* button = btnReset.Get()) out["reset"]["button"] = button->Describe();
    return out;
}

}  // namespace archipel
