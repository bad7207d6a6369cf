/*
 * Fills two windows: the dock's list of expeditions and the popup that picks a ship for one of
 * them. A button gets a configuration as text, finds the player's record for it and calls
 * ExpeditionsManager; a refusal is thrown as a runtime_error with the reason. Display builds its
 * rows from the same records and hands each button the configuration's name as its argument.
 * Select stores selectedExpeditionID in the manager and then opens the popup, whose ship list,
 * durations and Choose button all depend on that id.
 */
#include "game/expeditions/UIExpeditionPanel.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/WindowManager.h"
#include "game/expeditions/ExpeditionsManager.h"
#include "game/expeditions/ShipManager.h"
#include "game/expeditions/ShipReward.h"
#include "game/generators/InfoBox.h"
#include "game/rewards/Ads.h"
#include "game/rewards/UIWatchAdPopup.h"
#include "game/generators/UIOfflineIncomePopup.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {

// Null when there is no player. Button handlers that have called Resolve first may use the result
// unchecked, because Resolve throws in that case.
ExpeditionsManager* Expeditions() {
    return App::Player ? &App::Player->expeditions : nullptr;
}

std::string TimeText(int32_t seconds) {
    return IntExtensions::Time(seconds, true);
}

// "x60 Coins, Cutter": what a voyage brings home, as the rows' second line.
std::string RewardsText(const ExpeditionConfig& config) {
    std::string out;
    for (const auto& reward : config.rewards) {
        if (!reward) continue;
        std::string part;
        if (auto* item = dynamic_cast<const ItemReward*>(reward.get())) {
            const ItemConfig* kind = ItemDatabase::FindAnywhere(item->item.id);
            // An item that is not found in the database still shows its amount, only without a
            // title.
            part = NumberUtils::ToPrice(item->amount) + " " + (kind ? Lang::GetText(kind->title) : "");
        } else if (auto* ship = dynamic_cast<const ShipReward*>(reward.get())) {
            const ShipConfig* kind = ship->config.Get();
            part = kind ? Lang::GetText(kind->title) : "";
        }
        // Rewards that are neither items nor ships, and ships without a configuration, end up here
        // with an empty part; skipping them avoids a stray comma.
        if (part.empty()) continue;
        out += (out.empty() ? "" : ", ") + part;
    }
    return out;
}

// Finds the ship's record even when no copy is owned or the ship is out; StartExpedition refuses
// those cases later.
Ship* ShipFor(const std::vector<std::string>& args, const char* usage) {
    if (args.size() != 1) throw std::runtime_error(usage);
    const auto& config = ConfigResolver().Resolve<ShipConfig>(args[0], "ship");
    if (!App::Player) throw std::runtime_error("there is no player");
    auto& ships = App::Player->ships.datas;
    auto it = ships.find(config.id);
    if (it == ships.end()) throw std::runtime_error("the ship " + config.name + " has no record");
    return &it->second;
}

}  // namespace

UIExpeditionPanel::UIExpeditionPanel() {
    AddButton(
        "Select",
        [this](const std::vector<std::string>& args) { Select(Resolve(args, "usage: Select EXPEDITION")); },
        "Send a ship");
    AddButton(
        "SkipPremium",
        [](const std::vector<std::string>& args) {
            auto& e = Resolve(args, "usage: SkipPremium EXPEDITION");
            const auto skipped = Expeditions()->Skip(e.ID(), true);
            if (!skipped) throw std::runtime_error(skipped.Reason());
        },
        "Skip");
    AddButton(
        "SkipAd",
        [this](const std::vector<std::string>& args) {
            SkipWithAd(Resolve(args, "usage: SkipAd EXPEDITION"));
        },
        "Skip");
    AddButton(
        "Claim",
        [](const std::vector<std::string>& args) {
            auto& e = Resolve(args, "usage: Claim EXPEDITION");
            const auto claimed = Expeditions()->ClaimRewards(e.ID());
            if (!claimed) throw std::runtime_error(claimed.Reason());
        },
        "Claim");
    auto& reset = AddButton(
        "Reset",
        [](const std::vector<std::string>&) {
            if (!IsResetOffered())
                throw std::runtime_error("the reset is offered once every expedition is done");
            const auto reset = Expeditions()->ResetCompletedForHC();
            if (!reset) throw std::runtime_error(reset.Reason());
        },
        "Reset");
    // An empty string stands for an available button. The handler above tests the same condition
    // again before it spends hard currency, so it does not depend on this text having been
    // consulted.
    reset.unavailable = [] {
        return IsResetOffered() ? std::string() : Lang::GetText("Not every expedition is done");
    };
}

