#include "core/ui/UIAnimSequenceStep.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/ui/UIComponentFields.h"
#include "core/ui/UIEnumText.h"
#include "core/ui/UIFields.h"
#include "engine/Engine.h"

namespace archipel {

namespace {

// A piecewise linear curve through authored [time, value] keys.
engine::EaseFunction ReadCurve(const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 2)
        throw engine::ContentError("expected at least two [time, value] keys");
    std::vector<std::pair<float, float>> keys;
    for (const auto& key : value) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
            throw engine::ContentError("expected [time, value] keys");
        keys.emplace_back(key[0].get<float>(), key[1].get<float>());
    }
    std::sort(keys.begin(), keys.end());
    auto shared = std::make_shared<std::vector<std::pair<float, float>>>(std::move(keys));
    return [shared](float t) {
        const auto& k = *shared;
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

template <class T>
void Number(const nlohmann::json& doc, const char* key, T& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_number()) throw engine::ContentError(std::string(key) + ": expected a number");
    out = it->get<T>();
}

}  // namespace

int32_t UIAnimSequenceStep::LoopsOnTimeline() const {
    return Loop ? std::max(1, LoopSettings.LoopCount) : 1;
}

double UIAnimSequenceStep::Length() const {
    double length = Delay;
    if (TakesTime(SequenceType)) length += static_cast<double>(Duration) * LoopsOnTimeline();
    return length;
}

UIAnimSequenceStep UIAnimSequenceStep::Read(const nlohmann::json& doc) {
    if (!doc.is_object()) throw engine::ContentError("expected a step object");
    UIAnimSequenceStep step;
    if (auto it = doc.find("SequenceType"); it != doc.end()) {
        try {
            step.SequenceType = ReadSequenceTypes(*it);
        } catch (const engine::ContentError& e) {
            throw engine::ContentError(std::string("SequenceType: ") + e.what());
        }
    }
    UIFields::ReadPath(doc, "TargetObject", step.targetPath);
    UIFields::ReadPath(doc, "MoveTarget", step.moveTargetPath);
    UIEnumText::ReadField(doc, "Flow", step.Flow, kFlowTypeNames, "a flow");
    UIEnumText::ReadField(doc, "MotionType", step.MotionType, kMotionTypeNames, "a motion type");
    UIEnumText::ReadField(doc, "FlyTarget", step.FlyTarget, kFlyDirectionNames, "a fly direction");
    UIEnumText::ReadField(doc, "ControlType", step.ControlType, kControlTypeNames, "a control type");
    if (auto it = doc.find("SequenceTag"); it != doc.end()) {
        if (!it->is_string()) throw engine::ContentError("SequenceTag: expected a text");
        step.SequenceTag = it->get<std::string>();
    }
    Number(doc, "Strength", step.Strength);
    Number(doc, "Vibrato", step.Vibrato);
    Number(doc, "Elasticity", step.Elasticity);
    Number(doc, "Randomness", step.Randomness);
    Number(doc, "TravelDistance", step.TravelDistance);
    Number(doc, "Duration", step.Duration);
    Number(doc, "Alpha", step.Alpha);
    Number(doc, "Delay", step.Delay);
    if (step.Duration < 0) throw engine::ContentError("Duration: expected a duration that is not negative");
    if (step.Delay < 0) throw engine::ContentError("Delay: expected a delay that is not negative");
    step.IncludeChildren = doc.value("IncludeChildren", step.IncludeChildren);
    step.Loop = doc.value("Loop", step.Loop);
    if (auto it = doc.find("Ease"); it != doc.end()) {
        if (it->is_string() && it->get<std::string>() == "Custom") {
            step.CustomEase = true;
        } else {
            try {
                step.Ease = UIFields::ReadEase(*it);
            } catch (const engine::ContentError& e) {
                throw engine::ContentError(std::string("Ease: ") + e.what());
            }
        }
    }
    if (auto it = doc.find("EaseCurve"); it != doc.end()) {
        try {
            step.EaseCurve = ReadCurve(*it);
        } catch (const engine::ContentError& e) {
            throw engine::ContentError(std::string("EaseCurve: ") + e.what());
        }
    }
    if (step.CustomEase && !step.EaseCurve) throw engine::ContentError("Ease: \"Custom\" needs an EaseCurve");
    UIComponentFields::ReadVec3(doc, "Rotation", step.Rotation);
    UIComponentFields::ReadVec3(doc, "Scale", step.Scale);
    UIComponentFields::ReadVec3(doc, "Punch", step.Punch);
    if (auto it = doc.find("Color"); it != doc.end()) {
        try {
            step.Color = UIColor::Read(*it);
        } catch (const engine::ContentError& e) {
            throw engine::ContentError(std::string("Color: ") + e.what());
        }
    }
    if (auto it = doc.find("LoopSettings"); it != doc.end()) {
        if (!it->is_object()) throw engine::ContentError("LoopSettings: expected an object");
        Number(*it, "LoopCount", step.LoopSettings.LoopCount);
        if (auto type = it->find("LoopType"); type != it->end()) {
            auto parsed = type->is_string() ? engine::ParseLoopType(type->get<std::string>()) : std::nullopt;
            if (!parsed)
                throw engine::ContentError("LoopSettings.LoopType: expected \"Restart\" or \"Yoyo\"");
            step.LoopSettings.LoopType = *parsed;
        }
    }
    return step;
}

}  // namespace archipel
