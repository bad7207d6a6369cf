/*
 * Keeps the player panel's avatar, level and experience progress up to date and animates the
 * changes. OnEnable() subscribes to avatar, experience and population events, which lead to Set(),
 * and Set() reads the current player afresh. The tweens it starts are linked to this instance's
 * id, so StopTweens() can end them together. Subscriptions end on disable or destroy, tweens on
 * the next refresh or on destroy.
 */
#include "game/player/UIPlayerInfo.h"

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

// 1500 and 2000 give "1500/2000"; from 1e15 on the format switches to an exponent, as in "1e+15".
std::string UIPlayerInfo::ProgressText(double exp, double threshold) {
    // Whole digits up to 15 places, as the amounts are held; a negative zero shows as 0.
    return fmt::format("{:.15g}/{:.15g}", exp + 0.0, threshold + 0.0);
}

UIPlayerInfo::UIPlayerInfo() {
    type = WindowType::Widget;
    id = WindowID::PlayerAvatarWidget;
}

void UIPlayerInfo::OnEnable() {
    UIWindow::OnEnable();
    hub_.Add(Events::OnAvatarChanged, [this] { Set(false); });
    if (Player* player = App::Player.get()) {
        subscribedPlayer_ = player;
        experienceSubscription_ = player->playerExperience.OnExperienceChanged.Subscribe(
            [this](bool isLevelUp) { Set(isLevelUp); });
        populationSubscription_ = player->OnPopulationChanged.Subscribe([this](int32_t) { Set(false); });
    }
    Set(false);
}

void UIPlayerInfo::OnDisable() {
    UIWindow::OnDisable();
    hub_.Clear();
    DropPlayerSubscriptions();
}

void UIPlayerInfo::OnDestroy() {
    UIWindow::OnDestroy();
    hub_.Clear();
    DropPlayerSubscriptions();
    // The tween callbacks capture this and write its fields, so they must end with the window.
    StopTweens();
}

void UIPlayerInfo::DropPlayerSubscriptions() {
    // The pointers are compared before the stored one is used: once the player has been replaced,
    // it may point to a record that no longer exists.
    if (subscribedPlayer_ && App::Player.get() == subscribedPlayer_) {
        subscribedPlayer_->playerExperience.OnExperienceChanged.Unsubscribe(experienceSubscription_);
        subscribedPlayer_->OnPopulationChanged.Unsubscribe(populationSubscription_);
    }
    subscribedPlayer_ = nullptr;
    experienceSubscription_ = 0;
    populationSubscription_ = 0;
}

void UIPlayerInfo::StopTweens() {
    if (auto* running = engine::Engine::CurrentOrNull()) running->Tweens().Kill(InstanceId());
}

// PlayerExperience reports a gain of two levels as false, true, true. Each call stops the
// animation before it, so only the last level-up plays out.
void UIPlayerInfo::Set(bool isLevelUp) {
    Player* player = App::Player.get();
    if (!player) return;
    const PlayerExperience& experience = player->playerExperience;

    // A new refresh replaces the animation of the last one.
    StopTweens();
    // A punch stopped halfway would otherwise leave the text at an in-between scale.
    levelTextScale = {1.f, 1.f, 1.f};

    avatarID = player->avatars.selectedAvatarID;
    avatar.Set(avatarID, nullptr);
    auto& tweens = engine().Tweens();
    const uint64_t link = InstanceId();
    auto slider = [this] { return sliderValue; };
    auto setSlider = [this](float value) { sliderValue = value; };
    const float progress = experience.Progress();
    const std::string level = std::to_string(static_cast<int64_t>(experience.Level()) + 1);
    const double exp = experience.CurrentExp();
    const double threshold = experience.CurrentThreshold();

    if (!isLevelUp) {
        tweens.To(slider, setSlider, progress, kProgressSeconds)
            .SetEase(engine::Ease::InOutCubic)
            .SetLink(link);
        levelText = level;
        progressText = ProgressText(exp, threshold);
    } else {
        auto fill = tweens.To(slider, setSlider, 1.f, kLevelUpFillSeconds).SetEase(engine::Ease::InOutCubic);
        auto rise =
            tweens.To(slider, setSlider, progress, kLevelUpProgressSeconds).SetEase(engine::Ease::InOutCubic);
        // The fill takes 1 s and the rise 0.5 s, so the new level text appears after about 1.5 s.
        // The punch is created inside the callback, outside the sequence, and so needs its own
        // link.
        tweens.Sequence()
            .Append(fill)
            .AppendCallback([this] { sliderValue = 0.f; })
            .Append(rise)
            .AppendCallback([this, level, link] {
                levelText = level;
                engine()
                    .Tweens()
                    .Punch([this] { return levelTextScale; }, [this](engine::Vec3 v) { levelTextScale = v; },
                           {1.f, 1.f, 1.f}, kLevelPunchSeconds, 10, 1.f)
                    .SetLink(link);
            })
            .SetLink(link);

        // Meanwhile the text counts from the experience shown last up to the threshold shown last.
        const double shownThreshold = lastThresholdValue;
        // shownThreshold is a copy because lastThresholdValue is overwritten below, while the
        // count still runs. The count goes through float, so OnComplete writes the text from the
        // exact doubles.
        tweens
            .Value(static_cast<float>(lastExpValue), static_cast<float>(lastThresholdValue), kCountSeconds,
                   [this, shownThreshold](float counted) {
                       progressText = ProgressText(NumberUtils::RoundHalfEven(counted), shownThreshold);
                   })
            .OnComplete([this, exp, threshold] { progressText = ProgressText(exp, threshold); })
            .SetLink(link);
    }
    lastExpValue = exp;
    lastThresholdValue = threshold;
}

}  // namespace archipel
