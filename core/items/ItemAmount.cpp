#include "core/items/ItemAmount.h"

#include "core/app/Event.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"

namespace archipel {

namespace {
// How an amount appears in the event journal.
[[maybe_unused]] const bool itemAmountDescribedInJournal = [] {
    EventArgDescriber<ItemAmount>::describe = [](const ItemAmount& item) {
        return nlohmann::json{{"itemID", item.itemID}, {"amount", item.amount}};
    };
    return true;
}();
}  // namespace

std::string ItemAmount::ToPrice() const {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    // Without an icons configuration every item shows the first sprite, as an unlisted item does.
    const std::string icon = icons ? icons->GetIconText(itemID) : ItemIconsConfig::SpriteText(0);
    return icon + " " + NumberUtils::ToPrice(amount);
}

}  // namespace archipel
