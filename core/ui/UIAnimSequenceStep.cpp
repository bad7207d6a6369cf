/*
 * Reads, checks and measures a single step of a sequence. Read() fills a step from its document,
 * with EaseChoice and Curve handling the two ease fields, and then calls Check() for rules that
 * span fields or ranges. Length() gives the time that UIAnimSequence uses to place later steps.
 */
#include "core/ui/UIAnimSequenceStep.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace archipel {

int32_t UIAnimSequenceStep::LoopsOnTimeline() const {
    return Loop ? std::max(1, LoopSettings.LoopCount) : 1;
}

double UIAnimSequenceStep::Length() const {
    double length = Delay;
    // With a Delay of 0.5, a Duration of 2 and 3 loops, a step that takes time lasts 6.5; the
    // delay is counted once, not per loop.
    if (TakesTime(SequenceType)) length += static_cast<double>(Duration) * LoopsOnTimeline();
    return length;
}

void UIAnimSequenceStep::EaseChoice::ReadJson(engine::FieldReader& reader, const nlohmann::json& value) {
    if (value.is_string() && value.get<std::string>() == "Custom")
        custom = true;
    else
        reader.Read(value, ease);
}

void UIAnimSequenceStep::Curve::ReadJson(engine::FieldReader& reader, const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 2) reader.Fail("expected at least two [time, value] keys");
    std::vector<std::pair<float, float>> keys;
    for (size_t i = 0; i < value.size(); ++i) {
        const auto& key = value[i];
        reader.Enter(std::to_string(i));
        if (!key.is_array() || key.size() != 2) reader.Fail("expected [time, value]");
        float time = 0.f;
        float eased = 0.f;
        reader.Read(key[0], time);
        reader.Read(key[1], eased);
        reader.Leave();
        keys.emplace_back(time, eased);
    }
    // Keys may be authored in any order; the lookup below needs them by rising time.
    std::sort(keys.begin(), keys.end());
    auto shared = std::make_shared<std::vector<std::pair<float, float>>>(std::move(keys));
    curve = [shared](float t) {
        const auto& k = *shared;
        // Times outside the keys hold the first or last value. Between keys the value is
        // interpolated: with [0, 0], [0.5, 1] and [1, 0.8], a time of 0.75 gives 0.9.
        if (t <= k.front().first) return k.front().second;
        for (size_t i = 1; i < k.size(); ++i) {
            if (t > k[i].first) continue;
            const float span = k[i].first - k[i - 1].first;
            const float f = span > 0 ? (t - k[i - 1].first) / span : 1.f;
            return k[i - 1].second + (k[i].second - k[i - 1].second) * f;
        }
        return k.back().second;
    };
}

void UIAnimSequenceStep::Check() const {
    if (Duration < 0) throw engine::FieldError::AtKey("Duration", "expected a duration that is not negative");
    if (Delay < 0) throw engine::FieldError::AtKey("Delay", "expected a delay that is not negative");
    // This can only be checked once all fields are read, because Ease and EaseCurve are separate
    // entries.
    if (CustomEase && !EaseCurve) throw engine::FieldError::AtKey("Ease", "\"Custom\" needs an EaseCurve");
}

UIAnimSequenceStep UIAnimSequenceStep::Read(const nlohmann::json& doc) {
    UIAnimSequenceStep step;
    try {
        engine::FieldReader reader({}, engine::FieldReader::Lists::Replace,
                                   engine::FieldReader::Keys::Strict);
        reader.Read(doc, step);
        step.Check();
    } catch (const engine::FieldError& e) {
        throw engine::ContentError(e.what());
    }
    return step;
}

}  // namespace archipel
