#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/items/ItemAmount.h"
#include "core/items/ItemAmountList.h"
#include "core/ui/UIWindow.h"

namespace archipel {

// Pays a price in goods bit by bit: each required item has its slot with what is paid so far and
// an add button that moves what the player holds (up to what is still owed) into the paid list.
// The paid list belongs to the caller's saved record, so the progress is saved with the player;
// the pay button calls the caller once everything is paid.
//
// Buttons: "Add" (item id), "Pay".
class UIPayPopup : public engine::ComponentOf<UIPayPopup, UIWindow> {
public:
    // Finds the caller's paid list now (it lives in a saved record); nothing when it is gone.
    using PaidList = std::function<ItemAmountList*()>;

    // One required item as its slot shows it.
    struct Slot {
        bool visible = false;
        ItemAmount price;
        double paid = 0.0;
        float progress = 0.f;
        // Paid "/" required, as prices.
        std::string text;
        // "Add {0}" with what can be paid now, or "Not in stock".
        std::string addLabel;
        bool addEnabled = false;
        // Hidden once this item is fully paid.
        bool addVisible = false;
    };

    std::string txtTitle;
    ItemAmountList requiredList;
    PaidList payedList;
    std::function<void()> onPay;
    std::vector<Slot> slots;

    UIPayPopup();

    void Set(const std::string& title, PaidList payedItems, const ItemAmountList& requiredItems,
             std::function<void()> onPayAction);
    // Without both lists the popup closes.
    void Refresh();
    // Pays in what can be paid now of this item.
    bool AddItem(uint64_t itemID);
    bool IsPayedUp() const;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("slotCount", slotCount_);
    }
    void Load(const nlohmann::json& fields) override;
    void DescribeContent(nlohmann::ordered_json& content) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
    int32_t slotCount_ = 4;
};

}  // namespace archipel
