/*
 * Shows or hides the reminder's children according to whether the shop can pay free gems now, and
 * opens the shop panel on a click. Refresh does the work on enabling, every second and after a
 * collection.
 */
#include "game/rewards/UIFreeGemsReminder.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UIParts.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowManager.h"
#include "game/rewards/Shop.h"

namespace archipel {

void UIFreeGemsReminder::OnEnable() {
    subscriptions_.Add(Events::OnEverySecond, [this] { Refresh(); });
    subscriptions_.Add(Events::OnFreeHCCollected, [this] { Refresh(); });
    Refresh();
}

void UIFreeGemsReminder::OnDisable() {
    subscriptions_.Clear();
}

void UIFreeGemsReminder::Refresh() {
    // CanCollect also takes a new day, so the reminder returns after the daily reset without an
    // event for it.
    content = App::Player && App::Player->shop.CanCollect();
    // Only children whose state differs are switched, so the check every second leaves the others
    // alone.
    for (const auto& child : gameObject().Children())
        if (child->ActiveSelf() != content) child->SetActive(content);
    // The shop button beneath says what it is for.
    auto* window = UIParts::EnclosingWindow(gameObject());
    if (WindowButton* entry =
            window ? window->FindButton("Open" + WindowIDText(WindowID::ShopPanel)) : nullptr)
        entry->label = Lang::GetText("Free gems!");
}

bool UIFreeGemsReminder::Click() {
    auto* windows = WindowManager::Instance();
    return windows && windows->Open(WindowID::ShopPanel);
}

}  // namespace archipel
