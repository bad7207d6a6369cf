/*
 * Announces a newly unlocked kind of building and closes itself when it has none to tell of. Show
 * opens the window before Set gives it a config, so OnEnable can ask for a close too early;
 * closePending_ puts that off to Update, which drops it if a config has arrived.
 */
#include "game/generators/UINewBuildingInfoPopup.h"

#include <nlohmann/json.hpp>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/language/Lang.h"
#include "core/ui/WindowManager.h"
#include "game/generators/GeneratorConfig.h"

namespace archipel {

void UINewBuildingInfoPopup::Set(const GeneratorConfig* config) {
    config_ = config;
    if (!config) {
        txtTitle.text.clear();
        imgIcon.sprite.clear();
        CloseSoon();
        return;
    }
    AudioManager::PlayWrapperSFX(&AudioWrapper::rewardPopup);
    txtTitle.text = Lang::GetText(config->title);
    imgIcon.sprite = config->GetIcon(0);
}

bool UINewBuildingInfoPopup::Show(const GeneratorConfig* config) {
    if (!config) return false;
    auto* manager = WindowManager::Instance();
    auto* popup = manager ? manager->Get<UINewBuildingInfoPopup>() : nullptr;
    if (!popup) return false;
    // A popup that is already open is reused, and its content is replaced by the new kind.
    if (!popup->IsOpen() && !manager->Open(*popup)) return false;
    popup->Set(config);
    return true;
}

void UINewBuildingInfoPopup::OnEnable() {
    UIWindow::OnEnable();
    // Opened without a kind (the console, the prewarm): there is nothing to tell.
    if (!config_) CloseSoon();
}

void UINewBuildingInfoPopup::OnDisable() {
    // Both are reset so that the next opening does not start with the former kind or an old close
    // request.
    closePending_ = false;
    config_ = nullptr;
    UIWindow::OnDisable();
}

void UINewBuildingInfoPopup::CloseSoon() {
    auto* manager = Manager();
    if (!manager || manager->isDuringPrewarm) return;
    // Active but not yet open means the opening is still under way, so the close waits for Update.
    if (IsOpen())
        manager->Close(*this, true);
    else if (gameObject().ActiveInHierarchy())
        closePending_ = true;
}

void UINewBuildingInfoPopup::Update() {
    if (!closePending_) return;
    // Cleared before the checks, so one request is tried at most once.
    closePending_ = false;
    // Set up in the meantime (Show sets the notice up right after opening it).
    if (config_) return;
    if (auto* manager = Manager(); manager && IsOpen() && !manager->isDuringPrewarm)
        manager->Close(*this, true);
}

WindowDisplay UINewBuildingInfoPopup::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("New building!");
    display.closable = FindButton("Close") != nullptr;
    // Without a kind only the title and the closable flag are filled in.
    if (!config_) return display;
    display.text = Lang::GetText("A research has unlocked a new kind of building.");
    DisplayRow row;
    row.key = config_->name;
    row.picture = imgIcon.sprite;
    row.label = txtTitle.text;
    row.detail = Lang::GetText(config_->description);
    display.Section().rows.push_back(std::move(row));
    return display;
}

void UINewBuildingInfoPopup::DescribeContent(nlohmann::ordered_json& content) const {
    // An id of 0 stands for no kind.
    content["template"] = config_ ? config_->id : 0;
    content["title"] = txtTitle.text;
    content["icon"] = imgIcon.sprite;
}

}  // namespace archipel
