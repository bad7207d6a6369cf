#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"

namespace archipel::engine {
class SpriteRenderer;
}

namespace archipel {

class GeneratorComponent;
class GeneratorConfig;
class GeneratorSlot;

// The badge above a building: what it waits for, what is ready, and the cycle progress. The
// state is plain data the front-end draws; the authored marker objects are switched to match.
class UIClaimGenerator : public engine::ComponentOf<UIClaimGenerator, MonoBase> {
public:
    std::string objNoWorkers = "NoWorkers";
    std::string objPause = "Pause";
    std::string objNoResources = "NoResources";
    std::string objReadyToSend = "Ready";
    std::string objFull = "Full";
    std::string progressFrame = "Progress";
    std::string progressFill = "Progress/Fill";
    std::string objBarrackContent = "Barrack";

    // --- state
    bool noWorkers = false;
    bool paused = false;
    bool noResources = false;
    bool readyToSend = false;
    bool full = false;
    double producedAmount = 0.0;
    uint64_t producedItem = 0;
    float progress = 0.f;
    bool isBarrack = false;

    void Initialize(const GeneratorConfig& config, GeneratorComponent& component, GeneratorSlot& slot);
    bool IsInitialized() const { return initialized_; }
    void Refresh();
    // The claim button: sends one worker if it can.
    void OnClaimClicked();

    template <class V>
    void Fields(V& v) {
        v("objNoWorkers", objNoWorkers);
        v("objPause", objPause);
        v("objNoResources", objNoResources);
        v("objReadyToSend", objReadyToSend);
        v("objFull", objFull);
        v("progressFrame", progressFrame);
        v("progressFill", progressFill);
        v("objBarrackContent", objBarrackContent);
    }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Show(const std::string& path, bool show, const std::string* label = nullptr);

    bool initialized_ = false;
    const GeneratorConfig* config_ = nullptr;
    engine::Ref<GeneratorSlot> slot_;
    engine::Ref<engine::SpriteRenderer> fill_;
    float fillWidth_ = 0.f;
    Subscriptions subscriptions_;
};

}  // namespace archipel
