/*
 * Holds the rules for upgrading the storage and selling goods from it. Install puts a factory in
 * StackRecord::create so that new records are of this type, and Of gets the typed record back from
 * an inventory. Upgrade checks the config and the payment before it touches level and capacity,
 * then announces the result. Sell checks the good, the amount and the currency before it asks the
 * inventory for one exchange of goods for coins.
 */
#include "game/stack/StackData.h"

#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/common/Finite.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/Inventory.h"
#include "core/items/ItemConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemIconsConfig.h"
#include "core/items/StackConfig.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "engine/Engine.h"
#include "game/rewards/AnalConsts.h"

namespace archipel {

void StackData::Install() {
    StackRecord::create = [] { return std::make_unique<StackData>(); };
}

StackData* StackData::Of(Inventory& inventory) {
    // Null when the inventory has no record or one of another type, so callers must check the
    // result.
    return dynamic_cast<StackData*>(inventory.stackData.get());
}

const StackConfig* StackData::Config() const {
    const auto* registry = MasterConfig::Current();
    return registry ? registry->Get<StackConfig>() : nullptr;
}

Price StackData::UpgradePrice() const {
    return Price(Config() ? &Config()->upgradePrice : nullptr);
}

// With pay false the price is skipped altogether. Each return of false comes before level and
// capacity change, so a failed upgrade leaves them as they were.
bool StackData::Upgrade(bool pay) {
    const StackConfig* config = Config();
    if (!config) {
        Log::Err("[StackData] No StackConfig in the content: the storage cannot be upgraded");
        return false;
    }
    if (pay) {
        const Price price = UpgradePrice();
        // An authored price of nothing is free.
        if (price.currency.id != 0 && price.amount > 0.0) {
            Inventory* inventory = App::Player ? &App::Player->inventory : nullptr;
            if (!inventory || !inventory->HasEnough(price)) {
                UINotEnoughPopup::Show(price);
                return false;
            }
            inventory->Spend(price);
        }
    }
    // Both fields change before the event is raised, so its listeners see the finished upgrade.
    level += 1;
    capacity = Finite::Value(capacity + config->slotsPerLevel);
    Events::OnStackUpgraded.Raise(*this);
    AnalConsts::StackUpgraded(level);
    return true;
}

uint64_t StackData::SoftCurrencyID() {
    // Looked for rather than made (a game manager created here would name no currency), and
    // remembered while it lives.
    static engine::Ref<GM> found;
    // Instance ids start over with every engine, so the reference must not outlive its engine.
    static const bool registered = [] {
        engine::Engine::AddStaticReset([] { found.Reset(); });
        return true;
    }();
    (void)registered;
    // Searched again whenever the remembered manager is gone; without a running engine the
    // reference stays empty and the icons config below decides.
    if (!found.Get())
        if (auto* engine = engine::Engine::CurrentOrNull()) found = engine->FindObjectOfType<GM>(true);
    // An id of 0 means not set, here and in the result: the manager's currency comes first, then
    // the one in the icons config, then 0.
    if (auto* gm = found.Get(); gm && gm->softCurrencyConfig != 0) return gm->softCurrencyConfig;
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->SoftCurrency.id : 0;
}

double StackData::SellValue(uint64_t itemID, double amount) {
    const ItemConfig* config = ItemDatabase::FindAnywhere(itemID);
    if (!config) return 0.0;
    // Rounded to whole coins with ties to even: 3 units worth 0.5 each give 1.5 and pay 2, and 5
    // units give 2.5 and also pay 2.
    return NumberUtils::RoundHalfEven(amount * config->valueInSoftCurrency, 0);
}

bool StackData::Sell(Inventory& inventory, uint64_t itemID, double amount) {
    const ItemConfig* config = ItemDatabase::FindAnywhere(itemID);
    if (!config || !config->isAddedToStack) {
        Log::Wrn(fmt::format("[StackData] {} is not a stored good and cannot be sold", itemID));
        return false;
    }
    // Written so that NaN is refused too.
    if (!(amount > 0.0) || !std::isfinite(amount)) return false;
    const uint64_t softCurrency = SoftCurrencyID();
    // Checked before the exchange, so goods are not given up for a currency that does not exist.
    if (softCurrency == 0 || !ItemDatabase::FindAnywhere(softCurrency)) {
        Log::Err("[StackData] No soft currency is configured: nothing can be sold");
        return false;
    }
    // The coin flight to the currency widget that follows a sale is presentation only.
    return inventory.ExchangeItems({itemID, amount}, {softCurrency, SellValue(itemID, amount)});
}

}  // namespace archipel