// Turns a button's single argument into the player's record, and throws on a wrong argument count,
// a missing player or a configuration without a record. The reference points into the manager's
// datas, so code that runs later should keep the id and look the record up again, as SkipWithAd
// does.
Expedition& UIExpeditionPanel::Resolve(const std::vector<std::string>& args, const char* usage) {
    if (args.size() != 1) throw std::runtime_error(usage);
    auto* manager = Expeditions();
    if (!manager) throw std::runtime_error("there is no player");
    const auto& config = ConfigResolver().Resolve<ExpeditionConfig>(args[0], "expedition");
    auto it = manager->datas.find(config.id);
    if (it == manager->datas.end())
        throw std::runtime_error("the expedition " + config.name + " has no record");
    return it->second;
}

void UIExpeditionPanel::Select(Expedition& expedition) {
    auto* manager = Expeditions();
    // Resolve accepts any expedition that has a record, including one already running, so the
    // offer has to be tested here.
    if (!manager->IsOffered(expedition.ID())) throw std::runtime_error("the expedition is not offered now");
    if (App::Player->ships.GetAvailable().empty()) {
        InfoBox::ShowText(Lang::GetText(kAllShipsOut));
        throw std::runtime_error(kAllShipsOut);
    }
    // Set before the popup opens, since the popup lists no ships while the id is 0.
    manager->selectedExpeditionID = expedition.ID();
    if (auto* windows = Manager()) windows->Open(WindowID::ShipListPopup);
}

void UIExpeditionPanel::SkipWithAd(Expedition& expedition) {
    if (expedition.state != ExpeditionState::InProgress)
        throw std::runtime_error("the expedition is not running");
    // The callbacks below can run after this call has returned, so they capture the id and fetch
    // the manager anew instead of holding the record's reference.
    const uint64_t id = expedition.ID();
    // The voyage may have ended by the time the advertisement is over. Skip accepts only a running
    // expedition, so it then refuses and the result is dropped.
    auto skip = [id] {
        if (auto* manager = Expeditions()) manager->Skip(id, false);
    };
    // The popup says what the advertisement gives; its watch button shows the advertisement.
    auto watch = [skip] {
        Ads::Watch(
            kAdPlacement, [] { InfoBox::ShowText(Lang::GetText("The advertisement was not shown")); }, skip);
    };
    // When the popup reports that it was not shown, the advertisement starts directly.
    if (!UIWatchAdPopup::Show(kAdPlacement, watch)) watch();
}

std::vector<Expedition*> UIExpeditionPanel::ExpeditionList() {
    auto* manager = Expeditions();
    if (!manager) return {};
    auto list = manager->GetAvailable();
    // Shortest voyage first. The sort is stable, so equal durations keep the manager's order: 60,
    // 30, 60 becomes 30, the first 60, the second 60. It reads Config() unchecked and therefore
    // needs GetAvailable to return only records that have a configuration.
    std::stable_sort(list.begin(), list.end(), [](const Expedition* a, const Expedition* b) {
        return a->Config()->duration < b->Config()->duration;
    });
    return list;
}

std::string UIExpeditionPanel::AdSkipText() {
    const auto* manager = Expeditions();
    // Whole minutes, with the remainder dropped: 1800 seconds show as 30 and 90 seconds as 1.
    const int32_t minutes = manager ? manager->balance.adSkipDuration / 60 : 0;
    return LanguageExtensions::Format("Skip\n<size=50%>({0} min)</size>", minutes);
}

std::string UIExpeditionPanel::PremiumSkipText(const Expedition& expedition) {
    const auto* manager = Expeditions();
    const Price price = manager ? manager->SkipPrice(expedition) : Price();
    return LanguageExtensions::Format("Skip <sprite=2>{0}", price.ToString());
}

