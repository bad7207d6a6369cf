/*
 * Keeps the payment and unlock state of lands. PayIn moves one item type per call from the
 * player's inventory into the land's paid list, and IsPayedUp and Progress compare that list with
 * the configured price. TryUnlock checks neither level nor payment, so a caller has to do both
 * first. The methods that need a price or level treat a land without a record or configuration as
 * unknown.
 */
#include "game/levels/LandManager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/items/ItemDatabase.h"
#include "core/save/Player.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

const LandData* LandManager::Find(uint64_t landTplID) const {
    auto it = datas.find(landTplID);
    return it == datas.end() ? nullptr : &it->second;
}

LandData* LandManager::Find(uint64_t landTplID) {
    auto it = datas.find(landTplID);
    return it == datas.end() ? nullptr : &it->second;
}

int32_t LandManager::DisplayedPlayerLevel() {
    if (!App::Player) return 1;
    // A saved level at the top of its range stays there.
    const int32_t level = App::Player->playerExperience.level;
    // A saved level of 4 is displayed as 5; the comparison keeps the + 1 from overflowing, which
    // is undefined for a signed integer.
    return level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
}

bool LandManager::IsUnlocked(uint64_t landTplID) const {
    const auto* land = Find(landTplID);
    return land && land->isUnlocked;
}

bool LandManager::CanBeUnlocked(uint64_t landTplID) const {
    const auto* land = Find(landTplID);
    const auto* config = land ? land->Config() : nullptr;
    // With a required level of 5, a saved level of 4 passes (4 + 1 >= 5) and 3 does not.
    return config && DisplayedPlayerLevel() >= config->requiredPlayerLevel;
}

bool LandManager::TryUnlock(uint64_t landTplID) {
    auto* land = Find(landTplID);
    if (!land) return false;
    if (land->isUnlocked) return true;
    // Set before the event, so a listener that asks IsUnlocked already gets true. The return above
    // keeps a repeated call from raising the event again.
    land->isUnlocked = true;
    Events::OnLandUnlocked.Raise(*land);
    const auto* config = land->Config();
    AnalConsts::LandUnlocked(config ? config->title : std::string());
    return true;
}

ActionResult LandManager::PayIn(uint64_t landTplID, uint64_t itemID, std::optional<double> cap) {
    auto* land = Find(landTplID);
    const auto* config = land ? land->Config() : nullptr;
    if (!config) return ActionResult::Refused(fmt::format("there is no land {}", landTplID));
    if (land->isUnlocked) return ActionResult::Refused("the land is unlocked already");
    if (!App::Player) return ActionResult::Refused("there is no player");
    if (!CanBeUnlocked(landTplID))
        return ActionResult::Refused(
            fmt::format("the land needs player level {}", config->requiredPlayerLevel));
    // Written as a negated comparison so that NaN is refused along with 0 and negative caps.
    if (cap && !(*cap > 0.0)) return ActionResult::Refused("the amount to pay must be above 0");
    bool asked = false;
    for (const auto& entry : config->unlockPrice.items) asked = asked || entry.itemID == itemID;
    const ItemConfig* item = ItemDatabase::FindAnywhere(itemID);
    const std::string name = item ? item->name : std::to_string(itemID);
    if (!asked) return ActionResult::Refused("the land's price asks for no " + name);
    ItemAmount possible =
        land->payedAmount.GetPossibleAmountToPay(itemID, config->unlockPrice, App::Player->inventory);
    if (!(possible.amount > 0.0)) {
        // Nothing payable has two causes, told apart here: the entry is already covered, or the
        // player holds none of the item.
        if (land->payedAmount.GetAmount(itemID) >= config->unlockPrice.GetAmount(itemID))
            return ActionResult::Refused(name + " is paid up already");
        return ActionResult::Refused("Not in stock: " + name);
    }
    // The cap only lowers the payment: 30 possible with a cap of 10 pays 10, with a cap of 50 it
    // stays 30.
    if (cap) possible.amount = std::min(possible.amount, *cap);
    // Paid in before the goods leave, so that whoever hears of the inventory change reads the new
    // paid amount; a refused removal takes the payment back.
    land->payedAmount.Add(possible);
    if (!App::Player->inventory.RemoveItem(possible)) {
        land->payedAmount.Add(ItemAmount(itemID, -possible.amount));
        return ActionResult::Refused("Not in stock: " + name);
    }
    return ActionResult::Done();
}

bool LandManager::IsPayedUp(uint64_t landTplID) const {
    const auto* land = Find(landTplID);
    const auto* config = land ? land->Config() : nullptr;
    return config && land->payedAmount.IsPayedUp(config->unlockPrice);
}

std::pair<int, int> LandManager::Progress(uint64_t landTplID) const {
    const auto* land = Find(landTplID);
    const auto* config = land ? land->Config() : nullptr;
    // The total is 0 for an unknown land, so a caller that divides by it has to check first.
    if (!config) return {0, 0};
    return land->payedAmount.GetProgress(config->unlockPrice);
}

}  // namespace archipel
