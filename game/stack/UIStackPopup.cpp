/*
 * Runs the storage window: a list of sell entries kept in step with the player's stored goods, a
 * capacity text, and button commands that sell, move a slider or open the upgrade window. Commands
 * name the item as text, and SlotFor turns it into an entry, rebuilding the list once if the entry
 * is missing. While the window is enabled, storage events rebuild the list and the capacity text,
 * at once for removals and exchanges and delayed for additions. Display and DescribeContent read
 * the entries, whose amounts come live from the inventory.
 */
#include "game/stack/UIStackPopup.h"

#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/CommandArgs.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/UISpriteText.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "core/items/StackConfig.h"
#include "game/stack/StackData.h"

namespace archipel {

namespace {

// An item by id, content name or title.
uint64_t ResolveItem(const std::string& text) {
    return ConfigResolver().Resolve<ItemConfig>(text, "item").id;
}

// A whole number of units above 0.
double ParseUnits(const std::string& text) {
    const double value = CommandArgs::Number(text, "AMOUNT", 1.0);
    // A whole number equals its own floor, so 3 passes and 2.5 is refused rather than silently
    // rounded.
    if (value != std::floor(value))
        throw ArgumentError("AMOUNT must be a whole number of units, not " + text);
    return value;
}

float ParseShare(const std::string& text) {
    return CommandArgs::Float(text, "VALUE", 0.f, 1.f);
}

}  // namespace

UIStackPopup::UIStackPopup() {
    AddButton(
        "Sell",
        [this](const std::vector<std::string>& args) {
            if (args.empty() || args.size() > 2) throw std::runtime_error("usage: Sell ITEM [AMOUNT]");
            UIInventorySlot& slot = SlotFor(args, "usage: Sell ITEM [AMOUNT]");
            // Without an amount the entry's slider decides; a given amount is sold as it is and
            // leaves the slider untouched.
            const double amount = args.size() == 2 ? ParseUnits(args[1]) : slot.SellAmount();
            // The slot is read again only after a refused sale. A sale that works can rebuild the
            // list through its events and destroy this entry, so the reference must not be used
            // after it.
            if (!App::Player || !StackData::Sell(App::Player->inventory, slot.itemID, amount))
                throw std::runtime_error(
                    fmt::format("cannot sell {} of {}: {} held", amount, args[0], slot.HeldAmount()));
        },
        "Sell");
    AddButton(
        "SellAll",
        [this](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: SellAll ITEM");
            if (!SlotFor(args, "usage: SellAll ITEM").SellAll())
                throw std::runtime_error("cannot sell the " + args[0] + " held");
        },
        "Sell all");
    AddButton(
        "Slider",
        [this](const std::vector<std::string>& args) {
            if (args.size() != 2) throw std::runtime_error("usage: Slider ITEM VALUE");
            SlotFor(args, "usage: Slider ITEM VALUE").SetSlider(ParseShare(args[1]));
        },
        "Slider");
    AddButton(
        "Amount",
        [this](const std::vector<std::string>& args) {
            if (args.size() != 2) throw std::runtime_error("usage: Amount ITEM UNITS");
            // The units are stored as a share: 30 of 120 held becomes 0.25, which selects 50 once
            // 200 are held. More units than are held put the slider at 1.
            SlotFor(args, "usage: Amount ITEM UNITS").SetAmount(ParseUnits(args[1]));
        },
        "Amount");
    AddButton(
        "Upgrade",
        [this](const std::vector<std::string>&) {
            // Only opens the upgrade window; paying and upgrading happen there.
            if (auto* manager = Manager()) manager->Open(WindowID::StackUpgradePopup);
        },
        "Upgrade");
}

bool UIStackPopup::IsUpgradeAllowed() {
    return TutorialHelper::IsInitialStepCompleted(kUpgradeTutorialStep);
}

void UIStackPopup::RefreshUpgradeButton() {
    if (auto* button = FindButton("Upgrade")) button->visible = IsUpgradeAllowed();
}

// The list owns the entry, and a rebuild can destroy it or give it another good, so the pointer
// must not be kept across one.
UIInventorySlot* UIStackPopup::FindSlot(uint64_t itemID) {
    for (auto& slot : slots)
        if (slot->itemID == itemID) return slot.get();
    return nullptr;
}

UIInventorySlot& UIStackPopup::SlotFor(const std::vector<std::string>& args, const char* usage) {
    if (args.empty()) throw std::runtime_error(usage);
    const uint64_t id = ResolveItem(args[0]);
    // Goods that arrived during the last second are not listed yet.
    if (!FindSlot(id)) RebuildList();
    // Searched again because the rebuild may have created the entry or moved the good to another
    // one.
    UIInventorySlot* slot = FindSlot(id);
    if (!slot) throw std::runtime_error("'" + args[0] + "' is not in the storage");
    return *slot;
}

void UIStackPopup::RebuildList() {
    std::vector<Item*> stored;
    if (App::Player) stored = App::Player->inventory.GetItemsFromStack();
    // An entry being removed is still in the inventory, at 0, while its removal is announced.
    std::erase_if(stored, [](const Item* item) { return !(item->amount > 0.0); });
    // Entries are kept in place, so a slider keeps its share while its entry shows the same kind.
    if (slots.size() > stored.size()) slots.resize(stored.size());
    while (slots.size() < stored.size()) slots.push_back(std::make_unique<UIInventorySlot>());
    // Entries and goods pair by position. With goods 1, 2 and 3 listed and 2 sold out, the second
    // entry changes from 2 to 3 and its slider starts over, while the first keeps its share.
    for (size_t i = 0; i < stored.size(); ++i) slots[i]->Set(*stored[i]);
}

void UIStackPopup::RefreshCapacity() {
    // Without a storage record the text is emptied, so no outdated capacity stays on view.
    if (!App::Player || !App::Player->inventory.stackData) {
        capacityText.clear();
        return;
    }
    const auto& inventory = App::Player->inventory;
    capacityText =
        LanguageExtensions::Format("storage_capacity", NumberUtils::ToPrice(StackData::ItemsCount(inventory)),
                                   NumberUtils::ToPrice(inventory.stackData->capacity));
}

void UIStackPopup::OnEnable() {
    UIWindow::OnEnable();
    // Only an island has a storage to show.
    const bool levelLoaded = App::Player && !App::Player->levels.LoadedScene().empty();
    if (levelLoaded) {
        // The handlers outlive this function, so they hold copies of this lambda. It captures only
        // the window pointer, which is why OnDisable has to drop both the subscriptions and the
        // delayed call.
        auto refreshAll = [this] {
            RebuildList();
            RefreshCapacity();
        };
        listSubscriptions_.Add(Events::OnItemRemovedFromStack, [refreshAll](Item&) { refreshAll(); });
        listSubscriptions_.Add(Events::OnItemExchanged,
                               [refreshAll](const ItemAmount&, const ItemAmount&) { refreshAll(); });
        // An upgrade changes the capacity but no goods, so the list is left alone.
        listSubscriptions_.Add(Events::OnStackUpgraded, [this](StackData&) { RefreshCapacity(); });
        listSubscriptions_.Add(Events::OnItemAddedToStack, [this, refreshAll](Item&) {
            // One rebuild a second at most while goods keep arriving.
            if (pendingRebuild_.IsActive()) return;
            // Arrivals during a running delay do not restart it: goods coming at 0, 0.4 and 0.9
            // seconds share the rebuild at 1 second, so a steady flow cannot put it off forever.
            pendingRebuild_ =
                engine().Tweens().DelayedCall(kAddedRebuildDelay, refreshAll, true).SetLink(InstanceId());
        });
    }
    // Done with or without a loaded level: changes made while the window was closed were not
    // heard, so the content is brought up to date on opening.
    RefreshUpgradeButton();
    RebuildList();
    RefreshCapacity();
}

void UIStackPopup::OnDisable() {
    listSubscriptions_.Clear();
    // A delayed rebuild can still be waiting once the handlers are gone; killing it keeps it from
    // running on a closed window.
    if (pendingRebuild_.IsActive()) pendingRebuild_.Kill();
    UIWindow::OnDisable();
}

// The entries compute their amounts and texts now, while the capacity text is the one from the
// last refresh.
void UIStackPopup::DescribeContent(nlohmann::ordered_json& out) const {
    out["capacityText"] = capacityText;
    auto list = nlohmann::ordered_json::array();
    for (const auto& slot : slots) list.push_back(slot->Describe());
    out["stock"] = std::move(list);
}

}  // namespace archipel

