/*
 * Builds the popup that sums up the trained units before a battle and acts on its two buttons.
 * Everything shown is counted afresh from App::Player->units, so the groups, the price and the
 * reasons a button is unavailable follow the saved units without any state kept here. Fight closes
 * the popup and opens the arena; Resurrect pays for all the dead at once and leaves the popup
 * open, unless the currency falls short.
 */
#include "game/arena/UIMissingUnitsPopup.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Price.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "game/arena/UnitManager.h"

namespace archipel {

namespace {

// Counts the trained units whose isDead equals the argument. The linear search over a vector keeps
// the kinds in order of first appearance: units of kinds 7, 9, 7 give {7, 2}, {9, 1}. Without a
// player the result is empty.
std::vector<std::pair<uint64_t, int32_t>> TrainedByKind(bool dead) {
    std::vector<std::pair<uint64_t, int32_t>> out;
    if (!App::Player) return out;
    for (UnitData* unit : App::Player->units.TrainedUnits()) {
        if (unit->isDead != dead) continue;
        auto it = std::find_if(out.begin(), out.end(), [unit](const auto& e) { return e.first == unit->templateID; });
        if (it == out.end())
            out.emplace_back(unit->templateID, 1);
        else
            ++it->second;
    }
    return out;
}

// The item id the resurrection is paid in; 0 when there is no GM.
uint64_t ResurrectCurrency() {
    const GM* gm = GM::Instance();
    return gm ? gm->hardCurrencyConfig : 0;
}

// "-{0}" for the dead, "{0}" for the living; nothing for none.
std::string CountText(int32_t count, bool dead) {
    if (count == 0) return {};
    return LanguageExtensions::Format(dead ? "-{0}" : "{0}", count);
}

}  // namespace

UIMissingUnitsPopup::UIMissingUnitsPopup() {
    auto& fight = AddButton(
        "Fight",
        [this](const std::vector<std::string>&) {
            // Checked again on the press, because the unavailable text below only describes the
            // button and units may have changed since it was read.
            if (AliveByKind().empty()) throw std::runtime_error("no unit is alive");
            if (auto* windows = Manager()) windows->Close(*this);
            GM::OpenArena(false);
        },
        "Fight");
    // An empty string means the button can be used; any other text is the reason it cannot.
    fight.unavailable = [] { return AliveByKind().empty() ? Lang::GetText("No unit is alive") : std::string(); };
    auto& resurrect = AddButton("Resurrect", [this](const std::vector<std::string>&) { ResurrectAll(); }, "Resurrect");
    resurrect.unavailable = [] { return DeadByKind().empty() ? Lang::GetText("No unit is dead") : std::string(); };
}

std::vector<std::pair<uint64_t, int32_t>> UIMissingUnitsPopup::DeadByKind() {
    return TrainedByKind(true);
}

std::vector<std::pair<uint64_t, int32_t>> UIMissingUnitsPopup::AliveByKind() {
    return TrainedByKind(false);
}

bool UIMissingUnitsPopup::AnyTrained() {
    return App::Player && !App::Player->units.TrainedUnits().empty();
}

// Pays first and revives afterwards, and every check that can refuse comes before the spending, so
// a refused call changes neither the inventory nor the units.
void UIMissingUnitsPopup::ResurrectAll() {
    if (!App::Player) throw std::runtime_error("there is no player");
    UnitManager& units = App::Player->units;
    if (units.DeadTrainedCount() == 0) throw std::runtime_error("no unit is dead");
    // The price is taken once, while the units are still dead, so the check, the error text and
    // the spending all use the same amount.
    const ItemAmount price{ResurrectCurrency(), units.ResurrectAllPrice()};
    Inventory& inventory = App::Player->inventory;
    if (!inventory.HasEnough(price)) {
        // This popup makes way for the one about the missing currency; the exception then still
        // reports the press as failed.
        if (auto* windows = Manager()) windows->Close(*this);
        UINotEnoughPopup::Show(Price(ConfigRef<ItemConfig>(price.itemID), price.amount));
        throw std::runtime_error("not enough gems: " + NumberUtils::ToPrice(price.amount) + " needed");
    }
    inventory.Spend(price);
    units.ResurrectAll();
}

void UIMissingUnitsPopup::DescribeContent(nlohmann::ordered_json& out) const {
    auto list = [](const std::vector<std::pair<uint64_t, int32_t>>& groups) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& [kind, count] : groups) a.push_back({{"kind", kind}, {"count", count}});
        return a;
    };
    out["dead"] = list(DeadByKind());
    out["alive"] = list(AliveByKind());
    out["resurrectAllPrice"] = App::Player ? App::Player->units.ResurrectAllPrice() : 0.0;
}

WindowDisplay UIMissingUnitsPopup::Display() const {
    WindowDisplay display;
    display.title = Title();
    display.closable = ButtonClose.Get() != nullptr;
    // Without a player only the title and the close state are filled in; the code below reads
    // App::Player directly.
    if (!App::Player) return display;
    const auto dead = DeadByKind();
    const auto alive = AliveByKind();
    // Also shown when units are trained but all of them are dead, in which case the dead section
    // and the Resurrect button appear as well.
    if (alive.empty()) display.text = Lang::GetText(kNoUnitsText);
    auto* registry = MasterConfig::Current();
    auto rows = [&](const std::vector<std::pair<uint64_t, int32_t>>& groups, bool isDead, DisplaySection& section) {
        for (const auto& [kind, count] : groups) {
            const UnitConfig* config = registry ? registry->Get<UnitConfig>(kind) : nullptr;
            DisplayRow row;
            row.key = config ? config->name : std::to_string(kind);
            row.picture = config ? config->avatar : std::string();
            row.label = config ? Lang::GetText(config->title) : std::string();
            row.value = CountText(count, isDead);
            // Dead kinds are listed but disabled, with the reason in whyNot; three dead units read
            // "-3", three living ones "3".
            row.enabled = !isDead;
            if (isDead) row.whyNot = Lang::GetText("Dead");
            section.rows.push_back(std::move(row));
        }
    };
    if (AnyTrained()) {
        if (!dead.empty()) rows(dead, true, display.Section(Lang::GetText("Dead units")));
        if (!alive.empty()) rows(alive, false, display.Section(Lang::GetText("Ready units")));
    }
    display.buttons.push_back(DisplayButtonOf("Fight"));
    // Fight is listed in any case and explains itself when unavailable, while Resurrect is left
    // out when nobody is dead.
    if (!dead.empty()) {
        DisplayButton resurrect = DisplayButtonOf("Resurrect", DisplayButtonStyle::Secondary);
        resurrect.price = ItemAmount{ResurrectCurrency(), App::Player->units.ResurrectAllPrice()}.ToPrice();
        display.buttons.push_back(std::move(resurrect));
    }
    return display;
}

}  // namespace archipel
