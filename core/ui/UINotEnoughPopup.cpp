#include "core/ui/UINotEnoughPopup.h"

#include "core/ui/WindowManager.h"

namespace archipel {

void UINotEnoughPopup::Set(const Price& price) {
    Set(price.ToItemAmount());
}

void UINotEnoughPopup::Set(const ItemAmount& itemAmount) {
    missing = itemAmount;
}

UINotEnoughPopup* UINotEnoughPopup::Show(const Price& price) {
    auto* manager = WindowManager::Instance();
    if (!manager) return nullptr;
    auto* popup = manager->Open<UINotEnoughPopup>();
    if (popup) popup->Set(price);
    return popup;
}

}  // namespace archipel
