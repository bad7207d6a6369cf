/*
 * Finds the unit in a barrack slot, tests its state, takes the price if there is one and then has
 * the player's unit manager change the unit by its id. The skip, upgrade and resurrect actions
 * start at UnitIn; single-item prices go through Pay, while Resurrect spends its own list and
 * Train leaves payment to the barrack's slots. Refusal checks come first, payment next and the
 * change last, so a refused action costs nothing.
 */
#include "game/generators/BarrackActions.h"

#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemDatabase.h"
#include "core/items/Price.h"
#include "core/save/Player.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/UINotEnoughPopup.h"
#include "game/arena/UnitData.h"
#include "game/arena/UnitManager.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "game/rewards/Ads.h"

namespace archipel {

namespace {

const GeneratorConfig* BarrackConfig(const Generator& barrack) {
    const GeneratorConfig* config = barrack.Config();
    return config && config->isBarrack ? config : nullptr;
}

// Falls back to the id's digits, so a refusal still names something when the item is not in the
// database.
std::string ItemName(uint64_t id) {
    const ItemConfig* item = ItemDatabase::FindAnywhere(id);
    return item ? item->name : std::to_string(id);
}

}  // namespace

// Writes `why` only when it returns null. A non-null result also proves that the building has a
// barrack config, which is why callers read barrack.Config() without testing it again.
UnitData* BarrackActions::UnitIn(const Generator& barrack, int32_t slotIndex, std::string& why) {
    if (!BarrackConfig(barrack)) {
        why = "the building is not a barrack";
        return nullptr;
    }
    UnitData* unit = barrack.barracks.GetUnit(slotIndex);
    if (!unit) why = "slot " + std::to_string(slotIndex) + " holds no unit";
    return unit;
}

// Done also means that a player exists, so callers may use App::Player straight after a successful
// payment. A zero or negative price succeeds without touching the inventory.
ActionResult BarrackActions::Pay(const ItemAmount& price) {
    if (!App::Player) return ActionResult::Refused("there is no player");
    Inventory& inventory = App::Player->inventory;
    if (price.amount <= 0.0) return ActionResult::Done();
    if (!inventory.HasEnough(price)) {
        UINotEnoughPopup::Show(Price(ConfigRef<ItemConfig>(price.itemID), price.amount));
        return ActionResult::Refused("not enough " + ItemName(price.itemID) + ": " +
                                     NumberUtils::ToPrice(price.amount) + " needed");
    }
    inventory.Spend(price);
    return ActionResult::Done();
}

bool BarrackActions::SlotOpen(const Generator& barrack, int32_t slotIndex) {
    const GeneratorConfig* config = barrack.Config();
    // An index with no slot config counts as open; a false answer therefore guarantees a valid
    // config and index.
    if (!config || slotIndex < 0 || slotIndex >= static_cast<int32_t>(config->barrackSlotConfigs.size()))
        return true;
    const int32_t required = config->barrackSlotConfigs[static_cast<size_t>(slotIndex)].requiredLevel;
    const int32_t level = App::Player ? App::Player->playerExperience.level : 0;
    // With requiredLevel 5 the slot opens at stored level 4, which is displayed as 5. Without a
    // player the level is 0, so only slots requiring 1 or less are open.
    return level >= required - 1;
}

ActionResult BarrackActions::Train(Generator& barrack, int32_t slotIndex) {
    if (!BarrackConfig(barrack)) return ActionResult::Refused("the building is not a barrack");
    if (!SlotOpen(barrack, slotIndex)) {
        // Indexing is in range here because SlotOpen refuses only slots that have a config entry.
        const int32_t required =
            barrack.Config()->barrackSlotConfigs[static_cast<size_t>(slotIndex)].requiredLevel;
        return ActionResult::Refused("slot " + std::to_string(slotIndex) + " opens at level " +
                                     std::to_string(required));
    }
    // The flags ask for a paid training that takes its normal time.
    return barrack.barracks.TrainNewUnit(slotIndex, true, false);
}

ActionResult BarrackActions::SkipForHardCurrency(Generator& barrack, int32_t slotIndex) {
    std::string why;
    UnitData* unit = UnitIn(barrack, slotIndex, why);
    if (!unit) return ActionResult::Refused(why);
    if (unit->IsTrained()) return ActionResult::Refused("the unit is not in training");
    const uint64_t unitID = unit->ID();
    if (auto paid = Pay(barrack.Config()->trainingSkipPrice); !paid) return paid;
    App::Player->units.SkipTraining(unitID);
    return ActionResult::Done();
}

ActionResult BarrackActions::SkipByAd(Generator& barrack, int32_t slotIndex, std::function<void()> onDone) {
    std::string why;
    UnitData* unit = UnitIn(barrack, slotIndex, why);
    if (!unit) return ActionResult::Refused(why);
    if (unit->IsTrained()) return ActionResult::Refused("the unit is not in training");
    const auto& watch = Ads::watchRewarded;
    if (!watch || !AdsAvailability::IsRewardedReady())
        return ActionResult::Refused("no advertisement is available");
    const uint64_t unitID = unit->ID();
    // The callback keeps the unit's id, not its pointer, because it may run long after this call
    // returns.
    watch(
        kSkipAdPlacement, [] {},
        [unitID, onDone = std::move(onDone)] {
            // The unit may be gone (its barrack sold) by the time the advertisement pays out.
            if (App::Player) App::Player->units.SkipTraining(unitID);
            // Runs even if there is no longer a player or unit to skip for.
            if (onDone) onDone();
        });
    // Done here means the advertisement was requested, not that the training has ended.
    return ActionResult::Done();
}

ItemAmount BarrackActions::UpgradePrice(const Generator& barrack, int32_t slotIndex) {
    const GeneratorConfig* config = BarrackConfig(barrack);
    // A building that is no barrack ends up as a null unit, so the single test below covers both
    // cases.
    const UnitData* unit = config ? barrack.barracks.GetUnit(slotIndex) : nullptr;
    if (!unit) return {};
    return config->GetUpgradePrice(unit->level);
}

ActionResult BarrackActions::Upgrade(Generator& barrack, int32_t slotIndex) {
    std::string why;
    UnitData* unit = UnitIn(barrack, slotIndex, why);
    if (!unit) return ActionResult::Refused(why);
    if (!unit->IsReady()) return ActionResult::Refused("only a trained, living unit can be upgraded");
    const uint64_t unitID = unit->ID();
    // The price is taken at the level before the upgrade, so it must be paid before the level
    // changes.
    if (auto paid = Pay(UpgradePrice(barrack, slotIndex)); !paid) return paid;
    App::Player->units.Upgrade(unitID);
    return ActionResult::Done();
}

ActionResult BarrackActions::Resurrect(Generator& barrack, int32_t slotIndex) {
    std::string why;
    UnitData* unit = UnitIn(barrack, slotIndex, why);
    if (!unit) return ActionResult::Refused(why);
    if (!unit->isDead) return ActionResult::Refused("the unit is alive");
    const uint64_t unitID = unit->ID();
    Inventory& inventory = App::Player->inventory;
    const ItemAmountList& price = barrack.Config()->resurrectPrice;
    // Every entry is checked before any is spent. With a price of 10 wood and 5 stone and a stock
    // of 10 wood and 3 stone, the stone entry refuses and the wood stays.
    for (const ItemAmount& entry : price.items) {
        if (inventory.HasEnough(entry)) continue;
        // The first entry that is short, in list order.
        UINotEnoughPopup::Show(Price(ConfigRef<ItemConfig>(entry.itemID), entry.amount));
        return ActionResult::Refused("not enough " + ItemName(entry.itemID) + ": " +
                                     NumberUtils::ToPrice(entry.amount) + " needed");
    }
    inventory.Spend(price);
    App::Player->units.Resurrect(unitID);
    return ActionResult::Done();
}

}  // namespace archipel
