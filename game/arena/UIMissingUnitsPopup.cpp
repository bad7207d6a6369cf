/*
 * Counts the player's trained units by kind, split into dead and living, and offers to start a
 * fight or to resurrect the dead for currency. Set computes the flags, portraits and price
 * together; it runs on enabling, on a unit status change, at an opening of the window and once
 * more before a fight. Display and DescribeContent show what Set left behind. The button checks
 * and ResurrectAll ask the player's units directly. A missing player counts as having no units.
 */
#include "game/arena/UIMissingUnitsPopup.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/common/NumberUtils.h"
#include "core/items/Price.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/WindowManager.h"
#include "game/arena/UnitManager.h"

namespace archipel {

namespace {

// Adds to a kind's entry if there is one and appends a new one otherwise, which keeps the order of
// first appearance. Matching units of kinds 5, 3, 5 give {5, 2}, {3, 1}.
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

uint64_t ResurrectCurrency() {
    const GM* gm = GM::Instance();
    return gm ? gm->hardCurrencyConfig : 0;
}

}  // namespace

UIMissingUnitsPopup::UIMissingUnitsPopup() {
    auto& fight = AddButton(
        "Fight",
        [this](const std::vector<std::string>&) {
            // Recomputed so that the check below judges the units as they are now and not as they
            // were at the last refresh.
            Set();
            if (!btnFight) throw std::runtime_error("no unit is alive");
            if (auto* windows = Manager()) windows->Close(*this);
            GM::OpenArena(false);
        },
        "Fight");
    // An empty text means the button can be used; any other text is the reason it cannot.
    fight.unavailable = [] { return AliveByKind().empty() ? Lang::GetText("No unit is alive") : std::string(); };
    auto& resurrect = AddButton("Resurrect", [this](const std::vector<std::string>&) { ResurrectAll(); }, "Resurrect");
    resurrect.unavailable = [] { return DeadByKind().empty() ? Lang::GetText("No unit is dead") : std::string(); };
    // Kept apart from subscriptions_, which OnDisable clears, so this one lasts as long as the
    // popup object.
    opened_ = Subscription(Events::OnWindowOpen, [this](WindowID opened) {
        if (opened == id) Set();
    });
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

void UIMissingUnitsPopup::OnEnable() {
    UIWindow::OnEnable();
    Set();
    subscriptions_.Add(Events::OnUnitStatusChanged, [this](uint64_t) { Set(); });
}

void UIMissingUnitsPopup::OnDisable() {
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

void UIMissingUnitsPopup::Set() {
    const auto dead = DeadByKind();
    const auto alive = AliveByKind();
    const bool anyTrained = !dead.empty() || !alive.empty();
    contentResurrect = anyTrained;
    contentNoUnits = !anyTrained;
    // The two contents exclude each other, but this text can join either. With three dead units
    // and none alive, contentResurrect and noUnitsText are both true.
    noUnitsText = alive.empty();
    // A negative avatarCount gives no places, where the bare cast would give a huge number.
    const size_t places = static_cast<size_t>(std::max(avatarCount, 0));
    deadAvatars.resize(places);
    aliveAvatars.resize(places);
    UIUnitAvatar::Fill(deadAvatars, dead, true);
    UIUnitAvatar::Fill(aliveAvatars, alive, false);
    btnFight = !alive.empty();
    btnResurrect = !dead.empty();
    resurrectAllPrice = {ResurrectCurrency(), App::Player ? App::Player->units.ResurrectAllPrice() : 0.0};
}

void UIMissingUnitsPopup::ResurrectAll() {
    if (!App::Player) throw std::runtime_error("there is no player");
    UnitManager& units = App::Player->units;
    // Refused before a price is worked out, so nothing is spent when nobody is dead.
    if (units.DeadTrainedCount() == 0) throw std::runtime_error("no unit is dead");
    const ItemAmount price{ResurrectCurrency(), units.ResurrectAllPrice()};
    Inventory& inventory = App::Player->inventory;
    if (!inventory.HasEnough(price)) {
        if (auto* windows = Manager()) windows->Close(*this);
        UINotEnoughPopup::Show(Price(ConfigRef<ItemConfig>(price.itemID), price.amount));
        // Ends the action before Spend, so a player who cannot pay keeps both the currency and the
        // dead units as they were.
        throw std::runtime_error("not enough gems: " + NumberUtils::ToPrice(price.amount) + " needed");
    }
    // The price was fixed above, while the units still counted as dead. It has to be read before
    // ResurrectAll changes them.
    inventory.Spend(price);
    units.ResurrectAll();
}

void UIMissingUnitsPopup::DescribeContent(nlohmann::ordered_json& out) const {
    auto list = [](const std::vector<UIUnitAvatar>& avatars) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& avatar : avatars)
            if (avatar.shown) a.push_back({{"kind", avatar.unitConfigID}, {"count", avatar.txtUnitsLost}});
        return a;
    };
    out["contentResurrect"] = contentResurrect;
    out["contentNoUnits"] = contentNoUnits;
    out["dead"] = list(deadAvatars);
    out["alive"] = list(aliveAvatars);
    out["resurrectAllPrice"] = resurrectAllPrice.amount;
}

WindowDisplay UIMissingUnitsPopup::Display() const {
    WindowDisplay display;
    display.title = Title();
    display.closable = ButtonClose.Get() != nullptr;
    if (!App::Player) return display;
    if (noUnitsText) display.text = Lang::GetText(kNoUnitsText);
    auto rows = [](const std::vector<UIUnitAvatar>& avatars, const std::string& title, WindowDisplay& into) {
        // Leaves before the section is created, so a list with no shown portrait adds no bare
        // heading.
        if (std::none_of(avatars.begin(), avatars.end(), [](const UIUnitAvatar& a) { return a.shown; })) return;
        auto& section = into.Section(title);
        for (const auto& avatar : avatars)
            if (avatar.shown) section.rows.push_back(avatar.Row());
    };
    if (contentResurrect) {
        rows(deadAvatars, Lang::GetText("Dead units"), display);
        rows(aliveAvatars, Lang::GetText("Ready units"), display);
    }
    // Added even when no unit lives, with the unavailable text set in the constructor giving the
    // reason. Resurrect, by contrast, is left out when nobody is dead.
    display.buttons.push_back(DisplayButtonOf("Fight"));
    if (btnResurrect) {
        DisplayButton resurrect = DisplayButtonOf("Resurrect", DisplayButtonStyle::Secondary);
        resurrect.price = resurrectAllPrice.ToPrice();
        display.buttons.push_back(std::move(resurrect));
    }
    return display;
}

}  // namespace archipel
