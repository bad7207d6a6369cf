/*
 * Runs the window for one building: its figures in a tab component, and buttons to demolish,
 * motivate and pause it. OnEnable takes the building from GeneratorSlot::WindowTarget and passes
 * it to Set, which stores the slot, the config and the record id; later steps look the record up
 * again through GetGenerator. Events and Update call SetButtons, so the buttons follow the record,
 * the tutorials and the ads. When the building is gone, CloseSoon closes the window, or leaves
 * that to Update if the window is still opening. Display and DescribeContent turn the same state
 * into output.
 */
#include "game/generators/UIBuildingPopup.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemDatabase.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/MButton.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/UIParts.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/UIBuildingStatSlot.h"
#include "game/generators/UIGeneratorTabComponent.h"
#include "game/generators/UIOfflineIncomePopup.h"
#include "game/rewards/Ads.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {
const std::string kPopupLog = "[UIBuildingPopup] ";
}  // namespace

UIBuildingPopup::UIBuildingPopup() {
    // Listed before the parts exist; the parts take the entries over in place.
    AddButton(
        kSellButton, [this](const std::vector<std::string>&) { OnClickSell(); }, "Demolish");
    AddButton(
        kMotivateButton, [this](const std::vector<std::string>&) { OnClickMotivate(); }, "Motivate");
    AddButton(
        kPauseButton, [this](const std::vector<std::string>&) { OnClickPause(); }, "Pause");
}

bool UIBuildingPopup::InitialTutorialCompleted() {
    return TutorialHelper::IsInitialCompleted();
}

bool UIBuildingPopup::AnyTutorialRunning() {
    return TutorialHelper::IsAnyRunning();
}

void UIBuildingPopup::Awake() {
    EnsureParts();
}

// Called from Awake, OnEnable, Set and SetButtons, so none of them depends on another having run
// first.
void UIBuildingPopup::EnsureParts() {
    if (partsMade_) return;
    // Set before the work starts, so a call that comes back here while the parts are being made
    // returns at once.
    partsMade_ = true;
    tab_ = &UIParts::Child<UIGeneratorTabComponent>(gameObject(), "Tab");
    // The scene button gets its click handler and is then registered under the name the
    // constructor listed, so both lead to the same method. The member pointer lets one lambda
    // serve three buttons.
    auto make = [this](const char* child, const char* name, void (UIBuildingPopup::*click)()) {
        auto& button = UIParts::Child<MButton>(gameObject(), child);
        button.AddListener([this, click] { (this->*click)(); });
        button.RegisterIn(*this, name);
        return &button;
    };
    btnSell = make("BtnSell", kSellButton, &UIBuildingPopup::OnClickSell);
    btnMotivate = make("BtnMotivate", kMotivateButton, &UIBuildingPopup::OnClickMotivate);
    btnPause = make("BtnPause", kPauseButton, &UIBuildingPopup::OnClickPause);
    tab_->RegisterButtonsIn(*this);
}

void UIBuildingPopup::OnEnable() {
    UIWindow::OnEnable();
    EnsureParts();
    subscriptions_.Add(Events::OnGeneratorChanged, [this](Generator& g) {
        // Id 0 stands for no building, so changes to other buildings are ignored.
        if (dataID_ != 0 && g.ID() == dataID_) SetButtons();
    });
    subscriptions_.Add(Events::OnGeneratorSold, [this](Generator& g) {
        if (dataID_ == 0 || g.ID() != dataID_) return;
        // Id and slot are cleared before closing, so GetGenerator returns null from here on,
        // whether or not the sold record is still in the map.
        dataID_ = 0;
        slot_.Reset();
        CloseSoon();
    });
    // A tutorial blocks demolishing and a missing ad blocks motivating, so each of these three
    // events can change a button.
    subscriptions_.Add(Events::OnTutorialStarted, [this] { SetButtons(); });
    subscriptions_.Add(Events::OnTutorialCompleted, [this] { SetButtons(); });
    subscriptions_.Add(Events::OnRewardedAdStatusChanged, [this] { SetButtons(); });
    GeneratorSlot* target = GeneratorSlot::WindowTarget();
    // Remembered so that Update does not take the same target for a new request. A null target
    // makes Set clear the window and ask for its closing.
    seenTarget_ = target;
    Set(target, true);
}

