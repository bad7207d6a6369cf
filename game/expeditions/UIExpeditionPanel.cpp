/*
 * Puts the expedition widgets together into two windows: the panel itself and the ship choice that
 * follows a selection. Text commands name an expedition or ship, which is resolved to a config and
 * then to its row, and the row's own click method does the work, so its checks apply to commands
 * and clicks alike. Refusals come back as results and leave here as exceptions. Display builds a
 * general description of each window, mostly from the texts the widgets have already set, so it
 * shows what they last drew. The two windows share the manager's selectedExpeditionID, which must
 * be set before a ship can be chosen.
 */
#include "game/expeditions/UIExpeditionPanel.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/App.h"
#include "core/configs/ConfigResolver.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UIParts.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/UIDockComponent.h"
#include "game/expeditions/UIExpeditionList.h"
#include "game/expeditions/UIShipList.h"
#include "game/expeditions/UIShipOnExpeditionList.h"

namespace archipel {

namespace {

// Null without a loaded player; both windows check it before reading any record.
ExpeditionsManager* PanelManager() {
    return App::Player ? &App::Player->expeditions : nullptr;
}

// Button handlers return nothing, so a refusal is passed on as an exception that carries its
// reason.
void ThrowIfRefused(const ActionResult& result) {
    if (!result) throw std::runtime_error(result.Reason());
}

// The two lines under a ship's name in the ship choice: its speed and crew, then the time.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The end position is included on purpose: an empty text gives one empty line, and "a\n" gives
    // "a" and an empty line. Callers therefore find at least one entry.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- panel

UIExpeditionPanel::UIExpeditionPanel() {
    AddButton(
        "Select",
        [this](const std::vector<std::string>& args) {
            auto& e = Resolve(args, "usage: Select EXPEDITION");
            // An expedition can have a record and still not be listed, for example while a ship is
            // out on it, so the missing row gets its own message.
            auto* row = expeditionList ? expeditionList->SlotOf(e.ID()) : nullptr;
            if (!row) throw std::runtime_error("the expedition is not offered now");
            ThrowIfRefused(row->OnClickSelect());
        },
        "Send a ship");
    // Shared lookup for the three buttons that act on a ship at sea. The handlers below keep their
    // own copies of it, since this local is gone once the constructor returns. It yields a row or
    // throws, so they can use the result without a check.
    auto shipRow = [this](const std::vector<std::string>& args, const char* usage) {
        auto& e = Resolve(args, usage);
        auto* row = onExpeditionList ? onExpeditionList->SlotOfExpedition(e.ID()) : nullptr;
        if (!row) throw std::runtime_error("no ship is out on the expedition");
        return row;
    };
    AddButton(
        "SkipPremium",
        [shipRow](const std::vector<std::string>& args) {
            ThrowIfRefused(shipRow(args, "usage: SkipPremium EXPEDITION")->OnClickSkipPremium());
        },
        "Skip");
    AddButton(
        "SkipAd",
        [shipRow](const std::vector<std::string>& args) {
            ThrowIfRefused(shipRow(args, "usage: SkipAd EXPEDITION")->OnClickSkipAd());
        },
        "Skip");
    AddButton(
        "Claim",
        [shipRow](const std::vector<std::string>& args) {
            ThrowIfRefused(shipRow(args, "usage: Claim EXPEDITION")->OnClickClaim());
        },
        "Claim");
    auto& reset = AddButton(
        "Reset",
        [this](const std::vector<std::string>&) {
            if (!expeditionList) throw std::runtime_error("the expedition list is missing");
            ThrowIfRefused(expeditionList->OnClickReset());
        },
        "Reset");
    // Evaluated when asked, so the reason follows the current state of the expeditions and not the
    // state when the panel was built.
    reset.unavailable = [] {
        return UIExpeditionList::IsResetOffered() ? std::string() : Lang::GetText("Not every expedition is done");
    };
}

void UIExpeditionPanel::Awake() {
    EnsureParts();
}

void UIExpeditionPanel::OnEnable() {
    // Parts are made before the base class enables the window. Awake makes the same call, and
    // whichever comes first does the work.
    EnsureParts();
    UIWindow::OnEnable();
}

void UIExpeditionPanel::EnsureParts() {
    // The flag is set before the children are made, so a nested or later call returns at once and
    // the references are assigned a single time.
    if (partsMade_) return;
    partsMade_ = true;
    dock = &UIParts::Child<UIDockComponent>(gameObject(), "Dock");
    expeditionList = &UIParts::Child<UIExpeditionList>(gameObject(), "ExpeditionList");
    onExpeditionList = &UIParts::Child<UIShipOnExpeditionList>(gameObject(), "OnExpeditionList");
}

// Turns one argument into the player's record, throwing at the first step that fails: the argument
// count, the player, the config, then the record. A known expedition may still have no record. The
// reference points into the manager's records and is meant for immediate use.
Expedition& UIExpeditionPanel::Resolve(const std::vector<std::string>& args, const char* usage) {
    if (args.size() != 1) throw std::runtime_error(usage);
    auto* manager = PanelManager();
    if (!manager) throw std::runtime_error("there is no player");
    const auto& config = ConfigResolver().Resolve<ExpeditionConfig>(args[0], "expedition");
    auto it = manager->datas.find(config.id);
    if (it == manager->datas.end())
        throw std::runtime_error("the expedition " + config.name + " has no record");
    return it->second;
}

UIExpeditionPanel::Indicator UIExpeditionPanel::MenuIndicator() {
    Indicator out;
    auto* manager = PanelManager();
    if (!manager) return out;
    // Something to claim takes precedence: the count is then left at 0 and not worked out. Without
    // a player both stay at their defaults.
    out.checkmark = manager->IsAnyToClaim();
    if (!out.checkmark) out.count = manager->GetNumberOfExpeditionsThatCanBeStarted();
    return out;
}

void UIExpeditionPanel::DescribeContent(nlohmann::ordered_json& out) const {
    // A part that is missing is left out of the output, while the indicator is written in every
    // case.
    if (auto* d = dock.Get()) out["dock"] = d->Describe();
    if (auto* list = expeditionList.Get()) out["expeditionList"] = list->Describe();
    if (auto* list = onExpeditionList.Get()) out["onExpeditionList"] = list->Describe();
    const auto badge = MenuIndicator();
    out["indicator"] = {{"checkmark", badge.checkmark}, {"count", badge.count}};
}

WindowDisplay UIExpeditionPanel::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Expeditions");
    display.closable = FindButton("Close") != nullptr;
    const UIDockComponent* d = dock.Get();
    const UIExpeditionList* offeredList = expeditionList.Get();
    const UIShipOnExpeditionList* outList = onExpeditionList.Get();
    // Until the player and all three parts exist, only the title and the closable flag are filled
    // in. The code below relies on this and uses the pointers unchecked.
    if (!PanelManager() || !App::Player || !d || !offeredList || !outList) return display;

