/*
 * Shows the dock's crew, experience and level as text and its progress as a number. Enabling
 * subscribes to the expedition and dock events and fills everything at once; a later event sets
 * the texts immediately but tweens the progress. The tween is linked to the component's instance
 * id, by which the next refresh or disabling stops it.
 */
#include "game/expeditions/UIDockComponent.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/expeditions/ExpeditionsManager.h"

namespace archipel {

void UIDockComponent::OnEnable() {
    subscriptions_.Add(Events::OnExpeditionStarted, [this](uint64_t) { Refresh(true); });
    subscriptions_.Add(Events::OnExpeditionCompleted, [this](uint64_t) { Refresh(true); });
    subscriptions_.Add(Events::OnDockUpgraded, [this] { Refresh(true); });
    Refresh(false);
}

void UIDockComponent::OnDisable() {
    subscriptions_.Clear();
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->Tweens().Kill(InstanceId());
}

void UIDockComponent::Refresh(bool animated) {
    const ExpeditionsManager* manager = App::Player ? &App::Player->expeditions : nullptr;
    // Without a player the last texts and progress stay as they are.
    if (!manager) return;
    txtShipsLimit.text = fmt::format("{0}/{1}", manager->AvailableCrewCount(), manager->MaxCrewCount());
    txtDockExp.text = fmt::format("{0}/{1}", NumberUtils::ToPrice(manager->experience),
                                  NumberUtils::ToPrice(manager->DockThreshold()));
    txtDockLevel.text = fmt::format("{0}", manager->level);
    const float target = std::clamp(manager->DockProgress(), 0.f, 1.f);
    auto* engine = engine::Engine::CurrentOrNull();
    // Stopped before either branch, so an older tween cannot overwrite the new value; with
    // progress at 0.4 and a target of 0.8, the next one runs from 0.4.
    if (engine) engine->Tweens().Kill(InstanceId());
    if (!animated || !engine) {
        progress = target;
        return;
    }
    // Held as a Ref so that a step finding the component gone writes nothing.
    engine::Ref<UIDockComponent> self(this);
    engine->Tweens()
        .Value(progress, target, kSliderSeconds,
               [self](float value) {
                   if (auto* dock = self.Get()) dock->progress = value;
               })
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(InstanceId());
}

OrderedJson UIDockComponent::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["shipsLimit"] = txtShipsLimit.text;
    out["dockExp"] = txtDockExp.text;
    out["dockLevel"] = txtDockLevel.text;
    out["progress"] = progress;
    return out;
}

}  // namespace archipel