void UIBuildingPopup::OnDisable() {
    subscriptions_.Clear();
    // A waiting close belongs to this opening; left set, it would close the window right after the
    // next one.
    closePending_ = false;
    UIWindow::OnDisable();
}

// A close asked for inside OnEnable comes before the manager counts the window as open, so it is
// noted and Update carries it out. A window that is neither open nor active is left alone.
void UIBuildingPopup::CloseSoon() {
    auto* manager = Manager();
    // The prewarm opens every window without a building and closes it again itself.
    if (!manager || manager->isDuringPrewarm) return;
    if (IsOpen())
        manager->Close(*this, true);
    else if (gameObject().ActiveInHierarchy())
        // Still inside its opening: the manager has not counted it as open yet.
        closePending_ = true;
}

// The order matters: a waiting close, then a new target, then a missing building, and the buttons
// last. Each earlier step returns, so the buttons are not worked out for a window that is closing
// or was just set.
void UIBuildingPopup::Update() {
    if (closePending_) {
        // Cleared before the checks, so a deferred close is tried once and not on each frame.
        closePending_ = false;
        if (auto* manager = Manager(); manager && IsOpen() && !manager->isDuringPrewarm)
            manager->Close(*this, true);
        return;
    }
    if (!IsOpen()) return;
    // A building asked for while the window is already open replaces the one shown.
    if (GeneratorSlot* target = GeneratorSlot::WindowTarget(); target && target != seenTarget_.Get()) {
        // Stored before Set, so a target that cannot be shown is not tried again on the next
        // frame.
        seenTarget_ = target;
        Set(target, true);
        return;
    }
    // The building went away without a sale being announced (its island was unloaded).
    if (dataID_ == 0 || !GetGenerator() || !slot_) {
        CloseSoon();
        return;
    }
    // The motivation countdown moves every frame.
    SetButtons();
}

// Shows the slot's building, or clears the window and asks to close it when the slot, its record
// or its config is missing. slot_, config_ and dataID_ change together here, so they describe the
// same building.
void UIBuildingPopup::Set(GeneratorSlot* slot, bool animate) {
    EnsureParts();
    Generator* data = slot ? slot->GetGenerator() : nullptr;
    if (!slot || !data || !slot->Config()) {
        slot_.Reset();
        config_ = nullptr;
        dataID_ = 0;
        if (auto* tab = tab_.Get()) tab->Clear();
        // Runs after dataID_ is 0, so no record is found and all three buttons are disabled.
        SetButtons();
        CloseSoon();
        return;
    }
    slot_ = slot;
    config_ = slot->Config();
    dataID_ = data->ID();
    if (auto* tab = tab_.Get()) {
        tab->Set(slot, false);
        if (!animate) tab->SnapSliders();
    }
    SetButtons();
}

