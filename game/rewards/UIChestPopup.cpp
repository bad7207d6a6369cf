/*
 * Runs the chest window, which has two views driven by chestID_ and opened_: the list of chest
 * kinds, and one opened chest with its rewards. OpenChest checks the request, opens the window if
 * needed, then calls Set to reset the state and SetupRewards to pay and grant. The granted rewards
 * are copied into holders_, and tweens then move only their reveal value, so the animation has no
 * say in what the player receives. Back and OnDisable clear the state, which returns the window to
 * the list.
 */
#include "game/rewards/UIChestPopup.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/UIChestComponent.h"

namespace archipel {

namespace {
ChestManager* PopupChests() {
    return App::Player ? &App::Player->chests : nullptr;
}
}  // namespace

UIChestPopup::UIChestPopup() {
    AddButton(
        "Open",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Open CHEST");
            // The list's own buttons pass the config name here, so a chest is resolved by name
            // before its id is used.
            const auto& config = ConfigResolver().Resolve<ChestConfig>(args[0], "chest");
            const auto opened = OpenChest(config.id);
            if (!opened) throw std::runtime_error(opened.Reason());
        },
        "Open");
    // Clearing the opened flag makes Display fall back to the list. The rewards were granted when
    // the chest opened, so dropping the holders takes nothing from the player.
    AddButton(
        "Back",
        [this](const std::vector<std::string>&) {
            chestID_ = 0;
            opened_ = false;
            setUp_ = false;
            ClearHolders();
        },
        "Back");
}

// A record whose config does not resolve counts as missing. CheckOpenable and the opened view of
// Display rely on this when they use Config() without a null check.
ChestData* UIChestPopup::Record(uint64_t chestTplID) {
    auto* chests = PopupChests();
    if (!chests) return nullptr;
    auto it = chests->datas.find(chestTplID);
    return it == chests->datas.end() || !it->second.Config() ? nullptr : &it->second;
}

ActionResult UIChestPopup::CheckOpenable(const ChestData& chest) {
    const auto* config = chest.Config();
    // The tutorial is checked first, because CanBeOpened(true) may open the not-enough popup,
    // which would be out of place for a chest that is still locked.
    if (!ChestManager::IsOpenButtonUnlocked(config->type))
        return ActionResult::Refused(fmt::format("the {} opens later in the tutorial", config->name));
    if (!chest.CanBeOpened(true))
        return ActionResult::Refused(fmt::format(
            "the {} is {}, no key is held and it costs {} {}", config->name,
            config->canBeFree ? fmt::format("free again in {} s", chest.FreeInSeconds()) : "never free",
            NumberUtils::ToPrice(config->currencyPrice.amount),
            config->currencyPrice.currency.Get() ? config->currencyPrice.currency.Get()->name : "currency"));
    return ActionResult::Done();
}

ActionResult UIChestPopup::OpenChest(uint64_t chestTplID, std::array<Holder, kSlots>* gave) {
    auto* chest = Record(chestTplID);
    if (!chest) return ActionResult::Refused(fmt::format("there is no chest with id {}", chestTplID));
    if (auto checked = CheckOpenable(*chest); !checked) return checked;
    auto* windows = WindowManager::Instance();
    auto* popup = windows ? windows->Get<UIChestPopup>() : nullptr;
    // Opening is tried only when the manager already knows this window; if either step gives null,
    // the chest is opened without a window below.
    if (popup && !popup->IsOpen()) popup = windows->Open<UIChestPopup>();
    if (popup) {
        popup->Set(chestTplID);
        popup->SetupRewards();
        // Set has just cleared the flag, so it can be true here only if SetupRewards got a grant
        // for this very opening.
        if (!popup->Opened()) return ActionResult::Refused("the payment was refused");
        // The copy is taken as the tweens are set up, so it serves for what was won, not for how
        // far the rewards have flown.
        if (gave) *gave = popup->Holders();
        return ActionResult::Done();
    }
    // No window to show it in: the chest still opens and pays out.
    auto granted = PopupChests()->OpenAndGrant(chestTplID, true);
    if (!granted) return ActionResult::Refused("the payment was refused");
    if (gave) *gave = HoldersOf(*granted);
    return ActionResult::Done();
}

std::array<UIChestPopup::Holder, UIChestPopup::kSlots> UIChestPopup::HoldersOf(
    const ChestManager::Granted& granted) {
    std::array<Holder, kSlots> holders{};
    // Place i always stands for draw i, so a draw that gave nothing leaves a gap instead of moving
    // the later rewards forward.
    for (size_t i = 0; i < kSlots; ++i) {
        if (!granted[i]) continue;
        Reward& reward = granted[i]->Get();
        Holder& holder = holders[i];
        holder.filled = true;
        holder.kind = reward.Kind();
        if (auto* item = dynamic_cast<ItemReward*>(&reward)) {
            holder.itemID = item->item.id;
            holder.amount = item->amount;
        } else {
            // Rewards that are not items have no amount to read: they count as one, with itemID 0,
            // and Display then names them by kind.
            holder.amount = 1.0;
        }
    }
    return holders;
}

void UIChestPopup::Set(uint64_t chestTplID) {
    if (!Record(chestTplID)) {
        Log::Err(fmt::format("No chest with id {}", chestTplID));
        chestID_ = 0;
        if (auto* windows = Manager()) windows->Close(*this);
        return;
    }
    // Tweens of the previous chest write into holders_, so they must end before the holders are
    // cleared for the new one.
    engine().Tweens().Kill(InstanceId());
    chestID_ = chestTplID;
    opened_ = false;
    setUp_ = false;
    rewardDelay_ = 0.0;
    ClearHolders();
}