std::string UIExpeditionPanel::ResetText() {
    const auto* manager = Expeditions();
    return LanguageExtensions::Format("Reset <sprite=2>{0}",
                                      NumberUtils::ToPrice(manager ? manager->balance.resetPrice : 0.0));
}

// The one condition behind the Reset handler, its unavailable text, the button in Display and the
// described content, so that they agree. Change it here rather than at one of those places.
bool UIExpeditionPanel::IsResetOffered() {
    auto* manager = Expeditions();
    return manager && manager->AreAllExpeditionsComplete() && TutorialHelper::IsInitialCompleted();
}

UIExpeditionPanel::Indicator UIExpeditionPanel::MenuIndicator() {
    Indicator out;
    auto* manager = Expeditions();
    if (!manager) return out;
    out.checkmark = manager->IsAnyToClaim();
    // A reward waiting to be claimed takes precedence: with one expedition ready and three
    // startable, the badge gets the checkmark and the count keeps its default.
    if (!out.checkmark) out.count = manager->GetNumberOfExpeditionsThatCanBeStarted();
    return out;
}

void UIExpeditionPanel::DescribeContent(nlohmann::ordered_json& out) const {
    auto list = nlohmann::ordered_json::array();
    for (auto* e : ExpeditionList()) list.push_back({{"id", e->ID()}, {"name", e->Config()->name}});
    out["expeditionList"] = std::move(list);
    auto out_list = nlohmann::ordered_json::array();
    // Lists each ship that is bound to an expedition, even if that expedition has no record;
    // Display leaves such a ship out.
    if (App::Player)
        for (auto* ship : App::Player->ships.GetOnExpedition())
            out_list.push_back({{"ship", ship->ID()}, {"expedition", ship->expeditionID}});
    out["onExpeditionList"] = std::move(out_list);
    const auto badge = MenuIndicator();
    out["indicator"] = {{"checkmark", badge.checkmark}, {"count", badge.count}};
    out["resetOffered"] = IsResetOffered();
}

