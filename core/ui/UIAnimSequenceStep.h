#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ui/SequenceTypes.h"
#include "core/ui/TransformHelper.h"
#include "core/ui/UIColor.h"
#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TweenHandle.h"

namespace archipel {

class CanvasGroup;
class UIGraphic;

// Loops of one step's tweens.
struct LoopSetting {
    int32_t LoopCount = 1;
    engine::LoopType LoopType = engine::LoopType::Restart;

    template <class V>
    void Fields(V& v) {
        v("LoopCount", LoopCount);
        v("LoopType", LoopType);
    }
};

// The event of an Event step.
struct EventData {
    std::function<void()> Event;
};

// One step of an animation sequence (UIAnimSequence): what it does to which object, how long,
// and whether it follows the steps before it or runs with them.
//
// Content: {"SequenceType": "Fade|Wait", "TargetObject": path, "Flow": "Append", "Duration": 1,
// "Ease": "InOutQuad" (or "Custom" with "EaseCurve": [[t, v], ...]), "MotionType": "To",
// "FlyTarget": "Left", "MoveTarget": path, "Alpha", "Rotation", "Scale", "ControlType", "Punch",
// "Color", "Delay", "SequenceTag", "Strength", "Vibrato", "Elasticity", "Randomness",
// "TravelDistance", "IncludeChildren", "Loop", "LoopSettings": {"LoopCount", "LoopType"}}.
// Paths name objects below the sequence's object first, then from the scene roots.
struct UIAnimSequenceStep {
    SequenceTypes SequenceType = SequenceTypes::None;
    engine::Ref<engine::GameObject> TargetObject;
    FlowTypes Flow = FlowTypes::Append;
    std::string SequenceTag;
    float Strength = 1.f;
    int32_t Vibrato = 10;
    int32_t Elasticity = 1;
    float Randomness = 90.f;
    float TravelDistance = 2000.f;
    bool IncludeChildren = true;
    float Duration = 1.f;
    engine::Ease Ease = engine::Ease::InOutQuad;
    // The custom-curve ease value: EaseCurve is used instead of Ease.
    bool CustomEase = false;
    MotionTypes MotionType = MotionTypes::From;
    FlyDirections FlyTarget = FlyDirections::Left;
    engine::Ref<engine::GameObject> MoveTarget;
    float Alpha = 0.f;
    engine::Vec3 Rotation;
    engine::Vec3 Scale{1.f, 1.f, 1.f};
    ControlTypes ControlType = ControlTypes::Position;
    engine::Vec3 Punch;
    UIColor Color = UIColor::White();
    float Delay = 0.f;
    EventData Event;
    engine::EaseFunction EaseCurve;
    bool Loop = false;
    LoopSetting LoopSettings;

    // Authored object paths, resolved when the sequence is cached.
    std::string targetPath;
    std::string moveTargetPath;

    // --- working state, recorded when the sequence is cached
    // The alpha each faded canvas group or graphic started from.
    struct StartAlpha {
        engine::Ref<CanvasGroup> group;
        engine::Ref<UIGraphic> graphic;
        float alpha = 1.f;
    };
    std::vector<StartAlpha> StartAlphas;
    int32_t TweenSubcount = 0;
    float ActiveDelay = 0.f;
    engine::Vec3 StartPosition;
    engine::Vec3 StartRotation;
    engine::Vec3 StartScale{1.f, 1.f, 1.f};
    TransformHelper TargetTransform;
    TransformHelper MoveTransform;

    bool Has(SequenceTypes type) const { return HasType(SequenceType, type); }
    // The loops that count on the timeline: LoopCount (at least 1) when looping, else 1.
    int32_t LoopsOnTimeline() const;
    // Delay plus, for types that take time, Duration times the loops.
    double Length() const;

    // Throws engine::ContentError naming the field.
    template <class V>
    void Fields(V& v) {
        v("SequenceType", SequenceType);
        v("TargetObject", targetPath);
        v("MoveTarget", moveTargetPath);
        v("Flow", Flow);
        v("MotionType", MotionType);
        v("FlyTarget", FlyTarget);
        v("ControlType", ControlType);
        v("SequenceTag", SequenceTag);
        v("Strength", Strength);
        v("Vibrato", Vibrato);
        v("Elasticity", Elasticity);
        v("Randomness", Randomness);
        v("TravelDistance", TravelDistance);
        v("Duration", Duration);
        v("Alpha", Alpha);
        v("Delay", Delay);
        v("IncludeChildren", IncludeChildren);
        v("Loop", Loop);
        v("Ease", EaseChoice{Ease, CustomEase});
        v("EaseCurve", Curve{EaseCurve});
        v("Rotation", Rotation);
        v("Scale", Scale);
        v("Punch", Punch);
        v("Color", Color);
        v("LoopSettings", LoopSettings);
    }
    // What a description cannot say; throws engine::FieldError naming the field.
    void Check() const;

    // One step from its document; throws engine::ContentError naming the field.
    static UIAnimSequenceStep Read(const nlohmann::json& doc);

private:
    // A named ease, or "Custom" for the authored EaseCurve.
    struct EaseChoice {
        engine::Ease& ease;
        bool& custom;
        void ReadJson(engine::FieldReader& reader, const nlohmann::json& value);
    };
    // A piecewise linear curve through authored [time, value] keys.
    struct Curve {
        engine::EaseFunction& curve;
        void ReadJson(engine::FieldReader& reader, const nlohmann::json& value);
    };
};

}  // namespace archipel
