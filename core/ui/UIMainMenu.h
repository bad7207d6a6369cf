#pragma once

#include <string>

#include "core/ui/UIWindow.h"

namespace archipel {

class UIMainMenuButton;

// The main menu bar: its four buttons (upgrades, quests, research, shop) with their attention
// badges. The buttons do their own work; the bar's own handlers do nothing.
//
// Authored fields: "btnUpgrades", "btnQuests", "btnResearch", "btnShop" (paths of the button
// objects, below the bar or from the scene roots).
class UIMainMenu : public engine::ComponentOf<UIMainMenu, UIWindow> {
public:
    engine::Ref<UIMainMenuButton> btnUpgrades;
    engine::Ref<UIMainMenuButton> btnQuests;
    engine::Ref<UIMainMenuButton> btnResearch;
    engine::Ref<UIMainMenuButton> btnShop;

    void OnClickUpgrades() {}
    void OnClickQuests() {}
    void OnClickResearch() {}
    void OnClickShop() {}

    // The window with its buttons: each button's window, highlight and badge.
    nlohmann::ordered_json Describe() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        // The paths of the four menu buttons.
        v("btnUpgrades", paths_[0]);
        v("btnQuests", paths_[1]);
        v("btnResearch", paths_[2]);
        v("btnShop", paths_[3]);
    }

protected:
    void Awake() override;

private:
    std::string paths_[4];
};

}  // namespace archipel