    DisplayRow crew;
    crew.key = "crew";
    crew.picture = "icon_crew";
    crew.label = Lang::GetText("Free crew");
    crew.value = d->txtShipsLimit.text;
    // Crew at sea is the difference of the two counts: a maximum of 10 with 7 free shows 3.
    if (const auto* manager = PanelManager())
        crew.detail = LanguageExtensions::Format("{0} out at sea",
                                                 manager->MaxCrewCount() - manager->AvailableCrewCount());
    display.header.push_back(std::move(crew));
    DisplayRow dockRow;
    dockRow.key = "dock";
    dockRow.picture = "icon_dock";
    dockRow.label = LanguageExtensions::Format("Dock level {0}", d->txtDockLevel.text);
    dockRow.value = d->txtDockExp.text;
    // Clamped so that a slider value outside 0 to 1 cannot draw a bar past its ends.
    dockRow.progress = std::clamp(d->progress, 0.0f, 1.0f);
    dockRow.fullIsGood = true;
    display.header.push_back(std::move(dockRow));

    auto& offered = display.Section(Lang::GetText("Expeditions to start"));
    // Worked out once for all rows, since whether a ship is in port does not depend on the
    // expedition.
    const bool anyShip = !App::Player->ships.GetAvailable().empty();
    for (const auto* row : offeredList->Rows()) {
        const Expedition* e = row->GetExpedition();
        const auto* config = e ? e->Config() : nullptr;
        if (!config) continue;
        DisplayRow shown;
        shown.key = config->name;
        shown.picture = row->imgIcon.sprite;
        shown.label = row->txtTitle.text;
        shown.value = row->txtTimer.text;
        shown.detail = ExpeditionRewardIcons::Text(*config);
        DisplayButton select = DisplayButtonOf("Select");
        // The config's name goes out as the argument and comes back through Resolve, which accepts
        // it as a content name.
        select.args = {config->name};
        // The button stays visible and gives the same reason the row's info box would show.
        if (!anyShip) select.DisabledBecause(Lang::GetText(UIExpeditionSlot::kAllShipsOut));
        shown.buttons.push_back(std::move(select));
        offered.rows.push_back(std::move(shown));
    }
    // Tested after the loop, so it also covers the case where every row was skipped for lack of a
    // config.
    if (offered.rows.empty()) {
        DisplayRow none;
        none.key = "none";
        none.label = Lang::GetText("No expedition to start now: come back after the daily reset");
        offered.rows.push_back(std::move(none));
    }

