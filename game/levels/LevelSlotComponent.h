#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/configs/BiomesConfig.h"
#include "engine/Math.h"
#include "game/generators/BuildingPlot.h"

namespace archipel {

class Generator;
class GeneratorSlot;
class LevelSlotData;
class LevelSlotPriceComponent;
class LevelTemplate;

// One building plot of an island scene. Its slot index is its place among its siblings; the
// saved slot record of the current island with that index says whether it is bought and which
// building stands on it. The authored parts are child objects named by path.
class LevelSlotComponent : public engine::ComponentOf<LevelSlotComponent, MonoBase>, public BuildingPlot {
public:
    ::archipel::Biome biome = ::archipel::Biome::Grass;
    // The land that must be unlocked first (0: none).
    uint64_t landConfig = 0;
    // Other plots, by slot index: when listed, this plot is available once one of them is bought.
    std::vector<int32_t> requiredSlos;
    std::string content = "Content";
    std::string slotCollider = "Content";
    std::string viewParent = "View";
    std::string objBuyParcelActive = "BuyActive";
    std::string objBuyParcelInactive = "BuyInactive";
    std::string objSelectBuilding = "SelectBuilding";
    std::string priceComponent = "Price";
    std::string doors = "Doors";
    // Effects: objects switched on for a moment when the plot's building goes up, is upgraded or
    // comes down.
    std::string fxUpgrade = "FxUpgrade";
    std::string fxSold = "FxSold";
    std::string fxBought = "FxBought";
    std::vector<std::string> showWhenBought;
    std::vector<std::string> showWhenNotBought;

    // Why a tap on a plot did nothing: its land is locked, it waits for a neighbouring plot, or
    // the player cannot pay for it.
    enum class TapRefusal { LandLocked, Unavailable, Unaffordable };
    // Tells the player why a tap was refused. Installed by the effects layer; a refused tap changes
    // nothing either way.
    static inline std::function<void(LevelSlotComponent&, TapRefusal)> onTapRefused;

    // The id of the building record placed here (0 = none).
    uint64_t builtBuildingDataID = 0;

    // The plot whose building-selection window was opened last.
    static LevelSlotComponent* Current();
    static void SetCurrent(LevelSlotComponent* slot);

    int32_t SlotIndex() const;
    ::archipel::Biome Biome() const { return biome; }
    bool IsBuild() const;
    bool IsBought() const;
    // Its land is unlocked and a required plot (if any) is bought.
    bool IsAvailable() const;
    Generator* GetGenerator() const;
    GeneratorSlot* GetGeneratorSlot() const;
    engine::Vec3 Doors() const override;
    engine::GameObject* ViewParent() const;
    LevelSlotData* SlotData() const;

    void Set();
    void TryInitializeGeneratorSlot(bool playFX);
    void OnTap();
    void OnHold();
    // A tap that reached the ground under this plot while it is not available (its collider is
    // off then): only tells the player why.
    void OnUnavailableTap();

    template <class V>
    void Fields(V& v) {
        v("biome", biome);
        v("landConfig", landConfig);
        v("requiredSlos", requiredSlos);
        v("content", content);
        v("slotCollider", slotCollider);
        v("viewParent", viewParent);
        v("objBuyParcelActive", objBuyParcelActive);
        v("objBuyParcelInactive", objBuyParcelInactive);
        v("objSelectBuilding", objSelectBuilding);
        v("priceComponent", priceComponent);
        v("doors", doors);
        v("fxUpgrade", fxUpgrade);
        v("fxSold", fxSold);
        v("fxBought", fxBought);
        v("showWhenBought", showWhenBought);
        v("showWhenNotBought", showWhenNotBought);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* Part(const std::string& path) const;
    void Show(const std::string& path, bool show) const;
    // A slot record naming a building record that no longer exists is cleared: the plot is empty.
    void ForgetMissingBuilding() const;
    void OnGeneratorBought();
    void OnGeneratorSold(Generator& generator);
    void PlayFx(const std::string& path);

    mutable int32_t slotIndex_ = -1;
    mutable uint64_t indexParent_ = 0;
    const LevelTemplate* levelTemplate_ = nullptr;
    engine::Ref<GeneratorSlot> generatorSlot_;
    Subscriptions subscriptions_;
};

}  // namespace archipel