// Looks the record up by id at each call instead of keeping a pointer, since a record can leave
// the map while the window is open. Null means no player, id 0 or no such record, so callers must
// test it.
Generator* UIBuildingPopup::GetGenerator() const {
    if (!App::Player || dataID_ == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(dataID_);
    return it == datas.end() ? nullptr : &it->second;
}

GeneratorSlot* UIBuildingPopup::GetGeneratorSlot() const {
    return slot_.Get();
}

UIGeneratorTabComponent* UIBuildingPopup::GetGeneratorTabComponent() const {
    return tab_.Get();
}

// While motivation runs, the remaining time replaces the label; otherwise, also without a
// building, it is the plain word.
std::string UIBuildingPopup::MotivateText() const {
    const Generator* data = GetGenerator();
    if (!data || !data->IsMotivationActive()) return Lang::GetText("Motivate");
    return IntExtensions::Time(Epoch::Duration(data->motivationEndTimestamp), false);
}

// Motivation is paid for by watching a rewarded ad, so it is offered when one is ready.
bool UIBuildingPopup::MotivationAvailable() const {
    return AdsAvailability::IsRewardedReady();
}

// Works everything out anew from the current record, so it can be called after an event or on
// every frame, in whatever order.
void UIBuildingPopup::SetButtons() {
    EnsureParts();
    const Generator* data = GetGenerator();
    if (auto* sell = btnSell.Get()) {
        // Two separate tests: the button is hidden until the initial tutorial is completed, and
        // after that merely disabled while a tutorial runs. Display relies on the difference.
        sell->gameObject().SetActive(InitialTutorialCompleted());
        sell->Set(Lang::GetText("Demolish"));
        sell->SetInteractable(data && !AnyTutorialRunning());
    }
    if (auto* motivate = btnMotivate.Get()) {
        motivate->Set(MotivateText());
        // While motivated the button only counts down.
        motivate->SetInteractable(data && !data->IsMotivationActive() && MotivationAvailable());
    }
    if (auto* pause = btnPause.Get()) {
        // Names what a press will do, not the present state: a paused building shows "Resume".
        pause->Set(Lang::GetText(data && data->IsPaused ? "Resume" : "Pause"));
        pause->SetInteractable(data != nullptr);
    }
}

void UIBuildingPopup::OnClickSell() {
    const Generator* data = GetGenerator();
    // Tested again here and not just in SetButtons, so a press on a button that is out of date
    // does not ask the question.
    if (!data || !config_ || AnyTutorialRunning()) return;
    const uint64_t id = dataID_;
    const std::string question = Lang::GetText("Are you sure you want to demolish ") +
                                 Lang::GetText(config_->title) + Lang::GetText("?");
    // The answer comes later, when this window may be gone. The callback therefore holds a Ref
    // that it tests and the id in place of the record.
    engine::Ref<UIBuildingPopup> self(this);
    auto* confirm = UIConfirmPopup::Show(
        Lang::GetText("Confirmation"), question, Lang::GetText("Yes"), Lang::GetText("No"), [self, id] {
            // A tutorial that started meanwhile keeps the building.
            if (AnyTutorialRunning()) return;
            if (auto* window = self.Get())
                if (auto* manager = window->Manager(); manager && window->IsOpen())
                    manager->Close(*window, true);
            // Needs only the id, so the sale goes ahead even when the window has closed in the
            // meantime.
            if (App::Player) App::Player->generators.Sell(id);
        });
    if (!confirm) Log::Wrn(kPopupLog + "No confirmation window: nothing is demolished");
}

// A press during a running motivation is ignored, so the time cannot be extended by a second ad.
// It is also ignored while no ad function is installed.
void UIBuildingPopup::OnClickMotivate() {
    const Generator* data = GetGenerator();
    if (!data || data->IsMotivationActive()) return;
    const uint64_t id = dataID_;
    // Paid out: the building is motivated even when the window has closed meanwhile.
    if (!Ads::watchRewarded) return;
    Ads::watchRewarded(
        kAdPlacement, [] { Log::Wrn(kPopupLog + "The advertisement was not shown"); },
        [id] {
            if (App::Player) App::Player->generators.Motivate(id, false);
        });
}

void UIBuildingPopup::OnClickPause() {
    const Generator* data = GetGenerator();
    if (!data || !App::Player) return;
    // Sends the opposite of the record's present state. The label catches up with the change event
    // or, at the latest, when Update next sets the buttons.
    App::Player->generators.Pause(dataID_, !data->IsPaused);
}

// Works without a building: a missing record gives false flags, and a missing config gives
// template 0 and an empty title.
void UIBuildingPopup::DescribeContent(nlohmann::ordered_json& content) const {
    const Generator* data = GetGenerator();
    content["generator"] = dataID_;
    content["template"] = config_ ? config_->id : 0;
    content["title"] = config_ ? Lang::GetText(config_->title) : std::string();
    content["paused"] = data && data->IsPaused;
    content["motivated"] = data && data->IsMotivationActive();
    content["motivateText"] = MotivateText();
    if (auto* sell = btnSell.Get()) content["sell"] = sell->Describe();
    if (auto* motivate = btnMotivate.Get()) content["motivate"] = motivate->Describe();
    if (auto* pause = btnPause.Get()) content["pause"] = pause->Describe();
    if (auto* tab = tab_.Get()) content["tab"] = tab->Describe();
}

}  // namespace archipel

