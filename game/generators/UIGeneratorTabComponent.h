#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/ui/UIText.h"
#include "engine/Object.h"

namespace archipel {

class Generator;
class GeneratorComponent;
class GeneratorConfig;
class GeneratorSlot;
class ItemConfig;
class MButton;
class UIBuildingStatSlot;
class UICurrencyListComponent;
class UIWindow;

// The production tab of the building window: what the building makes and needs, whether it is
// producing, its cycle and storage, quick upgrades of three figures and the six figure rows.
// Sliders are plain values the front-end draws. The flying product icons are presentation only;
// the tab counts the icons it spawned.
//
// Parts (children, made when the scene has none): "Stats" with the rows, "Currencies",
// "BtnQuickProductionPerCycle", "BtnQuickProductionTime", "BtnQuickCapacity".
class UIGeneratorTabComponent : public engine::ComponentOf<UIGeneratorTabComponent, MonoBase> {
public:
    static constexpr double kStorageSliderSeconds = 0.25;
    // The figures offered as quick upgrades, by their place in UIBuildingStatSlot::Figures().
    static constexpr std::array<size_t, 3> kQuickFigures = {0, 1, 2};

    // An input of a converter: the item, what the building already holds and what a cycle needs.
    struct InputIcon {
        uint64_t itemID = 0;
        std::string icon;
        double held = 0.0;
        double required = 0.0;
        UIText txtAmount;
        bool visible = false;
        OrderedJson Describe() const;
    };

    // --- authored
    int32_t inputIconCount = 3;

    // --- shown
    UIText txtTitle;
    // The produced item with the amount of one cycle.
    uint64_t productItemID = 0;
    std::string productIcon;
    UIText txtProductAmount;
    bool converterLayout = false;
    bool producerLayout = false;
    std::vector<InputIcon> inputs;
    bool producing = false;
    bool wheelPlaying = false;
    UIText txtStatus;
    UIText txtSpeed;
    UIText txtCapacity;
    // 0..1: the storage (tweened), the cycle.
    float storageSlider = 0.f;
    float beltSlider = 0.f;
    bool fullMarker = false;
    std::string buildingIcon;
    std::array<engine::Ref<MButton>, 3> quickUpgrades;
    std::vector<engine::Ref<UIBuildingStatSlot>> rows;
    engine::Ref<UICurrencyListComponent> currencies;
    // Product icons spawned for this building's completed cycles.
    int32_t spawnedProductIcons = 0;

    // Shows the building; the first call after the window opens (or for another building) also
    // fills the figure rows, showing differences when isUpgraded.
    void Set(GeneratorSlot* slot, bool isUpgraded);
    // Puts the sliders on their values at once.
    void SnapSliders();
    // Forgets the building.
    void Clear();
    // Lists the row and quick upgrade buttons in `window`.
    void RegisterButtonsIn(UIWindow& window);

    GeneratorSlot* GetGeneratorSlot() const;
    Generator* GetGenerator() const;
    GeneratorComponent* GetComponent() const;
    const GeneratorConfig* Config() const { return config_; }
    bool IsFirstRefreshDone() const { return firstRefreshDone_; }

    OrderedJson Describe() const;

    template <class V>
    void Fields(V& v) {
        v("inputIconCount", inputIconCount);
    }
    void Load(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void EnsureParts();
    void Refresh();
    void RefreshQuickUpgrades();
    void FillRows(bool displayChanges);
    void QuickUpgrade(size_t quick);
    void TweenStorageSlider(float target);
    void StopTweens();

    engine::Ref<GeneratorSlot> slot_;
    const GeneratorConfig* config_ = nullptr;
    uint64_t dataID_ = 0;
    bool firstRefreshDone_ = false;
    bool partsMade_ = false;
    Subscriptions subscriptions_;
};

}  // namespace archipel