void UIChestPopup::SetupRewards() {
    if (setUp_ || chestID_ == 0) return;
    // Marked before the payment, so a second call for the same Set can neither pay nor grant
    // again, even if the first was refused.
    setUp_ = true;
    auto* chests = PopupChests();
    auto granted = chests ? chests->OpenAndGrant(chestID_, true) : std::nullopt;
    if (!granted) {
        chestID_ = 0;
        if (auto* windows = Manager()) windows->Close(*this);
        return;
    }
    opened_ = true;
    holders_ = HoldersOf(*granted);
    for (size_t i = 0; i < kSlots; ++i) {
        if (!holders_[i].filled) continue;
        // Each reward flies out of the chest a little after the one before it.
        engine()
            .Tweens()
            .Value(0.f, 1.f, kFlyOutSeconds, [this, i](float value) { holders_[i].reveal = value; })
            .SetEase(engine::Ease::OutBack)
            .SetDelay(kFlyOutAfter + rewardDelay_)
            .SetUpdate(true)
            .SetLink(InstanceId());
        // The delay grows only for filled places. Three rewards start at 0.1, 0.3 and 0.5 s and
        // the last lands at 1.5 s; with the middle place empty, the other two start at 0.1 and 0.3
        // s.
        rewardDelay_ += kFlyOutStep;
    }
}

void UIChestPopup::ClearHolders() {
    for (auto& holder : holders_) holder = Holder{};
}

void UIChestPopup::OnDisable() {
    // The tweens hold a pointer to this window and are linked to its instance id, which is how
    // this call finds them.
    engine().Tweens().Kill(InstanceId());
    chestID_ = 0;
    opened_ = false;
    setUp_ = false;
    ClearHolders();
    UIWindow::OnDisable();
}

void UIChestPopup::DescribeContent(nlohmann::ordered_json& content) const {
    content["chest"] = chestID_;
    content["opened"] = opened_;
    auto list = nlohmann::ordered_json::array();
    for (const auto& holder : holders_) {
        if (!holder.filled) {
            // A null keeps the index of each entry equal to its reward place.
            list.push_back(nullptr);
            continue;
        }
        list.push_back({{"kind", holder.kind},
                        {"itemID", holder.itemID},
                        {"amount", holder.amount},
                        {"reveal", holder.reveal}});
    }
    content["rewards"] = std::move(list);
}

WindowDisplay UIChestPopup::Display() const {
    WindowDisplay display;
    display.closable = true;
    // Without a chest, or once its record no longer resolves, the list is shown instead of the
    // opened view.
    const ChestData* chest = chestID_ != 0 ? Record(chestID_) : nullptr;
    if (chest && opened_) {
        const auto* config = chest->Config();
        display.layout = WindowLayout::Chest;
        display.title = Lang::GetText(config->title);
        DisplayRow picture;
        picture.key = "chest";
        picture.picture = config->spriteOpen;
        display.header.push_back(std::move(picture));
        auto& section = display.Section(Lang::GetText("You found"));
        for (size_t i = 0; i < kSlots; ++i) {
            const Holder& holder = holders_[i];
            DisplayRow row;
            row.key = std::to_string(i);
            // How far the reward has flown out of the chest.
            row.progress = holder.reveal;
            // An empty place still gets a row, with only its key and a progress of 0, so the view
            // has kSlots rows whatever was drawn.
            if (holder.filled) {
                row.itemID = holder.itemID;
                if (holder.itemID != 0) {
                    const ItemConfig* item = ItemDatabase::FindAnywhere(holder.itemID);
                    row.label = item ? Lang::GetText(item->title) : std::to_string(holder.itemID);
                } else {
                    row.label = Lang::GetText(holder.kind);
                }
                row.value = "x" + NumberUtils::ToPrice(holder.amount);
            }
            section.rows.push_back(std::move(row));
        }
        DisplayButton back = DisplayButtonOf("Back");
        back.label = Lang::GetText("Back to the chests");
        display.buttons.push_back(std::move(back));
        return display;
    }
    display.layout = WindowLayout::Chest;
    display.title = Lang::GetText("Chests");
    auto* chests = PopupChests();
    auto& section = display.Section();
    if (chests) {
        for (const auto& [id, data] : chests->datas) {
            const auto* config = data.Config();
            if (!config) continue;
            const auto slot = UIChestComponent::SlotOf(data);
            DisplayRow row;
            row.key = config->name;
            row.picture = config->spriteClosed;
            row.label = slot.title;
            row.value = slot.free ? Lang::GetText("Free") : slot.freeIn;
            // A currency id of 0 means that this kind has no key price, so no key count is shown.
            if (config->keyPrice.currency.id != 0) {
                const auto* key = config->keyPrice.currency.Get();
                row.detail = fmt::format("{}: {}", key ? Lang::GetText(key->title) : std::string("?"),
                                         NumberUtils::ToPrice(slot.keys));
            }
            if (slot.openButtonVisible) {
                DisplayButton open = DisplayButtonOf("Open");
                open.args = {config->name};
                open.label = slot.free ? slot.button : Lang::GetText("Open");
                // A free chest carries "Open Free" as its label and no price; otherwise the label
                // is "Open" and the slot's key or currency text goes into the price.
                if (!slot.free) open.price = slot.button;
                row.buttons.push_back(std::move(open));
            } else {
                // This replaces the key count written above, as keys are of no use while the chest
                // is locked.
                row.detail = Lang::GetText("Opens later in the tutorial");
            }
            section.rows.push_back(std::move(row));
        }
    }
    if (section.rows.empty()) display.text = Lang::GetText("No chest here yet.");
    return display;
}

}  // namespace archipel
