/*
 * Turns one chest record into the texts and flags its slot shows, and starts the opening when the
 * slot is clicked. Record finds the configured kind among the player's chests, SlotOf works out
 * the display from it, and Refresh stores that in shown on enabling and again every second. A
 * click hands over to UIChestPopup, which takes the payment and grants the rewards.
 */
#include "game/rewards/UIChestComponent.h"

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UISpriteText.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/UIChestPopup.h"

namespace archipel {

namespace {
bool HasOwnSprite(uint64_t itemID) {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    if (!icons) return false;
    for (const auto& wrapper : icons->itemIconIndexes)
        if (wrapper.config.id == itemID) return true;
    return false;
}
}  // namespace

std::string UIChestComponent::PriceText(const Price& price) {
    // The sprite form needs an entry in the icon config; other items are written as amount and
    // title, with "?" when the item does not resolve.
    if (HasOwnSprite(price.currency.id))
        return fmt::format("<sprite={}> {}", UISpriteText::Index(price.currency.id),
                           NumberUtils::ToPrice(price.amount));
    const auto* item = price.currency.Get();
    return fmt::format("{} {}", NumberUtils::ToPrice(price.amount), item ? Lang::GetText(item->title) : "?");
}

UIChestComponent::Slot UIChestComponent::SlotOf(const ChestData& chest) {
    Slot slot;
    const auto* config = chest.Config();
    // Without a config the slot keeps its defaults: no texts, not free, and the open button
    // hidden.
    if (!config) return slot;
    slot.title = Lang::GetText(config->title);
    slot.free = chest.IsFree();
    slot.keys = chest.KeyCount();
    slot.openButtonVisible = ChestManager::IsOpenButtonUnlocked(config->type);
    if (slot.free) {
        slot.button = Lang::GetText("Open Free");
    } else {
        // A held key goes before the currency, so the button then shows keyPrice.
        slot.usesKey = chest.PlayerHasKey();
        if (config->canBeFree)
            slot.freeIn = Lang::GetText("Free in: ") + IntExtensions::Time(chest.FreeInSeconds(), false);
        slot.button = PriceText(slot.usesKey ? config->keyPrice : config->currencyPrice);
    }
    return slot;
}

ChestData* UIChestComponent::Record() const {
    if (!App::Player || config.id == 0) return nullptr;
    auto& datas = App::Player->chests.datas;
    auto it = datas.find(config.id);
    return it == datas.end() ? nullptr : &it->second;
}

void UIChestComponent::OnEnable() {
    everySecond_ = Subscription(Events::OnEverySecond, [this] { Refresh(); });
    Refresh();
}

void UIChestComponent::OnDisable() {
    everySecond_ = Subscription();
}

void UIChestComponent::Refresh() {
    // With no record the slot keeps what it showed last.
    if (auto* chest = Record()) shown = SlotOf(*chest);
}

bool UIChestComponent::OnClickOpen() {
    auto* chest = Record();
    if (!chest || !chest->CanBeOpened(true)) return false;
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? windows->Open<UIChestPopup>() : nullptr;
    if (!popup) return false;
    // Set must come before SetupRewards: it stores the chest and clears the flag that lets
    // SetupRewards pay only once.
    popup->Set(config.id);
    popup->SetupRewards();
    return true;
}

}  // namespace archipel