    auto& out = display.Section(Lang::GetText("Ships on expeditions"));
    for (const auto* row : outList->Rows()) {
        const Expedition* e = row->GetExpedition();
        const Ship* ship = row->GetShip();
        const auto* config = e ? e->Config() : nullptr;
        if (!config) continue;
        DisplayRow shown;
        shown.key = config->name;
        shown.picture = row->imgShipIcon.sprite;
        shown.label = Lang::GetText(config->title);
        // The row is kept even when its ship cannot be found; only the ship's title is left blank.
        shown.value = ship && ship->Config() ? Lang::GetText(ship->Config()->title) : std::string();
        shown.detail = ExpeditionRewardIcons::Text(*config);
        shown.progress = std::clamp(row->progressBar, 0.f, 1.f);
        shown.progressText = row->txtTimeLeft.text;
        shown.fullIsGood = true;
        // Copies one of the row's buttons. An inactive one is left out, so the row decides which
        // actions appear, and one that cannot be pressed is shown disabled. It appends to the
        // current row, so the calls must come before that row is moved into the section.
        auto add = [&](const MButton* button, const char* name) {
            if (!button || !button->gameObject().ActiveSelf()) return;
            DisplayButton b = DisplayButtonOf(name, std::string_view(name) == "Claim"
                                                        ? DisplayButtonStyle::Primary
                                                        : DisplayButtonStyle::Secondary);
            b.args = {config->name};
            b.label = button->txtValue.text;
            if (!button->Interactable()) b.enabled = false;
            shown.buttons.push_back(std::move(b));
        };
        add(row->BtnSkipPremium(), "SkipPremium");
        add(row->BtnSkipAd(), "SkipAd");
        add(row->BtnClaim(), "Claim");
        out.rows.push_back(std::move(shown));
    }
    // The list's own flag or an empty result brings up the placeholder.
    if (outList->objNoExp || out.rows.empty()) {
        DisplayRow none;
        none.key = "noExp";
        none.label = Lang::GetText("No ship is out");
        out.rows.push_back(std::move(none));
    }

