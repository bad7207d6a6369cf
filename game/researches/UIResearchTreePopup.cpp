/*
 * Shows one research and spends currency on it. Set stores the id, and Refresh looks up the record
 * and writes the texts, bar and button states that Display later reads back. The click handlers do
 * not redraw by themselves: while the popup is enabled, the experience, completion and item events
 * call Refresh. The buttons are reached both by direct clicks and through the window's named
 * entries, and both ways end in the same OnClick methods.
 */
#include "game/researches/UIResearchTreePopup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/UIParts.h"
#include "core/ui/WindowManager.h"
#include "game/arena/UnitConfig.h"
#include "game/generators/UINewBuildingInfoPopup.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/ResearchWindowTexts.h"
#include "game/researches/UnlockBuildingResearchConfig.h"

namespace archipel {

UIResearchTreePopup::UIResearchTreePopup() {
    // Listed before the parts exist; the parts become their sources when they are made.
    auto require = [](bool done, const char* what) {
        // The OnClick methods report failure as false; a named entry has to turn that into an
        // exception so that its caller hears of it.
        if (!done) throw std::runtime_error(what);
    };
    AddButton(
        "AddOne", [this, require](const auto&) { require(OnClickAddOne(), "no point was added"); }, "Use 1");
    AddButton(
        "AddFew", [this, require](const auto&) { require(OnClickAddFew(), "no point was added"); }, "Use");
    AddButton(
        "Fill", [this, require](const auto&) { require(OnClickFill(), "the level was not filled"); }, "Fill");
    // Must come after the AddButton calls, since the entry is looked up and used without a check.
    // A reason is given only when an unfinished research cannot take the several-point purchase;
    // with no manager, no record or a completed research the string stays empty.
    FindButton("AddFew")->unavailable = [this]() -> std::string {
        ResearchManager* manager = ResearchWindowTexts::Manager();
        const Research* record = ResearchWindowTexts::Record(researchID);
        if (!manager || !record || record->IsCompleted() || manager->CanAddFew(researchID)) return {};
        return fmt::format("{}: {}", Lang::GetText("Not enough research points"),
                           NumberUtils::ToPrice(manager->GetFewAmount(researchID)));
    };
}

void UIResearchTreePopup::Awake() {
    EnsureParts();
}

// Called from Awake, OnEnable and Refresh, because Set can reach Refresh before the other two have
// run. The flag makes the first call do the work and keeps a later one from adding each listener
// twice.
void UIResearchTreePopup::EnsureParts() {
    if (partsMade_) return;
    partsMade_ = true;
    // Takes the handler as a member pointer so one lambda can build all three buttons. The child
    // name finds the object, the second name the entry registered in the constructor; the two
    // differ by the "Btn" prefix.
    auto make = [this](const char* child, const char* name, bool (UIResearchTreePopup::*click)()) {
        auto& button = UIParts::Child<MButton>(gameObject(), child);
        // A direct click drops the handler's result, unlike the named entry, which throws on
        // false.
        button.AddListener([this, click] { (this->*click)(); });
        // A press from the window list runs the handler above (which reports a refusal); the
        // button stands behind the entry for its visibility and clickability.
        if (auto* entry = FindButton(name)) entry->source = engine::Ref<Button>(&button);
        return engine::Ref<MButton>(&button);
    };
    btnAddOne = make("BtnAddOne", "AddOne", &UIResearchTreePopup::OnClickAddOne);
    btnAddFew = make("BtnAddFew", "AddFew", &UIResearchTreePopup::OnClickAddFew);
    btnFill = make("BtnFill", "Fill", &UIResearchTreePopup::OnClickFill);
}

void UIResearchTreePopup::OnEnable() {
    UIWindow::OnEnable();
    EnsureParts();
    // The ids of experience and item events are ignored: a change to another research may also
    // have spent the currency this one needs.
    subscriptions_.Add(Events::OnResearchExpAdded, [this](uint64_t) { Refresh(); });
    // Refresh goes first because AnnounceBuilding reads config, which Refresh sets.
    subscriptions_.Add(Events::OnResearchComplete, [this](uint64_t id) {
        Refresh();
        // However the points came (a button here, a fill, the console), the player is shown the
        // building the research unlocks.
        if (id == researchID) AnnounceBuilding();
    });
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { Refresh(); });
    Refresh();
}

