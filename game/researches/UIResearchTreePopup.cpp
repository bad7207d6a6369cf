/*
 * Shows one research, chosen by Set, and adds points to it in three ways: a single paid point, a
 * batch, or filling the level for hard currency. The button actions call the OnClick methods,
 * which look up the record, hand the spending to ResearchManager and then call AfterPoints.
 * AfterPoints compares completion before and after, so the new building is announced just once,
 * when the last level is reached. Each method looks the record up again by researchID, so a
 * missing player or record leads to a refusal or a nearly empty window.
 */
#include "game/researches/UIResearchTreePopup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "game/generators/UINewBuildingInfoPopup.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UnlockBuildingResearchConfig.h"

namespace archipel {

namespace {

ResearchManager* PopupResearches() {
    return App::Player ? &App::Player->researches : nullptr;
}

const ItemIconsConfig* PopupIcons() {
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<ItemIconsConfig>() : nullptr;
}

// Falls back to sprite index 0 when no icon configuration is loaded, so the label still gets a
// sprite tag.
std::string SpriteOf(uint64_t item) {
    const auto* icons = PopupIcons();
    return ItemIconsConfig::SpriteText(icons ? icons->GetItemSpriteIndex(item) : 0);
}

}  // namespace

UIResearchTreePopup::UIResearchTreePopup() {
    // The OnClick methods report refusal as false; this turns it into an exception, so a button
    // press that changed nothing surfaces as an error.
    auto require = [](bool done, const char* what) {
        if (!done) throw std::runtime_error(what);
    };
    AddButton(
        "AddOne", [this, require](const auto&) { require(OnClickAddOne(), "no point was added"); }, "Use 1");
    AddButton(
        "AddFew", [this, require](const auto&) { require(OnClickAddFew(), "no point was added"); }, "Use");
    AddButton(
        "Fill", [this, require](const auto&) { require(OnClickFill(), "the level was not filled"); }, "Fill");
    // Builds the function that says why a button is unavailable; an empty string means it can be
    // used. The checks shared by all three buttons come first, and the optional extra one runs
    // last, with a record known to exist and to be incomplete. The record is looked up on every
    // call, so the answer follows changes of researchID and of level.
    auto completedOr = [this](std::function<std::string(ResearchManager&, Research&)> more) {
        return [this, more]() -> std::string {
            ResearchManager* manager = PopupResearches();
            // With no manager the iterator is merely value-initialised and must not be compared,
            // so the null test has to come first in the condition below. The other lookups in
            // these methods rely on the same order.
            auto it = manager ? manager->datas.find(researchID) : decltype(manager->datas.end()){};
            if (!manager || it == manager->datas.end()) return Lang::GetText("Nothing to research");
            if (it->second.IsCompleted()) return Lang::GetText("Researched");
            return more ? more(*manager, it->second) : std::string();
        };
    };
    // FindButton's result is used directly, so the buttons have to be added before this point. One
    // point needs no affordability reason here, because OnClickAddOne answers a shortage with its
    // own window.
    FindButton("AddOne")->unavailable = completedOr({});
    FindButton("Fill")->unavailable = completedOr({});
    FindButton("AddFew")->unavailable = completedOr([](ResearchManager& manager, Research& data) {
        if (manager.CanAddFew(data.ID())) return std::string();
        return fmt::format("{}: {}", Lang::GetText("Not enough research points"),
                           NumberUtils::ToPrice(manager.GetFewAmount(data.ID())));
    });
}

// Stores the id alone; the record is looked up when it is needed, so an unknown id is accepted
// here and shows up later as nothing to research.
void UIResearchTreePopup::Set(uint64_t research) {
    researchID = research;
}

// Completion is tested before the price, so a finished research returns false without opening the
// not-enough window.
bool UIResearchTreePopup::OnClickAddOne() {
    ResearchManager* manager = PopupResearches();
    auto it = manager ? manager->datas.find(researchID) : decltype(manager->datas.end()){};
    if (!manager || it == manager->datas.end() || it->second.IsCompleted()) return false;
    // Whatever keeps the point from being bought (its price, or materials) is shown, never
    // swallowed.
    if (!it->second.CanBeBought()) {
        UINotEnoughPopup::Show(it->second.BuyPrice());
        return false;
    }
    const bool wasCompleted = it->second.IsCompleted();
    const bool added = manager->AddExp(researchID, 1, true);
    // Called whatever AddExp returned: without a change to completed it does nothing.
    AfterPoints(wasCompleted);
    return added;
}

bool UIResearchTreePopup::OnClickAddFew() {
    ResearchManager* manager = PopupResearches();
    auto it = manager ? manager->datas.find(researchID) : decltype(manager->datas.end()){};
    if (!manager || it == manager->datas.end() || !manager->CanAddFew(researchID)) return false;
    // A copy, not a reference, because AddExpFew returns nothing and success is judged by
    // comparing the record before and after. Level is compared as well as points, so a batch that
    // finishes a level counts as added.
    const Research before = it->second;
    const bool wasCompleted = it->second.IsCompleted();
    manager->AddExpFew(researchID);
    AfterPoints(wasCompleted);
    return it->second.level != before.level || it->second.expPoints != before.expPoints;
}

bool UIResearchTreePopup::OnClickFill() {
    ResearchManager* manager = PopupResearches();
    auto it = manager ? manager->datas.find(researchID) : decltype(manager->datas.end()){};
    if (!manager || it == manager->datas.end()) return false;
    // Has to be read before the purchase, which may complete the research; read afterwards it
    // would always suppress the announcement. Completed researches are not filtered out here, as
    // UpgradeForHC does the refusing.
    const bool wasCompleted = it->second.IsCompleted();
    const bool filled = manager->UpgradeForHC(researchID);
    AfterPoints(wasCompleted);
    return filled;
}

// Acts on the change from incomplete to complete alone. Going from level 1 to 2 of 3 announces
// nothing, going from 2 to 3 does, and a later click on the finished research does not repeat it.
void UIResearchTreePopup::AfterPoints(bool wasCompleted) {
    ResearchManager* manager = PopupResearches();
    if (!manager || wasCompleted || !manager->IsCompleted(researchID)) return;
    const auto* unlock =
        dynamic_cast<const UnlockBuildingResearchConfig*>(manager->datas.at(researchID).Config());
    // Other kinds of research have no building to announce.
    if (!unlock) return;
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? windows->Get<UINewBuildingInfoPopup>() : nullptr;
    if (!popup) return;
    // The building is handed over before opening, so the window has its content when it appears.
    popup->Set(unlock->buildingConfig.Get());
    windows->Open(*popup);
}

WindowDisplay UIResearchTreePopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr;
    ResearchManager* manager = PopupResearches();
    auto it = manager ? manager->datas.find(researchID) : decltype(manager->datas.end()){};
    // Without a player, record or configuration, the window has no title or rows but can still be
    // closed.
    if (!manager || it == manager->datas.end() || !it->second.Config()) return display;
    const Research& data = it->second;
    const ResearchConfig& config = *data.Config();
    display.title = Lang::GetText(config.GetTitle());
    // Authored flavour text, shown as written.
    display.text = config.description;