WindowDisplay UIExpeditionPanel::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Expeditions");
    display.closable = FindButton("Close") != nullptr;
    auto* manager = Expeditions();
    // Without a player the window still gets its title and close button, but no rows.
    if (!manager || !App::Player) return display;

    // The dock widget.
    DisplayRow crew;
    crew.key = "crew";
    crew.picture = "icon_crew";
    crew.label = Lang::GetText("Free crew");
    crew.value = fmt::format("{0}/{1}", manager->AvailableCrewCount(), manager->MaxCrewCount());
    display.header.push_back(std::move(crew));
    DisplayRow dock;
    dock.key = "dock";
    dock.picture = "icon_dock";
    dock.label = LanguageExtensions::Format("Dock level {0}", manager->level);
    dock.value = fmt::format("{0}/{1}", NumberUtils::ToPrice(manager->experience),
                             NumberUtils::ToPrice(manager->DockThreshold()));
    // Keeps the bar within its range: a progress of 1.2 is drawn as full.
    dock.progress = std::clamp(manager->DockProgress(), 0.0f, 1.0f);
    display.header.push_back(std::move(dock));

    auto& offered = display.Section(Lang::GetText("Expeditions to start"));
    // The same for all rows, so it is worked out once before the loop. With no ship in port the
    // expeditions stay listed, and their Select buttons carry the reason that Select itself would
    // give.
    const bool anyShip = !App::Player->ships.GetAvailable().empty();
    for (auto* e : ExpeditionList()) {
        const auto* config = e->Config();
        DisplayRow row;
        row.key = config->name;
        row.picture = config->icon;
        row.label = Lang::GetText(config->title);
        row.value = TimeText(config->duration);
        row.detail = RewardsText(*config);
        DisplayButton select = DisplayButtonOf("Select");
        // The name goes back through Resolve when the button is pressed, so it must identify the
        // configuration, unlike the translated label.
        select.args = {config->name};
        if (!anyShip) select.DisabledBecause(Lang::GetText(kAllShipsOut));
        row.buttons.push_back(std::move(select));
        offered.rows.push_back(std::move(row));
    }
    if (offered.rows.empty()) {
        DisplayRow none;
        none.key = "none";
        none.label = Lang::GetText("No expedition to start now: come back after the daily reset");
        offered.rows.push_back(std::move(none));
    }

    auto& out = display.Section(Lang::GetText("Ships on expeditions"));
    // Walks the ships rather than the expeditions, and finds each voyage through the id its ship
    // carries. A voyage without a record or configuration gets no row, while a ship without a
    // configuration still gets one, with an empty picture and name.
    for (auto* ship : App::Player->ships.GetOnExpedition()) {
        auto it = manager->datas.find(ship->expeditionID);
        if (it == manager->datas.end()) continue;
        const Expedition& e = it->second;
        const auto* config = e.Config();
        const auto* shipConfig = ship->Config();
        if (!config) continue;
        DisplayRow row;
        row.key = config->name;
        row.picture = shipConfig ? shipConfig->icon : std::string();
        row.label = Lang::GetText(config->title);
        row.value = shipConfig ? Lang::GetText(shipConfig->title) : std::string();
        row.detail = RewardsText(*config);
        // A finished voyage offers only the claim and a running one only the two skips; in another
        // state the row has neither progress nor buttons.
        if (e.state == ExpeditionState::ReadyForClaim) {
            row.progress = 1.0f;
            row.progressText = Lang::GetText("Expedition Complete");
            DisplayButton claim = DisplayButtonOf("Claim");
            claim.args = {config->name};
            row.buttons.push_back(std::move(claim));
        } else if (e.state == ExpeditionState::InProgress) {
            const int32_t left = e.SecondsLeft();
            // The share of the voyage already sailed: with a duration of 600 and 150 seconds left
            // it is 450 / 600 = 0.75. The cast keeps the division from being done in integers, and
            // a duration of 0 counts as finished instead of dividing by zero.
            row.progress = e.duration > 0
                               ? std::clamp(static_cast<float>(e.duration - left) / e.duration, 0.f, 1.f)
                               : 1.f;
            row.progressText = TimeText(left);
            DisplayButton premium = DisplayButtonOf("SkipPremium", DisplayButtonStyle::Secondary);
            premium.args = {config->name};
            // Replaces the button's plain label so that the row quotes the price for this very
            // voyage.
            premium.label = PremiumSkipText(e);
            row.buttons.push_back(std::move(premium));
            DisplayButton ad = DisplayButtonOf("SkipAd", DisplayButtonStyle::Secondary);
            ad.args = {config->name};
            ad.label = AdSkipText();
            row.buttons.push_back(std::move(ad));
        }
        out.rows.push_back(std::move(row));
    }
    if (out.rows.empty()) {
        DisplayRow none;
        none.key = "noExp";
        none.label = Lang::GetText("No ship is out");
        out.rows.push_back(std::move(none));
    }

    // Unlike the Select buttons, which stay visible but disabled, the reset appears only while it
    // is offered.
    if (IsResetOffered()) {
        DisplayButton reset = DisplayButtonOf("Reset", DisplayButtonStyle::Secondary);
        reset.label = ResetText();
        display.buttons.push_back(std::move(reset));
    }
    const int32_t toReset = Epoch::Duration(App::Player->GlobalResetTimestamp());
    display.text = LanguageExtensions::Format("New expeditions in {0}", TimeText(toReset));
    return display;
}

UIShipListPopup::UIShipListPopup() {
    AddButton(
        "Choose",
        [this](const std::vector<std::string>& args) {
            Ship* ship = ShipFor(args, "usage: Choose SHIP");
            auto* manager = Expeditions();
            if (!manager || manager->selectedExpeditionID == 0)
                throw std::runtime_error("no expedition is selected");
            // StartExpedition refuses a short crew as well; testing first lets the InfoBox tell
            // the player. Needing exactly the free crew is enough: 10 of 10 may sail, 10 of 8 may
            // not.
            if (ship->Config() && ship->Config()->requiredCrew > manager->AvailableCrewCount()) {
                InfoBox::ShowText(Lang::GetText(kNotEnoughCrew));
                throw std::runtime_error("not enough crew");
            }
            const auto started = manager->StartExpedition(ship->ID());
            if (!started) throw std::runtime_error(started.Reason());
            // Reached only after a successful start, so a refusal leaves the popup open for
            // another choice.
            OnClickClose();
        },
        "Send");
}

