/*
 * Connects four authored button paths to the menu's click handlers in Awake and reports the
 * connected buttons in Describe. The slots, the handlers, paths_ and kKeys are parallel lists, so
 * one index must mean the same button in all of them.
 */
#include "core/ui/UIMainMenu.h"

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/ui/Indicator.h"
#include "core/ui/UIFields.h"
#include "core/ui/UIMainMenuButton.h"
#include "engine/Engine.h"

namespace archipel {

namespace {
constexpr const char* kKeys[4] = {"btnUpgrades", "btnQuests", "btnResearch", "btnShop"};
}  // namespace

void UIMainMenu::Awake() {
    engine::Ref<UIMainMenuButton>* slots[4] = {&btnUpgrades, &btnQuests, &btnResearch, &btnShop};
    void (UIMainMenu::*handlers[4])() = {&UIMainMenu::OnClickUpgrades, &UIMainMenu::OnClickQuests,
                                         &UIMainMenu::OnClickResearch, &UIMainMenu::OnClickShop};
    for (int i = 0; i < 4; ++i) {
        // A slot that already holds a button is kept, and a blank path is skipped without a
        // warning.
        if (paths_[i].empty() || *slots[i]) continue;
        auto* object = UIFields::Resolve(*this, paths_[i]);
        auto* button = object ? object->GetComponent<UIMainMenuButton>() : nullptr;
        if (!button) {
            Log::Wrn("UIMainMenu: no main-menu button at '" + paths_[i] + "'");
            continue;
        }
        *slots[i] = button;
        // A click action the button already has takes precedence over the menu's handler.
        if (!button->onClick) {
            auto handler = handlers[i];
            // The button may outlive the menu; a click then finds no menu and does nothing.
            engine::Ref<UIMainMenu> self(this);
            button->onClick = [self, handler] {
                if (auto* menu = self.Get()) (menu->*handler)();
            };
        }
    }
}

nlohmann::ordered_json UIMainMenu::Describe() const {
    auto out = UIWindow::Describe();
    const engine::Ref<UIMainMenuButton>* slots[4] = {&btnUpgrades, &btnQuests, &btnResearch, &btnShop};
    nlohmann::ordered_json menu = nlohmann::ordered_json::object();
    for (int i = 0; i < 4; ++i) {
        auto* button = slots[i]->Get();
        // Unconnected buttons are left out of "menu" altogether, not written as null.
        if (!button) continue;
        auto entry = button->Describe();
        if (auto* badge = button->gameObject().GetComponentInChildren<Indicator>(true))
            entry["badge"] = badge->Describe();
        menu[kKeys[i]] = std::move(entry);
    }
    out["menu"] = std::move(menu);
    return out;
}

}  // namespace archipel