    DisplayRow progress;
    progress.key = "progress";
    progress.picture = config.GetIcon();
    progress.label = Lang::GetText("Progress");
    progress.progress = data.Progress();
    progress.progressText = fmt::format("{0}/{1}", data.expPoints, data.CurrentExpThreshold());
    // Shows the level being worked on: with one of three levels finished it reads 2/3. Once
    // completed, that number would pass the maximum, so a word replaces it.
    progress.value = data.IsCompleted()
                         ? Lang::GetText("Researched")
                         : fmt::format("{} {}/{}", Lang::GetText("Level"), data.level + 1, config.MaxLevel());
    display.Section().rows.push_back(std::move(progress));

    if (const auto* unlock = dynamic_cast<const UnlockBuildingResearchConfig*>(&config)) {
        // The row is added when the building resolves; an unlock research without one still shows
        // its progress.
        if (const auto* building = unlock->Building()) {
            DisplayRow unlocks;
            unlocks.key = "unlocks";
            unlocks.itemID = building->producedItem.id;
            unlocks.label = fmt::format("{} {}", Lang::GetText("Unlocks"), Lang::GetText(building->title));
            // The building's population figure: 12 is shown as +12.
            unlocks.value = fmt::format("+{0}", building->population);
            display.Section().rows.push_back(std::move(unlocks));
        }
    }
    // No buttons once it is completed.
    if (data.IsCompleted()) return display;
    const Price point = data.BuyPrice();
    DisplayButton one = DisplayButtonOf("AddOne");
    // The label names the one point it spends; a point costing more than one says so as its price.
    one.label = fmt::format("Use {0} 1", SpriteOf(point.currency.id));
    // At a cost of 1 the label already tells the whole price; at a cost of 3 the label still names
    // one point and the price 3 is shown beside it.
    if (point.amount != 1.0) one.price = point.ToItemAmount().ToPrice();
    display.buttons.push_back(std::move(one));
    DisplayButton few = DisplayButtonOf("AddFew", DisplayButtonStyle::Secondary);
    // The amount comes from the same GetFewAmount that the unavailable reason quotes, so label and
    // refusal agree.
    few.label = fmt::format("Use {0} {1}", SpriteOf(point.currency.id),
                            NumberUtils::ToPrice(manager->GetFewAmount(researchID)));
    display.buttons.push_back(std::move(few));
    const Price fill = manager->GetFillPriceInHC(researchID);
    DisplayButton fillButton = DisplayButtonOf("Fill", DisplayButtonStyle::Secondary);
    fillButton.label =
        fmt::format("Fill {0} {1}", SpriteOf(fill.currency.id), NumberUtils::ToPrice(fill.amount));
    display.buttons.push_back(std::move(fillButton));
    return display;
}

void UIResearchTreePopup::DescribeContent(nlohmann::ordered_json& out) const {
    // The id is written before the lookup, so a popup with no record still reports which research
    // it was set to.
    out["research"] = researchID;
    ResearchManager* manager = PopupResearches();
    auto it = manager ? manager->datas.find(researchID) : decltype(manager->datas.end()){};
    if (!manager || it == manager->datas.end()) return;
    out["level"] = it->second.level;
    out["expPoints"] = it->second.expPoints;
    out["completed"] = it->second.IsCompleted();
    out["fewAmount"] = manager->GetFewAmount(researchID);
    out["fillPrice"] = manager->GetFillPriceInHC(researchID).amount;
}

}  // namespace archipel