std::vector<Ship*> UIShipListPopup::ShipList() {
    auto* manager = Expeditions();
    if (!manager || manager->selectedExpeditionID == 0) return {};
    // A manager implies a player, so App::Player needs no test of its own. GetAvailable leaves out
    // ships without a configuration, which lets the users of this list read Config() unchecked.
    auto list = App::Player->ships.GetAvailable();
    const uint64_t selected = manager->selectedExpeditionID;
    // Fastest ship first for the selected voyage: on a base of 600 seconds, speeds 1, 2 and 1.5
    // take 600, 300 and 400, which puts 2 first, then 1.5, then 1. Ships with equal rounded
    // durations keep their record order.
    std::stable_sort(list.begin(), list.end(), [manager, selected](Ship* a, Ship* b) {
        return manager->GetDurationForShip(selected, a->ID()) <
               manager->GetDurationForShip(selected, b->ID());
    });
    return list;
}

std::vector<std::string> UIShipListPopup::ShipLines(const Ship& ship) {
    auto* manager = Expeditions();
    const auto* config = ship.Config();
    if (!manager || !config) return {};
    const uint64_t selected = manager->selectedExpeditionID;
    const int32_t time = manager->GetDurationForShip(selected, ship.ID());
    // Ship 0 stands for no ship and yields the base duration. With a base of 600 and a speed of 2
    // the time is 300 and the saving covers the other 300 seconds; a speed of 1 or below saves
    // nothing and leaves the text empty.
    const int32_t base = manager->GetDurationForShip(selected, 0);
    const std::string saving = time < base ? "(-" + TimeText(base - time) + ")" : std::string();
    // Display picks these lines by position, the time as the row's value and the first two as its
    // detail, so their order must not change on its own.
    return {LanguageExtensions::Format("ep_ship_speed_x", NumberUtils::Format(config->baseSpeed)),
            LanguageExtensions::Format("ep_ship_reqcrew_x", config->requiredCrew),
            LanguageExtensions::Format("ep_ship_time_x", TimeText(time), saving)};
}

void UIShipListPopup::DescribeContent(nlohmann::ordered_json& out) const {
    auto list = nlohmann::ordered_json::array();
    for (auto* ship : ShipList()) list.push_back({{"id", ship->ID()}, {"name", ship->Config()->name}});
    out["ships"] = std::move(list);
    out["selectedExpeditionID"] = Expeditions() ? Expeditions()->selectedExpeditionID : 0;
}

WindowDisplay UIShipListPopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr;
    auto* manager = Expeditions();
    // Stays null without a manager or when the selected id has no record; the popup then only asks
    // for an expedition to be picked.
    const Expedition* selected = nullptr;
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
    for (auto* ship : ShipList()) {
        const auto* config = ship->Config();
        DisplayRow row;
        row.key = config->name;
        row.picture = config->icon;
        row.label = Lang::GetText(config->title);
        const auto lines = ShipLines(*ship);
        // ShipLines returns three lines or none, and the size tests cover the empty case.
        row.value = lines.size() > 2 ? lines[2] : std::string();
        row.detail = lines.size() > 1 ? lines[0] + "   " + lines[1] : std::string();
        DisplayButton send = DisplayButtonOf("Choose");
        send.args = {config->name};
        // The same comparison as in the Choose handler, so a button left enabled here is not
        // turned down there for crew unless the free crew has changed since.
        if (config->requiredCrew > manager->AvailableCrewCount())
            send.DisabledBecause(Lang::GetText("Not enough crew"));
        row.buttons.push_back(std::move(send));
        section.rows.push_back(std::move(row));
    }
    // Takes the place of the free crew text, as there is no ship to send.
    if (section.rows.empty()) display.text = Lang::GetText(UIExpeditionPanel::kAllShipsOut);
    return display;
}

}  // namespace archipel
