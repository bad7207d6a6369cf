#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/MonoBase.h"
#include "core/ui/SequenceTypes.h"
#include "core/ui/UIAnimSequenceStep.h"
#include "engine/Routine.h"
#include "engine/TweenSequence.h"

namespace archipel {

class Button;

// When a sequence starts by itself.
enum class ActivationStyles : int32_t { OnStart = 0, OnEnable = 1, OnClick = 2, None = 3 };
inline constexpr std::array<std::string_view, 4> kActivationStyleNames = {"OnStart", "OnEnable", "OnClick",
                                                                          "None"};
// Read by number or by name (engine/Fields.h).
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, ActivationStyles& out);

// A declarative animation of interface objects: its steps (fades, flights, moves, scales,
// rotations, shakes, punches, colours, waits, showing and hiding, resets, triggers of other
// sequences, events, animation clips and particles) are laid out on one timeline of the tween
// engine, each step after the ones before it (Append) or with them (Join). The timeline is built
// once and replayed on later starts.
//
// Authored fields: "ActivationStyle", "SequenceTag", "ActivateOnBegin", "AllowPlaybackRetrigger",
// "Loops", "DisableOnComplete", "LoopType", "Delay", "UpdateType", "IsIndependentUpdate",
// "Steps" (see UIAnimSequenceStep).
class UIAnimSequence : public engine::ComponentOf<UIAnimSequence, MonoBase> {
public:
    struct SequenceEvents {
        std::function<void()> OnSequenceStart;
        std::function<void()> OnSequenceComplete;
    };

    ActivationStyles ActivationStyle = ActivationStyles::OnEnable;
    std::string SequenceTag;
    bool ActivateOnBegin = true;
    bool AllowPlaybackRetrigger = true;
    int32_t Loops = 1;
    SequenceEvents Events;
    bool DisableOnComplete = false;
    engine::LoopType LoopType = engine::LoopType::Restart;
    float Delay = 0.f;
    // Kept for content; the engine updates every timeline once per frame.
    int32_t UpdateType = 0;
    // Plays in real time, also while the game is paused.
    bool IsIndependentUpdate = false;
    std::vector<UIAnimSequenceStep> Steps;
    // What the timeline's start sets up, per object id.
    std::map<uint64_t, PreparedFlags> preparedMap;
    bool isCached = false;
    engine::TweenSequence Sequence;

    // Starts (or restarts) the sequence and returns its timeline.
    engine::TweenSequence StartSeq();
    // Starts the sequence; a routine awaiting the result waits while it plays.
    engine::While PlayYieldable();
    // Starts the sequence when its tag is `tag`.
    bool OnTriggerSequence(const std::string& tag);
    // The sequences on `object` with that tag, started.
    static std::vector<UIAnimSequence*> OnTriggerSequence(engine::GameObject& object, const std::string& tag);
    // The sequences on `object` and below it with that tag (every one for an empty tag), started.
    static std::vector<UIAnimSequence*> PlaySequence(engine::GameObject& object, const std::string& tag);
    // Starts the sequence and jumps to its end at once, without its callbacks, leaving the object
    // active unless deactivateAfter.
    void PreloadSequence(bool deactivateAfter);
    // Jumps to a time on the timeline.
    void SetPosition(float position);
    bool IsPlaying() const;
    // Jumps to the end.
    void Skip(bool withCallbacks);
    // Drops the timeline and puts every target back as it was recorded.
    void Reset();
    // Records the targets' start state (once).
    void Cache();

    template <class V>
    void Fields(V& v) {
        v("ActivationStyle", ActivationStyle);
        v("SequenceTag", SequenceTag);
        v("ActivateOnBegin", ActivateOnBegin);
        v("AllowPlaybackRetrigger", AllowPlaybackRetrigger);
        v("Loops", Loops);
        v("DisableOnComplete", DisableOnComplete);
        v("LoopType", LoopType);
        v("Delay", Delay);
        v("UpdateType", UpdateType);
        v("IsIndependentUpdate", IsIndependentUpdate);
        v("Steps", Steps);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Build();
    void Prepare();
    void DoSequence(UIAnimSequenceStep& step);
    void AddTween(UIAnimSequenceStep& step, engine::Tween tween, bool isWait);
    void AddCallbacks();
    bool Built() const;

    engine::Ref<Button> clickButton_;
    uint64_t clickListener_ = 0;
    bool starting_ = false;
    bool built_ = false;
    size_t builtStepCount_ = 0;
};

}  // namespace archipel
