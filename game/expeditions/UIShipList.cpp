/*
 * Lets the player pick a ship for the expedition selected earlier. The list takes the ships in
 * port, sorts them by voyage time for that expedition and gives them to rows that look their ship
 * up by id. A click checks the crew, starts the expedition through the manager and closes the
 * popup. Everything depends on the manager's selectedExpeditionID: while it is 0 the list is empty
 * and a click is refused.
 */
#include "game/expeditions/UIShipList.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UIAnimSequence.h"
#include "core/ui/UIParts.h"
#include "core/ui/WindowManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/generators/InfoBox.h"

namespace archipel {

namespace {
ExpeditionsManager* ShipListManager() {
    return App::Player ? &App::Player->expeditions : nullptr;
}

engine::GameObject& ShipListChild(engine::GameObject& parent, const std::string& name) {
    if (auto* child = parent.Find(name)) return *child;
    return parent.engine().CreateObject(name, &parent);
}
}  // namespace

// ---------------------------------------------------------------- slot

void UIShipSlot::Awake() {
    EnsureParts();
}

void UIShipSlot::EnsureParts() {
    // The button marks the parts as made, so repeated calls from Awake, OnEnable and Set add a
    // single click listener.
    if (btnSelect) return;
    icon = &UIParts::Child<UIIcon>(gameObject(), "Icon");
    auto& button = UIParts::Child<MButton>(gameObject(), "BtnSelect");
    btnSelect = &button;
    button.Set(Lang::GetText("Send"));
    button.AddListener([this] { OnClickSelect(); });
    showSequence = &UIParts::Child<UIAnimSequence>(gameObject(), "ShowSequence");
}

void UIShipSlot::OnEnable() {
    EnsureParts();
    // The show animation starts again each time the row is enabled.
    if (auto* sequence = showSequence.Get()) sequence->StartSeq();
}

// Id 0 means no ship. The result points into the player's ship records, so it is looked up anew
// for each use.
Ship* UIShipSlot::GetShip() const {
    if (!App::Player || ID == 0) return nullptr;
    auto& ships = App::Player->ships.datas;
    auto it = ships.find(ID);
    return it == ships.end() ? nullptr : &it->second;
}

std::vector<std::string> UIShipSlot::Lines(const Ship& ship) {
    auto* manager = ShipListManager();
    const auto* config = ship.Config();
    if (!manager || !config) return {};
    const uint64_t selected = manager->selectedExpeditionID;
    const int32_t time = manager->GetDurationForShip(selected, ship.ID());
    // Ship id 0 asks for the time without a ship, the base to compare with. A base of 3600 and a
    // time of 2700 put the formatted 900 in the brackets; a ship that is no quicker gets no
    // brackets.
    const int32_t base = manager->GetDurationForShip(selected, 0);
    const std::string saving =
        time < base ? "(-" + IntExtensions::Time(base - time, true) + ")" : std::string();
    return {LanguageExtensions::Format("ep_ship_speed_x", NumberUtils::Format(config->baseSpeed)),
            LanguageExtensions::Format("ep_ship_reqcrew_x", config->requiredCrew),
            LanguageExtensions::Format("ep_ship_time_x", IntExtensions::Time(time, true), saving)};
}

void UIShipSlot::Set() {
    EnsureParts();
    const Ship* ship = GetShip();
    const auto* config = ship ? ship->Config() : nullptr;
    if (!config) {
        txtName.text.clear();
        txtDesc.text.clear();
        if (auto* picture = icon.Get()) picture->Hide();
        return;
    }
    if (auto* picture = icon.Get()) {
        // The icon's general setup runs first, so that the sprite and background set after it are
        // the ones that remain.
        picture->Set(*ship);
        picture->imgIcon.sprite = config->icon;
        picture->imgBg.visible = true;
    }
    txtName.text = Lang::GetText(config->title);
    std::string desc;
    // Joined by line breaks with none at the start. The popup's Display splits the text at the
    // same breaks and picks lines by position, so their order must not change on its own.
    for (const auto& line : Lines(*ship)) desc += (desc.empty() ? "" : "\n") + line;
    txtDesc.text = std::move(desc);
    // Stays pressable even without enough crew, because the click is what brings up the
    // explanation.
    if (auto* button = btnSelect.Get()) button->SetInteractable(true);
}

bool UIShipSlot::HasCrew() const {
    const Ship* ship = GetShip();
    auto* manager = ShipListManager();
    // An exact match is enough: a ship that needs 3 can leave with 3 free. A missing ship, config
    // or manager counts as not enough.
    return ship && ship->Config() && manager && ship->Config()->requiredCrew <= manager->AvailableCrewCount();
}

ActionResult UIShipSlot::OnClickSelect() {
    auto* manager = ShipListManager();
    Ship* ship = GetShip();
    if (!manager || !ship || !ship->Config()) return ActionResult::Refused("there is no such ship");
    if (manager->selectedExpeditionID == 0) return ActionResult::Refused("no expedition is selected");
    if (!HasCrew()) {
        InfoBox::ShowText(Lang::GetText(kNotEnoughCrew));
        return ActionResult::Refused("not enough crew");
    }
    auto started = manager->StartExpedition(ship->ID());
    // A refusal from the manager is returned as it is and leaves the popup open, so another ship
    // can be tried.
    if (!started) return started;
    if (auto* windows = WindowManager::Instance()) windows->Close(WindowID::ShipListPopup);
    return started;
}

OrderedJson UIShipSlot::Describe() const {
    OrderedJson out = OrderedJson::object();
    const Ship* ship = GetShip();
    out["id"] = ID;
    out["name"] = ship && ship->Config() ? ship->Config()->name : std::string();
    out["title"] = txtName.text;
    out["desc"] = txtDesc.text;
    if (auto* picture = icon.Get()) out["icon"] = picture->Describe();
    out["enoughCrew"] = HasCrew();
    if (auto* button = btnSelect.Get()) out["select"] = button->Describe();
    return out;
}

// ---------------------------------------------------------------- list

std::vector<Ship*> UIShipList::ShipsForSelected() {
    auto* manager = ShipListManager();
    // Voyage times are relative to the selected expedition, so without one there is nothing to
    // sort by and no ship is listed.
    if (!manager || manager->selectedExpeditionID == 0 || !App::Player) return {};
    auto list = App::Player->ships.GetAvailable();
    const uint64_t selected = manager->selectedExpeditionID;
    // Quickest first; ships with equal times keep the order GetAvailable gave them.
    std::stable_sort(list.begin(), list.end(), [manager, selected](Ship* a, Ship* b) {
        return manager->GetDurationForShip(selected, a->ID()) < manager->GetDurationForShip(selected, b->ID());
    });
    return list;
}

void UIShipList::Awake() {
    // Content and template set by the scene are kept; defaults fill in what is missing.
    if (!content) content = &ShipListChild(gameObject(), "Content");
    if (!slot) slot = engine::Template{"ShipSlot", {{"name", "ShipSlot"}}};
}

std::vector<Ship*> UIShipList::GetItems() {
    return ShipsForSelected();
}

std::vector<const UIShipSlot*> UIShipList::Rows() const {
    std::vector<const UIShipSlot*> out;
    // Rows whose ship can no longer be found are skipped, so Display and Describe get rows with a
    // ship behind them.
    for (auto* row : slots)
        if (row && row->GetShip()) out.push_back(row);
    return out;
}

OrderedJson UIShipList::Describe() const {
    OrderedJson out = OrderedJson::array();
    for (const auto* row : Rows()) out.push_back(row->Describe());
    return out;
}

}  // namespace archipel