void UIResearchTreePopup::OnDisable() {
    // The callbacks hold this popup, and OnEnable adds a new set each time, so without the clear a
    // reopened popup would refresh twice per event.
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

void UIResearchTreePopup::Set(uint64_t research) {
    researchID = research;
    Refresh();
}

void UIResearchTreePopup::Refresh() {
    EnsureParts();
    // Both pointers are fetched anew on each refresh. With no record they are null, and the texts,
    // icon and bar below are emptied rather than left showing the previous research.
    data = ResearchWindowTexts::Record(researchID);
    config = data ? data->Config() : nullptr;
    ResearchManager* manager = ResearchWindowTexts::Manager();
    const bool completed = data && data->IsCompleted();

    txtTitle.text = config ? Lang::GetText(config->GetTitle()) : std::string();
    icon.sprite = config ? config->GetIcon() : std::string();
    // Points gained against the points the current level needs, such as "3/10".
    txtProgress.text = data ? fmt::format("{0}/{1}", data->expPoints, data->CurrentExpThreshold()) : "";
    progressbar = data ? data->Progress() : 0.f;

    // A dynamic_cast of null gives null, so a missing config and a research that unlocks nothing
    // both end with no building and a hidden unlock area.
    const auto* unlock = dynamic_cast<const UnlockBuildingResearchConfig*>(config);
    const GeneratorConfig* building = unlock ? unlock->Building() : nullptr;
    unlockBuildingContent = building != nullptr;
    if (building) {
        // Only a barrack looks for a unit. The picture is the unit's icon if there is one, then
        // the produced item's, then empty.
        const UnitConfig* unit = building->isBarrack ? building->producedUnit.Get() : nullptr;
        const ItemConfig* item = building->producedItem.Get();
        producedItem.sprite = unit ? unit->IconSprite() : item ? item->icon : std::string();
        txtPopoulation.text = fmt::format("+{0}", building->population);
    } else {
        producedItem.sprite.clear();
        txtPopoulation.text.clear();
    }

    // The buttons are all hidden once there is nothing left to research.
    const bool offered = data && manager && !completed;
    // Display also relies on this: it offers its buttons only while the first one's object is
    // active.
    for (auto* button : {btnAddOne.Get(), btnAddFew.Get(), btnFill.Get()})
        if (button) button->gameObject().SetActive(offered);
    // From here on data and manager are known to be set. The labels keep their last text when the
    // method leaves here, which does not show because the buttons are hidden.
    if (!offered) return;

    const Price point = data->BuyPrice();
    // Decides only the colour of the button; whether a point can really be bought is asked of the
    // record in OnClickAddOne.
    const bool held = App::Player && App::Player->inventory.GetAmount(point.currency.id) >= 1.0;
    if (auto* one = btnAddOne.Get()) {
        one->Set(fmt::format("Use {0} 1", ResearchWindowTexts::SpriteOf(point.currency.id)));
        // Pressable either way: without the currency it opens the not-enough window.
        one->SetType(held ? ButtonType::Green : ButtonType::Brown);
        one->SetInteractable(true);
    }
    if (auto* few = btnAddFew.Get()) {
        few->Set(fmt::format("Use {0} {1}", ResearchWindowTexts::SpriteOf(point.currency.id),
                             NumberUtils::ToPrice(manager->GetFewAmount(researchID))));
        // The same test OnClickAddFew makes, so the button is pressable just when the handler
        // would go on to buy.
        few->SetInteractable(manager->CanAddFew(researchID));
    }
    if (auto* fill = btnFill.Get()) {
        // Asked for on each refresh, since the price is for the points still missing.
        const Price price = manager->GetFillPriceInHC(researchID);
        fill->Set(fmt::format("Fill {0} {1}", ResearchWindowTexts::SpriteOf(price.currency.id),
                              NumberUtils::ToPrice(price.amount)));
        fill->SetInteractable(true);
    }
    // Copied after the buttons got their texts, so the named entries read the same as the buttons,
    // amounts included.
    FindButton("AddOne")->label = btnAddOne->txtValue.text;
    FindButton("AddFew")->label = btnAddFew->txtValue.text;
    FindButton("Fill")->label = btnFill->txtValue.text;
}

// The record is looked up by id instead of using data, which may date from an earlier refresh.
bool UIResearchTreePopup::OnClickAddOne() {
    ResearchManager* manager = ResearchWindowTexts::Manager();
    Research* record = ResearchWindowTexts::Record(researchID);
    if (!manager || !record || record->IsCompleted()) return false;
    // Whatever keeps the point from being bought (its price, or materials) is shown, never
    // swallowed.
    if (!record->CanBeBought()) {
        UINotEnoughPopup::Show(record->BuyPrice());
        return false;
    }
    return manager->AddExp(researchID, 1, true);
}

bool UIResearchTreePopup::OnClickAddFew() {
    ResearchManager* manager = ResearchWindowTexts::Manager();
    Research* record = ResearchWindowTexts::Record(researchID);
    if (!manager || !record || record->IsCompleted() || !manager->CanAddFew(researchID)) return false;
    // A copy, because the purchase is detected by comparing the record before and after. Both
    // fields are needed: a purchase that crosses into the next level could leave the same number
    // of points, and one that stays within the level changes only the points.
    const Research before = *record;
    manager->AddExpFew(researchID);
    return record->level != before.level || record->expPoints != before.expPoints;
}

bool UIResearchTreePopup::OnClickFill() {
    ResearchManager* manager = ResearchWindowTexts::Manager();
    Research* record = ResearchWindowTexts::Record(researchID);
    if (!manager || !record) return false;
    // Price and payment are left to the manager, and its answer is passed on unchanged.
    return manager->UpgradeForHC(researchID);
}

// Relies on config from the Refresh just before it. A research that unlocks no building, or a
// missing window manager or popup, ends it quietly.
void UIResearchTreePopup::AnnounceBuilding() {
    const auto* unlock = dynamic_cast<const UnlockBuildingResearchConfig*>(config);
    if (!unlock) return;
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? windows->Get<UINewBuildingInfoPopup>() : nullptr;
    if (!popup) return;
    // Set before Open, so the popup already has its building when it appears.
    popup->Set(unlock->buildingConfig.Get());
    windows->Open(*popup);
}

WindowDisplay UIResearchTreePopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr;
    // The record is looked up again: the one remembered at the last refresh may belong to a player
    // that has been replaced since.
    const Research* record = ResearchWindowTexts::Record(researchID);
    // The texts below were cached from config, so they are used only if the current record still
    // has that same config; otherwise just the close state is returned.
    if (!record || record->Config() != config) return display;
    display.title = txtTitle.text;
    // Authored flavour text, shown as written.
    display.text = config->description;

    DisplayRow progress;
    progress.key = "progress";
    progress.picture = icon.sprite;
    progress.label = Lang::GetText("Progress");
    // A completed research says so; a full bar would read as something running over.
    if (!record->IsCompleted()) {
        progress.progress = progressbar;
        progress.progressText = txtProgress.text;
    } else {
        // Uses the maximum for both numbers, so a finished research with five levels reads "Level
        // 5/5" whatever level the record holds.
        progress.detail = fmt::format("{} {}/{}", Lang::GetText("Level"), config->MaxLevel(), config->MaxLevel());
    }
    progress.value = record->IsCompleted() ? Lang::GetText("Researched")
                                           : fmt::format("{} {}/{}", Lang::GetText("Level"), record->level + 1,
                                                         config->MaxLevel());
    display.Section().rows.push_back(std::move(progress));

    // The flag comes from the last refresh, while the building is resolved again here, so each use
    // of it below allows for null.
    if (unlockBuildingContent) {
        const auto* unlock = dynamic_cast<const UnlockBuildingResearchConfig*>(config);
        const GeneratorConfig* building = unlock ? unlock->Building() : nullptr;
        DisplayRow unlocks;
        unlocks.key = "unlocks";
        unlocks.itemID = building ? building->producedItem.id : 0;
        // Without an item id the row falls back to the picture chosen in Refresh, which for a
        // barrack can be its unit's icon.
        if (unlocks.itemID == 0) unlocks.picture = producedItem.sprite;
        unlocks.label = fmt::format("{} {}", Lang::GetText("Unlocks"),
                                    building ? Lang::GetText(building->title) : std::string());
        unlocks.value = fmt::format("{} {}", Lang::GetText("Population"), txtPopoulation.text);
        if (building) unlocks.detail = Lang::GetText(building->description);
        display.Section().rows.push_back(std::move(unlocks));
    }
    // No buttons once it is completed (their objects are hidden).
    if (!btnAddOne || !btnAddOne->gameObject().ActiveSelf()) return display;
    const Price point = record->BuyPrice();
    // The names passed here are those registered in the constructor.
    DisplayButton one = DisplayButtonOf("AddOne");
    // The label names the one point it spends; a point costing more than one says so as its price.
    if (point.amount != 1.0) one.price = point.ToItemAmount().ToPrice();
    display.buttons.push_back(std::move(one));
    display.buttons.push_back(DisplayButtonOf("AddFew", DisplayButtonStyle::Secondary));
    display.buttons.push_back(DisplayButtonOf("Fill", DisplayButtonStyle::Secondary));
    return display;
}

void UIResearchTreePopup::DescribeContent(nlohmann::ordered_json& out) const {
    out["research"] = researchID;
    // This local hides the member of the same name on purpose of reading the current record;
    // "progress" and "unlockBuildingContent" below still come from the last refresh.
    const Research* data = ResearchWindowTexts::Record(researchID);
    if (!data) return;
    ResearchManager* manager = ResearchWindowTexts::Manager();
    out["level"] = data->level;
    out["expPoints"] = data->expPoints;
    out["completed"] = data->IsCompleted();
    out["progress"] = txtProgress.text;
    out["unlockBuildingContent"] = unlockBuildingContent;
    // The amounts are computed by the manager and are left out when there is none.
    if (manager) {
        out["fewAmount"] = manager->GetFewAmount(researchID);
        out["fillPrice"] = manager->GetFillPriceInHC(researchID).amount;
    }
}

}  // namespace archipel
