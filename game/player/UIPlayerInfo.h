#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"
#include "engine/Math.h"
#include "game/player/UIAvatar.h"

namespace archipel {

class Player;

// The player panel (a widget window, PlayerAvatarWidget unless the scene says otherwise): the
// selected avatar, the level and the progress toward the next one. It holds what the panel shows;
// a front-end draws it.
class UIPlayerInfo : public engine::ComponentOf<UIPlayerInfo, UIWindow> {
public:
    static constexpr double kProgressSeconds = 0.3;
    static constexpr double kLevelUpFillSeconds = 1.0;
    static constexpr double kLevelUpProgressSeconds = 0.5;
    static constexpr double kLevelPunchSeconds = 0.35;
    static constexpr double kCountSeconds = 1.0;

    // The configuration id of the avatar shown, and its view (its picture).
    uint64_t avatarID = 0;
    UIAvatar avatar;
    // The progress slider, 0 ... 1.
    float sliderValue = 0.f;
    // The level text (the level shown is the record's level + 1) and its scale, punched on a level-up.
    std::string levelText;
    engine::Vec3 levelTextScale{1.f, 1.f, 1.f};
    // "{exp}/{threshold}".
    std::string progressText;
    // The values shown last; a level-up counts the text up from them.
    double lastExpValue = 0.0;
    double lastThresholdValue = 0.0;

    UIPlayerInfo();

    // Refreshes the panel from the current player; a level-up plays the fill-and-count animation.
    void Set(bool isLevelUp);

    // "{0}/{1}" with plain numbers.
    static std::string ProgressText(double exp, double threshold);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopTweens();
    void DropPlayerSubscriptions();

    Subscriptions hub_;
    // The player's own events, held by id: the player record may be replaced while the panel is
    // open, and then there is nothing to unsubscribe from.
    Player* subscribedPlayer_ = nullptr;
    SubscriptionId experienceSubscription_ = 0;
    SubscriptionId populationSubscription_ = 0;
};

}  // namespace archipel
