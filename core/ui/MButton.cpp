/*
 * Adds styling, labels, ad readiness, sound and scale animation to the plain button. The owner's
 * clickability request is stored apart from the effective one, so it can be applied again when ad
 * readiness changes. Pointer events only animate and restyle; Click runs the listeners and then
 * OnClickAction. Windows can list the button under a name, and their entries then follow its
 * label.
 */
#include "core/ui/MButton.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/Events.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemAmount.h"
#include "core/items/Price.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/MButtonTypeConfig.h"
#include "core/ui/UIEnumText.h"
#include "core/ui/UISpriteText.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowButton.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {
constexpr float kPressedScale = 1.1f;
constexpr double kPressSeconds = 0.2;
constexpr float kPunch = 0.1f;
constexpr double kPunchSeconds = 0.4;
}  // namespace

void ReadField(engine::FieldReader& reader, const nlohmann::json& value, ButtonType& out) {
    reader.ReadNamed(value, out, kButtonTypeNames, "a button type");
}

void MButton::Load(const nlohmann::json& fields) {
    Button::Load(fields);
    // OnEnable applies userInteractableValue, so without this copy it would overwrite the loaded
    // setting.
    userInteractableValue = interactable;
    // Goes through Set rather than straight to the label, so an ad button gets its icon prefix.
    if (!authoredText_.empty()) Set(authoredText_);
}

void MButton::Awake() {
    // The rest scale that presses, releases and clicks return to; a scale set on the transform
    // later is overwritten by it.
    cachedScale = transform().localScale;
}

void MButton::OnEnable() {
    subscriptions_.Add(Events::OnRewardedAdStatusChanged, [this] {
        if (showAdIcon) SetInteractable(userInteractableValue);
    });
    // Ad status events raised while the button was disabled were missed, so readiness is asked
    // again here.
    SetInteractable(userInteractableValue);
}

void MButton::OnDisable() {
    subscriptions_.Clear();
    // A press cut short by hiding the button must not leave it grown.
    StopScaleAnimations();
    transform().localScale = cachedScale;
}

// ---------------------------------------------------------------- style and clickability

const MButtonTypeConfig* MButton::Config() {
    if (!configLooked_) {
        // Marked before the lookup, so it happens once even when no registry is found.
        configLooked_ = true;
        if (const auto* registry = MasterConfig::Current()) config = registry->Get<MButtonTypeConfig>();
    }
    return config;
}

void MButton::SetType(ButtonType buttonType) {
    type = buttonType;
    UpdateStyle();
}

void MButton::UpdateStyle() {
    const auto* types = Config();
    const auto* styles = types ? types->Get(type) : nullptr;
    const auto* style = styles ? styles->Get(state) : nullptr;
    // Without a style for this type and state, the button keeps its present look.
    if (!style) return;
    imgBG.sprite = style->sprite;
    imgBG.color = style->spriteColor;
    txtValue.color = style->textColor;
}

// For an ad button the request is only half the condition. Requested while no ad is ready, it
// becomes non-interactable and shows the loading object; when the ad arrives, the event handler
// repeats the stored request and the button turns clickable.
void MButton::SetInteractable(bool requested) {
    userInteractableValue = requested;
    if (!showAdIcon) {
        interactable = requested;
    } else {
        const bool ready = AdsAvailability::IsRewardedReady();
        objContent = ready;
        objLoading = !ready;
        interactable = requested && ready;
    }
    state = interactable ? ButtonState::Normal : ButtonState::Disabled;
    UpdateStyle();
}

// ---------------------------------------------------------------- labels

void MButton::ShowLabel(std::string text) {
    // Copied first, because the next line moves the text away.
    value = text;
    txtValue.text = std::move(text);
    // Entries hold their own copy of the label, so each is updated; windows or entries that no
    // longer exist are skipped.
    for (auto& [window, name] : entries_)
        if (auto* w = window.Get())
            if (auto* entry = w->FindButton(name)) entry->label = txtValue.text;
}

void MButton::Set(const std::string& text) {
    ShowLabel(showAdIcon ? std::string(AD_ICON) + " " + text : text);
}

void MButton::Set(const Price& price) {
    ShowLabel(fmt::format("<sprite={}> {}", UISpriteText::Index(price.currency.id),
                          NumberUtils::ToPrice(price.amount)));
}

void MButton::Set(const Price& price, const std::string& text) {
    ShowLabel(fmt::format("{} <sprite={}> {}", text, UISpriteText::Index(price.currency.id),
                          NumberUtils::ToPrice(price.amount)));
}