namespace archipel {

namespace {

// An unknown id gives an empty title, so callers can put the result into a sentence without
// testing it.
std::string ItemTitle(uint64_t itemID) {
    const ItemConfig* item = ItemDatabase::FindAnywhere(itemID);
    return item ? Lang::GetText(item->title) : std::string();
}

}  // namespace

// Builds the header rows (status, product, storage, needed inputs), then a row per upgradable
// figure, then the buttons. Amounts, speed and sliders are taken from the tab as it last set them,
// while paused and motivated are read from the record.
WindowDisplay UIBuildingPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::Building;
    display.closable = FindButton("Close") != nullptr;
    const Generator* data = GetGenerator();
    const UIGeneratorTabComponent* tab = tab_.Get();
    // Past this test data, config_ and tab are not null, and the code below uses them unchecked.
    if (!data || !config_ || !tab) {
        display.title = Lang::GetText("Building");
        return display;
    }
    display.title = Lang::GetText(config_->title);

    DisplayRow status;
    status.key = "status";
    // The tab's icon is preferred; while it is empty, the config's icon for the building's level
    // is used.
    status.picture = tab->buildingIcon.empty() ? config_->GetIcon(data->level) : tab->buildingIcon;
    status.label = Lang::GetText("Status");
    status.value = tab->txtStatus.text;
    status.progress = tab->beltSlider;
    status.progressText = Lang::GetText("Next batch");
    display.header.push_back(std::move(status));

    DisplayRow product;
    product.key = "product";
    product.itemID = tab->productItemID;
    product.label = Lang::GetText("Makes");
    // With amount 5, title Wood and speed 10s this reads "5 Wood every 10s".
    product.value = LanguageExtensions::Format("{0} {1} every {2}", tab->txtProductAmount.text,
                                               ItemTitle(tab->productItemID), tab->txtSpeed.text);
    // Replaces the sentence above while paused, when a rate would mislead: "5 Wood, paused".
    if (data->IsPaused)
        product.value = LanguageExtensions::Format("{0} {1}, paused", tab->txtProductAmount.text,
                                                   ItemTitle(tab->productItemID));
    display.header.push_back(std::move(product));

    DisplayRow stored;
    stored.key = "stored";
    stored.itemID = tab->productItemID;
    stored.label = Lang::GetText("Waiting for workers");
    stored.value = tab->txtCapacity.text;
    stored.progress = tab->storageSlider;
    if (tab->fullMarker) stored.detail = Lang::GetText("Storage is full!");
    display.header.push_back(std::move(stored));

    for (const auto& input : tab->inputs) {
        if (!input.visible) continue;
        DisplayRow row;
        row.key = "input" + std::to_string(input.itemID);
        row.itemID = input.itemID;
        row.label = LanguageExtensions::Format("Needs {0}", ItemTitle(input.itemID));
        row.value = input.txtAmount.text;
        // The share of the needed amount that is held, kept within 0 and 1: 30 of 40 gives 0.75,
        // and 50 of 40 gives 1. A requirement of 0 counts as met, which also avoids dividing by
        // zero.
        row.progress = input.required > 0.0
                           ? static_cast<float>(std::clamp(input.held / input.required, 0.0, 1.0))
                           : 1.f;
        display.header.push_back(std::move(row));
    }

