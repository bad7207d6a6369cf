#include "core/ui/WindowMoveTween.h"

#include <nlohmann/json.hpp>

#include "core/ui/UIFields.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

void WindowMoveTween::Load(const nlohmann::json& fields) {
    WindowTween::Load(fields);
    auto read = [&](const char* key, engine::Vec3& out) {
        if (auto it = fields.find(key); it != fields.end()) {
            try {
                out = UIFields::ReadVec3(*it);
            } catch (const engine::ContentError& e) {
                throw engine::ContentError(std::string(key) + ": " + e.what());
            }
        }
    };
    read("startPositionIn", startPositionIn);
    read("endPositionIn", endPositionIn);
    read("startPositionOut", startPositionOut);
    read("endPositionOut", endPositionOut);
}

void WindowMoveTween::Prepare(bool in) {
    transform().localPosition = in ? startPositionIn : startPositionOut;
}

engine::TweenSequence WindowMoveTween::GetInSequence() {
    auto& tweens = engine().Tweens();
    auto setPosition = [this](engine::Vec3 v) { transform().localPosition = v; };
    auto sequence = tweens.Sequence();
    sequence.Append(tweens.Value(startPositionIn, endPositionIn, durationIn, setPosition).SetEase(easeIn));
    return sequence;
}

engine::TweenSequence WindowMoveTween::GetOutSequence() {
    auto& tweens = engine().Tweens();
    auto setPosition = [this](engine::Vec3 v) { transform().localPosition = v; };
    auto sequence = tweens.Sequence();
    sequence.Append(
        tweens.Value(startPositionOut, endPositionOut, durationOut, setPosition).SetEase(easeOut));
    return sequence;
}

}  // namespace archipel