void MButton::Set(const ItemAmount& itemAmount, const std::string& text) {
    // No space is put before the sprite tag, unlike the price overload: text "Get" with sprite
    // index 3 starts "Get<sprite=3> ".
    ShowLabel(fmt::format("{}<sprite={}> {}", text, UISpriteText::Index(itemAmount.itemID),
                          NumberUtils::ToPrice(itemAmount.amount)));
}

// ---------------------------------------------------------------- pointer

void MButton::StopScaleAnimations() {
    // Matches the InstanceId the animations are linked to. With no current engine there is nothing
    // to stop.
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->Tweens().Kill(InstanceId());
}

void MButton::ScaleTo(const engine::Vec3& target) {
    // The tween's callbacks hold a reference instead of this, so a step that finds the button gone
    // writes nothing.
    engine::Ref<MButton> self(this);
    engine()
        .Tweens()
        .Scale([self] { return self.Get() ? self->transform().localScale : engine::Vec3{}; },
               [self](engine::Vec3 v) {
                   if (auto* b = self.Get()) b->transform().localScale = v;
               },
               target, kPressSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .SetLink(InstanceId());
}

void MButton::OnPointerDown() {
    if (!interactable) return;
    StopScaleAnimations();
    // Computed from the rest scale, not the current one, so quick repeated presses do not add up:
    // a rest scale of 2 grows to 2.2 each time.
    ScaleTo(cachedScale * kPressedScale);
    state = ButtonState::Pressed;
    UpdateStyle();
}

void MButton::OnPointerUp() {
    if (!interactable) return;
    StopScaleAnimations();
    ScaleTo(cachedScale);
    state = ButtonState::Normal;
    UpdateStyle();
}

bool MButton::Click() {
    if (BlockClick || !CanBeClicked()) return false;
    StopScaleAnimations();
    // Back to rest before the punch starts, or it would begin from a scale still grown by the
    // press.
    transform().localScale = cachedScale;
    engine::Ref<MButton> self(this);
    engine()
        .Tweens()
        .Punch([self] { return self.Get() ? self->transform().localScale : engine::Vec3{}; },
               [self](engine::Vec3 v) {
                   if (auto* b = self.Get()) b->transform().localScale = v;
               },
               engine::Vec3{kPunch, kPunch, kPunch}, kPunchSeconds, 10, 1.f)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true)
        .SetLink(InstanceId());
    // Comes last because a listener may destroy the button; no member is touched after it.
    OnClick();
    return true;
}

void MButton::OnClick() {
    AudioManager::PlayWrapperSFX(&AudioWrapper::buttonClick);
    const uint64_t self = InstanceId();
    // The qualified call runs the base version; a plain Click() would come back to this class and
    // recurse. The base checks CanBeClicked again.
    Button::Click();
    // A listener may have destroyed the button (closing its window does not).
    if (!engine().IsAlive(self)) return;
    // Runs a copy, so the action may replace OnClickAction or destroy the button while it is
    // running.
    if (auto action = OnClickAction) action();
}

// ---------------------------------------------------------------- window entries and state

WindowButton& MButton::RegisterIn(UIWindow& window, std::string name) {
    engine::Ref<MButton> self(this);
    auto& entry = window.AddButton(
        name,
        [self, name](const std::vector<std::string>&) {
            auto* button = self.Get();
            if (!button) throw std::runtime_error("button '" + name + "' is gone");
            if (!button->Click()) throw std::runtime_error("button '" + name + "' takes no click now");
        },
        txtValue.text);
    entry.source = engine::Ref<Button>(this);
    // Registering the same name in the same window again replaces the old record, so ShowLabel
    // updates that entry once.
    std::erase_if(entries_, [&](const auto& e) { return e.first.Get() == &window && e.second == name; });
    entries_.emplace_back(&window, std::move(name));
    return entry;
}

OrderedJson MButton::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["label"] = txtValue.text;
    // Reflects only the object's own active flag; a hidden parent does not change it.
    out["visible"] = gameObject().ActiveSelf();
    out["state"] = std::string(UIEnumText::Name(state, kButtonStateNames));
    out["interactable"] = interactable;
    out["type"] = std::string(UIEnumText::Name(type, kButtonTypeNames));
    if (showAdIcon) {
        out["ad"] = true;
        out["loading"] = objLoading;
    }
    // Written only when set, as "ad" and "loading" are only for ad buttons, so readers must accept
    // missing keys.
    if (BlockClick) out["blocked"] = true;
    return out;
}

}  // namespace archipel
