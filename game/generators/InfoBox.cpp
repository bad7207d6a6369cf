/*
 * Plays a toast as one tween sequence: the content pops from zero to full size while the canvas
 * group fades in, the text holds for a second and then fades out. ShowText finds a box in the
 * running engine and passes the text to Show, which ends the previous sequence before it starts
 * its own. The tweens are linked to the component's instance id, so Show and OnDestroy can kill
 * them without keeping a handle.
 */
#include "game/generators/InfoBox.h"

#include <nlohmann/json.hpp>

#include "core/app/Log.h"
#include "core/ui/CanvasGroup.h"
#include "core/ui/UIFields.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

void InfoBox::Awake() {
    // Hidden until the first text.
    Group().alpha = 0.f;
    if (auto* content = Content()) content->transform().localScale = {};
}

void InfoBox::OnDestroy() {
    // Destruction can come when no engine is current; there is then nothing to kill.
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->Tweens().Kill(InstanceId());
}

CanvasGroup& InfoBox::Group() {
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) return *group;
    return gameObject().AddComponent<CanvasGroup>();
}

float InfoBox::Alpha() const {
    auto* group = gameObject().GetComponent<CanvasGroup>();
    return group ? group->alpha : 1.f;
}

engine::GameObject* InfoBox::Content() {
    // The lookup runs once even when it fails, so a bad path is logged a single time.
    if (resolved_) return content_.Get();
    resolved_ = true;
    if (!contentPath_.empty()) {
        content_ = UIFields::Resolve(*this, contentPath_);
        if (!content_) Log::Err("InfoBox: no scene object '" + contentPath_ + "' for content");
    } else if (auto* child = gameObject().Find("Content")) {
        content_ = child;
    } else {
        content_ = &engine().CreateObject("Content", &gameObject());
    }
    return content_.Get();
}

void InfoBox::Show(const std::string& text) {
    txtText.text = text;
    if (!gameObject().ActiveSelf()) gameObject().SetActive(true);
    auto& tweens = engine().Tweens();
    // Without this an older sequence would keep writing alpha and scale against the new one.
    tweens.Kill(InstanceId());

    engine::Ref<engine::GameObject> content(Content());
    engine::Ref<InfoBox> self(this);
    // Both setters run on later frames, so they check on each call that their object still exists.
    auto setScale = [content](engine::Vec3 scale) {
        if (auto* object = content.Get()) object->transform().localScale = scale;
    };
    auto setAlpha = [self](float alpha) {
        if (auto* box = self.Get()) box->Group().alpha = alpha;
    };
    setScale({});
    setAlpha(0.f);
    tweens.Sequence()
        .Append(tweens.Value(engine::Vec3{}, engine::Vec3{1.f, 1.f, 1.f}, kPopSeconds, setScale)
                    .SetEase(engine::Ease::OutBack))
        .Join(tweens.Value(0.f, 1.f, kFadeInSeconds, setAlpha))
        .AppendInterval(kStaySeconds)
        .Append(tweens.Value(1.f, 0.f, kFadeOutSeconds, setAlpha))
        .SetLink(InstanceId());
}

bool InfoBox::ShowText(const std::string& text) {
    auto* engine = engine::Engine::CurrentOrNull();
    auto* box = engine ? engine->FindObjectOfType<InfoBox>(true) : nullptr;
    if (!box) return false;
    box->Show(text);
    return true;
}

OrderedJson InfoBox::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["text"] = txtText.text;
    out["alpha"] = Alpha();
    return out;
}

}  // namespace archipel
