#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Math.h"

namespace archipel {

class BuildingClaimAnimation;
class BuildingElement;
class Generator;
class GeneratorComponent;
class GeneratorConfig;
class UIClaimGenerator;

// A placed building in the world: created from its kind's template under its plot, it owns the
// production object, dispatches the workers and keeps its look in step with its record.
class GeneratorSlot : public engine::ComponentOf<GeneratorSlot, MonoBase> {
public:
    // Authored parts, by path below the object.
    std::string uiClaim = "Badge";
    std::string fxMotivation = "FxMotivation";
    std::string objSelected = "Selected";
    std::string contentWorking = "Working";
    std::string contentNotWorking = "Idle";

    GeneratorSlot();
    ~GeneratorSlot() override;

    void OnBuildingBuild(Generator& data, const GeneratorConfig& config);

    GeneratorComponent* Component() const { return generatorComponent.get(); }
    Generator* GetGenerator() const;
    const GeneratorConfig* Config() const { return config_; }
    uint64_t DataID() const { return dataID_; }
    // The plot component the building stands on (the nearest parent that is a BuildingPlot).
    MonoBase* LevelSlot() const;
    UIClaimGenerator* Badge() const;

    engine::Vec3 DoorPosition() const;
    engine::Vec3 DoorRndPosition() const;

    // Sends one worker when a worker place is free and a unit is ready.
    void TryCollect();
    // Sends as many workers as there are free places and ready units; true when one left.
    bool TryCollectAll();
    void Shake();
    void CollectTween();
    // Opens the building window for this building.
    void OpenBuildingWindow();
    // The building whose window was asked for last.
    static GeneratorSlot* WindowTarget();

    void UpdateElements();
    void SetContents();
    void UpdateBuildingUI();
    // The look shown now, for the console and the front-end.
    bool IsWorking() const { return working_; }
    int32_t ShownElement() const { return lastElementIndex_; }

    template <class V>
    void Fields(V& v) {
        v("uiClaim", uiClaim);
        v("fxMotivation", fxMotivation);
        v("objSelected", objSelected);
        v("contentWorking", contentWorking);
        v("contentNotWorking", contentNotWorking);
    }

protected:
    void Update() override;
    void OnDisable() override;

private:
    static const std::string kDefaultWorker;
    bool SendWorker();
    bool IsMine(const Generator& generator) const;
    engine::GameObject* Part(const std::string& path) const;

    const GeneratorConfig* config_ = nullptr;
    uint64_t dataID_ = 0;
    std::unique_ptr<GeneratorComponent> generatorComponent;
    engine::Ref<MonoBase> levelSlot;
    std::vector<BuildingElement*> elements_;
    std::vector<BuildingClaimAnimation*> claimAnimations_;
    int32_t lastElementIndex_ = -1;
    bool working_ = false;
    engine::Vec3 authoredScale_{1.f, 1.f, 1.f};
    Subscriptions subscriptions_;
};

}  // namespace archipel