namespace archipel {

WindowDisplay UIStackPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::Storage;
    display.title = Lang::GetText("Storage");
    display.closable = FindButton("Close") != nullptr;
    const uint64_t coins = StackData::SoftCurrencyID();
    // May be null; the capacity row and the upgrade button are then left out, and the goods are
    // still listed.
    const StackData* stack = App::Player ? StackData::Of(App::Player->inventory) : nullptr;

    if (stack) {
        const double stored = StackData::ItemsCount(App::Player->inventory);
        DisplayRow capacity;
        capacity.key = "capacity";
        capacity.label = Lang::GetText("Capacity");
        capacity.value = NumberUtils::ToPrice(stored) + " / " + NumberUtils::ToPrice(stack->capacity);
        // The guard avoids a division by zero and shows a storage without capacity as a full bar.
        // The clamp handles an overfilled one: 120 stored of 100 gives 1.2, shown as 1.
        capacity.progress =
            stack->capacity > 0.0 ? static_cast<float>(std::clamp(stored / stack->capacity, 0.0, 1.0)) : 1.f;
        if (stack->IsFull(App::Player->inventory))
            capacity.detail = Lang::GetText("Full: workers wait until goods are sold");
        display.header.push_back(std::move(capacity));
    }

    auto& goods = display.Section(Lang::GetText("Goods"));
    for (const auto& slot : slots) {
        const double held = slot->HeldAmount();
        // The list can lag behind the inventory, and a good at 0 would get a slider running from 1
        // down to 0.
        if (!(held > 0.0)) continue;
        const std::string item = std::to_string(slot->itemID);
        const double n = slot->SellAmount();
        DisplayRow row;
        row.key = item;
        row.itemID = slot->itemID;
        row.label = slot->Title();
        row.value = NumberUtils::ToPrice(held);
        // This slider counts units, not the share: 40 held at a share of 0.25 puts it at 10 in a
        // range of 1 to 40.
        row.control = DisplayControl::Slider(
            DisplayButton::Make("Amount", {}), n, 1.0, held,
            LanguageExtensions::Format("{0} of {1}", NumberUtils::ToPrice(n), NumberUtils::ToPrice(held)));
        // "Amount" takes the item first and the units second; only the item is known here.
        row.control->press.args = {item};
        DisplayButton sell = DisplayButtonOf("Sell");
        // No amount is passed, so a press sells what the entry's slider selects at that moment.
        sell.args = {item};
        sell.label = LanguageExtensions::Format("Sell {0}", NumberUtils::ToPrice(n));
        // The price field carries what the player receives here, not a cost.
        sell.price = ItemAmount{coins, StackData::SellValue(slot->itemID, n)}.ToPrice();
        DisplayButton all = DisplayButtonOf("SellAll", DisplayButtonStyle::Secondary);
        all.args = {item};
        all.label = Lang::GetText("Sell all");
        all.price = ItemAmount{coins, StackData::SellValue(slot->itemID, held)}.ToPrice();
        row.buttons = {std::move(sell), std::move(all)};
        goods.rows.push_back(std::move(row));
    }
    // Tests the rows and not the slots, since entries with nothing held were skipped above.
    if (goods.rows.empty())
        display.text = Lang::GetText("The storage is empty: workers bring the goods here.");

    // The tutorial step decides the button's visibility through RefreshUpgradeButton, so the
    // upgrade is not offered here before that step is done.
    if (const WindowButton* upgrade = FindButton("Upgrade"); upgrade && StateOf(*upgrade).visible && stack) {
        DisplayButton button = DisplayButtonOf("Upgrade", DisplayButtonStyle::Secondary);
        button.label = Lang::GetText("Upgrade capacity");
        // Without a configuration the next capacity is unknown, so the button keeps its plain
        // label and is given no price. With a capacity of 100 and 50 slots per level, the label
        // ends in 100 → 150.
        if (const StackConfig* config = stack->Config()) {
            button.label += " " + fmt::format("{0} \u2192 {1}", NumberUtils::ToPrice(stack->capacity),
                                              NumberUtils::ToPrice(stack->capacity + config->slotsPerLevel));
            button.price = stack->UpgradePrice().ToItemAmount().ToPrice();
        }
        display.buttons.push_back(std::move(button));
    }
    return display;
}

}  // namespace archipel
