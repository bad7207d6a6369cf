/*
 * Shows what one more storage level brings and costs, and buys it. Refresh computes both texts
 * from the storage record and its configuration, on enabling and after an upgrade; Display reuses
 * the stored price text but reads the capacity afresh. The button runs OnClickUpgrade, which
 * leaves the payment to StackData::Upgrade and closes the window only when that succeeds.
 */
#include "game/stack/UIStackUpgradePopup.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/items/Inventory.h"
#include "core/items/StackConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "game/stack/StackData.h"

namespace archipel {

namespace {
StackData* PlayerStack() {
    return App::Player ? StackData::Of(App::Player->inventory) : nullptr;
}
}  // namespace

UIStackUpgradePopup::UIStackUpgradePopup() {
    AddButton(
        "Upgrade",
        [this](const std::vector<std::string>&) {
            // A refused upgrade reaches the caller of the command as an exception.
            if (!OnClickUpgrade()) throw std::runtime_error("the storage was not upgraded");
        },
        "Upgrade");
}

void UIStackUpgradePopup::Refresh() {
    StackData* data = PlayerStack();
    const StackConfig* config = data ? data->Config() : nullptr;
    // Both texts are emptied together, so no outdated price stays beside a missing capacity.
    if (!data || !config) {
        capacityText.clear();
        priceText.clear();
        return;
    }
    capacityText = fmt::format("{0} => {1}", NumberUtils::ToPrice(data->capacity),
                               NumberUtils::ToPrice(data->capacity + config->slotsPerLevel));
    priceText = data->UpgradePrice().ToItemAmount().ToPrice();
}

bool UIStackUpgradePopup::OnClickUpgrade() {
    StackData* data = PlayerStack();
    if (!data || !data->Upgrade(true)) return false;
    OnClickClose();
    return true;
}

void UIStackUpgradePopup::OnEnable() {
    UIWindow::OnEnable();
    // The storage can also be upgraded from elsewhere while the window is open, so the texts
    // follow the event and not just the button.
    stackSubscriptions_.Add(Events::OnStackUpgraded, [this](StackData&) { Refresh(); });
    Refresh();
}

void UIStackUpgradePopup::OnDisable() {
    stackSubscriptions_.Clear();
    UIWindow::OnDisable();
}

WindowDisplay UIStackUpgradePopup::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Upgrade storage");
    display.closable = FindButton("Close") != nullptr;
    const StackData* data = PlayerStack();
    const StackConfig* config = data ? data->Config() : nullptr;
    // Without a record or configuration the window keeps its title and close state but gets no row
    // and no button.
    if (!data || !config) return display;
    display.text = Lang::GetText("More room in the storage: workers keep carrying while you are busy.");
    DisplayRow row;
    row.key = "capacity";
    row.label = Lang::GetText("Capacity");
    row.value = fmt::format("{0} \u2192 {1}", NumberUtils::ToPrice(data->capacity),
                            NumberUtils::ToPrice(data->capacity + config->slotsPerLevel));
    display.Section().rows.push_back(std::move(row));
    DisplayButton upgrade = DisplayButtonOf("Upgrade");
    upgrade.label = Lang::GetText("Upgrade");
    // Filled by Refresh, so it is empty until the window has been enabled once.
    upgrade.price = priceText;
    display.buttons.push_back(std::move(upgrade));
    return display;
}

void UIStackUpgradePopup::DescribeContent(nlohmann::ordered_json& out) const {
    out["capacityText"] = capacityText;
    out["priceText"] = priceText;
}

}  // namespace archipel