    auto& figures = display.Section(Lang::GetText("Upgrades"));
    for (const auto& ref : tab->rows) {
        const UIBuildingStatSlot* slot = ref.Get();
        const UpgradableStat* stat = slot ? slot->Stat() : nullptr;
        // A stat slot without a stat has nothing to upgrade, so it gets no row.
        if (!stat) continue;
        DisplayRow row;
        row.key = slot->FigureName();
        row.picture = slot->imgIcon.sprite;
        row.label = slot->txtTitle.text;
        row.value = slot->txtValue.text;
        row.detail = slot->txtLevel.text;
        // The button is addressed by "upgrade" plus the figure's name, so a renamed figure also
        // changes the button it refers to.
        DisplayButton upgrade = DisplayButtonOf("upgrade" + slot->FigureName());
        upgrade.label = Lang::GetText("Upgrade");
        // The reasons are ranked: highest level first, then an unmet requirement, and the lack of
        // currency last. At the highest level no price is shown.
        if (stat->IsOnMaxLevel()) {
            upgrade.label = Lang::GetText("Max");
            upgrade.DisabledBecause(Lang::GetText("Highest level reached"));
        } else {
            upgrade.price = stat->UpgradePrice().ToItemAmount().ToPrice();
            if (slot->txtRequirement.visible) {
                upgrade.DisabledBecause(slot->txtRequirement.text);
                row.detail += "  \u00B7  " + slot->txtRequirement.text;
            } else if (!upgrade.enabled) {
                // Tells how much is missing: a price of 100 with 30 held gives 70. The lower limit
                // of 0 keeps a negative amount out of the text when enough is held, and without a
                // player the full price is missing.
                const Price price = stat->UpgradePrice();
                const double held = App::Player ? App::Player->inventory.GetAmount(price.currency.id) : 0.0;
                upgrade.whyNot =
                    LanguageExtensions::Format("Not enough {0}: {1} more", ItemTitle(price.currency.id),
                                               NumberUtils::ToPrice(std::max(0.0, price.amount - held)));
            }
        }
        row.buttons.push_back(std::move(upgrade));
        figures.rows.push_back(std::move(row));
    }

    DisplayButton motivate = DisplayButtonOf(kMotivateButton);
    // The countdown gets a prefix here, while the scene button shows the time alone.
    motivate.label = data->IsMotivationActive() ? LanguageExtensions::Format("Motivated: {0}", MotivateText())
                                                : Lang::GetText("Motivate");
    // SetButtons disables this button for a running motivation or for want of an ad; the record
    // tells which of the two to name.
    if (!motivate.enabled)
        motivate.whyNot = data->IsMotivationActive() ? Lang::GetText("Already motivated")
                                                     : Lang::GetText("No advertisement can be shown now");
    display.buttons.push_back(std::move(motivate));
    DisplayButton pause = DisplayButtonOf(kPauseButton, DisplayButtonStyle::Secondary);
    pause.label = Lang::GetText(data->IsPaused ? "Resume" : "Pause");
    display.buttons.push_back(std::move(pause));
    // A hidden button is left out, while a disabled one is listed with its reason. The record
    // exists at this point, so of the conditions in SetButtons a running tutorial is the one left
    // to explain it.
    if (const WindowButton* sell = FindButton(kSellButton); sell && StateOf(*sell).visible) {
        DisplayButton demolish = DisplayButtonOf(kSellButton, DisplayButtonStyle::Danger);
        demolish.label = Lang::GetText("Demolish");
        if (!demolish.enabled) demolish.whyNot = Lang::GetText("Not while a tutorial runs");
        display.buttons.push_back(std::move(demolish));
    }
    return display;
}

}  // namespace archipel
