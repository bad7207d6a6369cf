#pragma once

#include "core/configs/ConfigRef.h"
#include "game/generators/GeneratorConfig.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

// Completing it makes a building kind available for construction. Every point costs the same.
class UnlockBuildingResearchConfig : public ConfigOf<UnlockBuildingResearchConfig, ResearchConfig> {
public:
    ConfigRef<GeneratorConfig> buildingConfig;

    void OnDataLoaded(Research& data) const override;
    void OnComplete(Research& data) const override;
    std::string GetIcon() const override;
    std::string GetTitle() const override;

    // The building kind, writable: its unlock flag is run-time state.
    GeneratorConfig* Building() const;

    template <class V>
    void Fields(V& v) {
        ResearchConfig::Fields(v);
        v("buildingConfig", buildingConfig);
    }
};

}  // namespace archipel
