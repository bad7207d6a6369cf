#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/configs/BiomesConfig.h"
#include "core/items/Price.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class GeneratorConfig;

// One entry of the building list: a building kind as the selection window shows it.
struct UIBuildingSelectionSlot {
    const GeneratorConfig* config = nullptr;
    std::string icon;
    std::string title;
    std::string description;
    uint64_t producedItem = 0;
    bool isNew = false;
    Price price;
    bool affordable = false;
    ::archipel::Biome biome = ::archipel::Biome::Grass;
    // Its biome is that of the plot it would stand on.
    bool allowed = false;
};

// The list of building kinds offered for a plot.
class UIBuildingList {
public:
    bool showOnlyUnlocked = true;
    std::vector<UIBuildingSelectionSlot> entries;

    // Rebuilds the entries for the current plot (LevelSlotComponent::Current).
    void Fill();
};

// The building-selection window: pick a kind for the selected plot and buy it.
class UIBuildingSelectionPopup : public engine::ComponentOf<UIBuildingSelectionPopup, UIWindow> {
public:
    // The plot the window buys for.
    static inline int32_t selectedSlotIndex = -1;

    UIBuildingList list;

    UIBuildingSelectionPopup();

    // Buys the kind of the entry (by template id, name or list position) for the selected plot.
    void Buy(const UIBuildingSelectionSlot& entry);
    const UIBuildingSelectionSlot* FindEntry(const std::string& text) const;
    void Refresh();

    void DescribeContent(nlohmann::ordered_json& content) const override;
    // A card per kind: picture, name, what it makes and how fast, the price on its buy button;
    // kinds the plot does not take or the player cannot pay are greyed with the reason.
    WindowDisplay Display() const override;
    // Why the entry cannot be bought now ("Needs a sand plot", "Not enough coins"), or empty.
    static std::string WhyNot(const UIBuildingSelectionSlot& entry);

protected:
    void OnEnable() override;

private:
    void RebuildButtons();
    std::vector<std::string> entryButtons_;
};

}  // namespace archipel
