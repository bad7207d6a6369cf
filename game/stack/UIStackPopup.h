#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"
#include "engine/Tween.h"
#include "game/stack/UIInventorySlot.h"

namespace archipel {

// The storage window: the stock list of stored goods with their sell actions, the capacity text
// and the button to the capacity upgrade.
//
// Buttons (argument words in brackets): "Sell" (ITEM [AMOUNT]; without an amount the entry's
// chosen amount), "SellAll" (ITEM), "Slider" (ITEM VALUE, as the front-end's slider would),
// "Amount" (ITEM UNITS: the slider put on that many units), "Upgrade". ITEM is an item id or
// content name.
class UIStackPopup : public engine::ComponentOf<UIStackPopup, UIWindow> {
public:
    // The step of the initial tutorial after which the upgrade is offered.
    static constexpr int32_t kUpgradeTutorialStep = 35;
    // Goods arriving are listed this long after they came (seconds, real time).
    static constexpr double kAddedRebuildDelay = 1.0;

    // One entry per stored good, in item id order.
    std::vector<std::unique_ptr<UIInventorySlot>> slots;
    // "storage_capacity" with the stored count and the capacity.
    std::string capacityText;

    UIStackPopup();

    void RebuildList();
    void RefreshCapacity();
    UIInventorySlot* FindSlot(uint64_t itemID);
    // Whether the upgrade button shows.
    static bool IsUpgradeAllowed();

    // The window with its capacity text and stock list.
    void DescribeContent(nlohmann::ordered_json& out) const override;
    // The capacity with its fill, a row per good with its amount slider in goods, sell and
    // sell-all with the coins they bring, and the capacity upgrade.
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    UIInventorySlot& SlotFor(const std::vector<std::string>& args, const char* usage);
    void RefreshUpgradeButton();

    Subscriptions listSubscriptions_;
    engine::Tween pendingRebuild_;
};

}  // namespace archipel