    if (offeredList->objReset) {
        DisplayButton reset = DisplayButtonOf("Reset", DisplayButtonStyle::Secondary);
        // Takes the label from the list's button because SetResetArea has put the price into it.
        if (const MButton* button = offeredList->btnReset.Get()) reset.label = button->txtValue.text;
        display.buttons.push_back(std::move(reset));
    }
    display.text = LanguageExtensions::Format("New expeditions in {0}", offeredList->txtTimeToGlobalReset.text);
    return display;
}

// ---------------------------------------------------------------- ship choice

UIShipListPopup::UIShipListPopup() {
    AddButton(
        "Choose",
        [this](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Choose SHIP");
            const auto& config = ConfigResolver().Resolve<ShipConfig>(args[0], "ship");
            auto* manager = PanelManager();
            // A ship is chosen for an expedition, so this is refused before the ship's row is
            // looked up. The list would be empty without a selection, and the message about the
            // port would mislead.
            if (!manager || manager->selectedExpeditionID == 0) throw std::runtime_error("no expedition is selected");
            auto* row = shipList ? shipList->SlotOf(config.id) : nullptr;
            if (!row) throw std::runtime_error("the ship " + config.name + " is not in port");
            ThrowIfRefused(row->OnClickSelect());
        },
        "Send");
}

void UIShipListPopup::Awake() {
    EnsureParts();
}

void UIShipListPopup::OnEnable() {
    EnsureParts();
    UIWindow::OnEnable();
}

void UIShipListPopup::EnsureParts() {
    // The reference itself shows whether the list was made, so no separate flag is needed here.
    if (!shipList) shipList = &UIParts::Child<UIShipList>(gameObject(), "ShipList");
}

void UIShipListPopup::DescribeContent(nlohmann::ordered_json& out) const {
    if (auto* list = shipList.Get()) out["ships"] = list->Describe();
    out["selectedExpeditionID"] = PanelManager() ? PanelManager()->selectedExpeditionID : 0;
}

WindowDisplay UIShipListPopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr;
    auto* manager = PanelManager();
    const Expedition* selected = nullptr;
    // An id without a record leaves the selection null, which leads to the early return below.
    // Past that return the manager is known to exist, because the selection was found in it.
    if (manager)
        if (auto it = manager->datas.find(manager->selectedExpeditionID); it != manager->datas.end())
            selected = &it->second;
    display.title =
        selected && selected->Config()
            ? LanguageExtensions::Format("Choose a ship for {0}", Lang::GetText(selected->Config()->title))
            : Lang::GetText("Choose a ship");
    if (!selected) {
        display.text = Lang::GetText("Pick an expedition first");
        return display;
    }
    display.text = LanguageExtensions::Format("Free crew: {0}", manager->AvailableCrewCount());
    auto& section = display.Section();
    if (const UIShipList* list = shipList.Get()) {
        for (const auto* row : list->Rows()) {
            const Ship* ship = row->GetShip();
            const auto* config = ship ? ship->Config() : nullptr;
            if (!config) continue;
            DisplayRow shown;
            shown.key = config->name;
            shown.picture = config->icon;
            shown.label = row->txtName.text;
            // Relies on the order in which UIShipSlot::Lines builds the text: speed, crew, time.
            // The third line becomes the value and the first two are joined as the detail. A blank
            // description splits into one empty line, so both stay empty.
            const auto lines = SplitLines(row->txtDesc.text);
            shown.value = lines.size() > 2 ? lines[2] : std::string();
            shown.detail = lines.size() > 1 ? lines[0] + "   " + lines[1] : std::string();
            DisplayButton send = DisplayButtonOf("Choose");
            send.args = {config->name};
            // Crew is checked now and not when the row was drawn, so the button follows the
            // current number of free crew.
            if (!row->HasCrew()) send.DisabledBecause(Lang::GetText("Not enough crew"));
            shown.buttons.push_back(std::move(send));
            section.rows.push_back(std::move(shown));
        }
    }
    // With no ship to list, this replaces the free crew text set above.
    if (section.rows.empty()) display.text = Lang::GetText(UIExpeditionSlot::kAllShipsOut);
    return display;
}

}  // namespace archipel
