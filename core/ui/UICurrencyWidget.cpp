/*
 * Paints one item's held amount into the counter's text, once in OnEnable and again on each change
 * event for that item until OnDisable drops the subscription. Both routes end in ShowAmount, which
 * compares the new amount with lastAmount to decide on a shake. lastAmount outlives a disable, so
 * an amount that fell meanwhile shakes the counter when it is enabled again.
 */
#include "core/ui/UICurrencyWidget.h"

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/save/Player.h"
#include "core/ui/UIAnimSequence.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {
// The search resumes after the inserted value, so a value that itself holds "{0}" cannot loop
// forever: "{0} / {0}" with "5" gives "5 / 5".
std::string FormatWith(const std::string& format, const std::string& value) {
    std::string out = format;
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}
}  // namespace

void UICurrencyWidget::OnEnable() {
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t id) {
        if (id == itemConfig.id && App::Player) ShowAmount(App::Player->inventory.GetAmount(id));
    });
    if (const auto* config = itemConfig.Get()) imgIcon.sprite = config->icon;
    ShowAmount(App::Player ? App::Player->inventory.GetAmount(itemConfig.id) : 0.0);
}

void UICurrencyWidget::OnDisable() {
    subscriptions_.Clear();
    if (tween.IsActive()) tween.Kill(true);
}

void UICurrencyWidget::ShowAmount(double amount) {
    // Must run before lastAmount is overwritten. Going from 10 to 7 shakes, 7 to 7 does not.
    if (amount < lastAmount) Shake();
    textField.text = FormatWith(textFormat, NumberUtils::Format(amount));
    lastAmount = amount;
}

void UICurrencyWidget::Shake() {
    if (auto* sequence = gameObject().GetComponent<UIAnimSequence>()) {
        sequence->StartSeq();
        return;
    }
    // A shake cut short lands on its start first, so repeated shakes do not drift.
    if (tween.IsActive()) tween.Kill(true);
    // The tween may outlast the widget, so its callbacks go through a checked reference instead of
    // `this`.
    engine::Ref<UICurrencyWidget> self(this);
    tween = engine()
                .Tweens()
                .Shake([self] { return self.Get() ? self->transform().localPosition : engine::Vec3{}; },
                       [self](engine::Vec3 v) {
                           if (auto* w = self.Get()) w->transform().localPosition = v;
                       },
                       shakeDuration, shakeStrength, 20, 90.f, true, true)
                .SetUpdate(true)
                .SetLink(InstanceId());
}

bool UICurrencyWidget::IsShaking() const {
    if (auto* sequence = gameObject().GetComponent<UIAnimSequence>()) return sequence->IsPlaying();
    return tween.IsPlaying();
}

OrderedJson UICurrencyWidget::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["itemID"] = itemConfig.id;
    out["icon"] = imgIcon.sprite;
    out["text"] = textField.text;
    out["shaking"] = IsShaking();
    return out;
}

}  // namespace archipel
