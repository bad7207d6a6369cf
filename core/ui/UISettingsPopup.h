#pragma once

#include <functional>
#include <string>

#include "core/ui/UIWindow.h"

namespace archipel {

// The settings (window Settings): three volume sliders (levels 0 to 10) that store and apply
// their volume at once, three switches that only store their setting (the advertisement consent
// is read again at the next start), and a link to the community chat.
//
// Buttons: "Music", "Sounds", "Ambient" (argument: the level), "Notifications", "Vibrations",
// "PersonalisedAds" (argument "on" or "off"; none flips the switch), "Community".
// Authored field: "communityLink" (the chat invite address).
class UISettingsPopup : public engine::ComponentOf<UISettingsPopup, UIWindow> {
public:
    static constexpr float kMaxLevel = 10.f;

    float musicSlider = 0.f;
    float soundsSlider = 0.f;
    float ambientSlider = 0.f;
    bool tglNotifications = false;
    bool tglVibrations = false;
    bool tglPersonalisedAds = false;
    std::string communityLink;

    // Opens a link in the system browser; installed by the platform layer. Without it the link is
    // only logged.
    static inline std::function<void(const std::string&)> openLink;

    UISettingsPopup();

    // Shows the stored settings.
    void Refresh();
    void OnMusicChanged(float level);
    void OnSoundsChanged(float level);
    void OnAmbientChanged(float level);
    void OnNotificationsChanged(bool on);
    void OnVibrationsChanged(bool on);
    void OnPersonalisedAdsChanged(bool on);
    void OnClickCommunity();

    nlohmann::ordered_json Describe() const override;
    // The three volumes as sliders and the three switches with their state, and the link.
    WindowDisplay Display() const override;

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("communityLink", communityLink);
    }

protected:
    void OnEnable() override;
};

}  // namespace archipel
