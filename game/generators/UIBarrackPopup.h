#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"
#include "engine/Object.h"
#include "game/generators/UIBarrackUnitSlot.h"

namespace archipel {

class Generator;
class UICurrencyListComponent;

// The barrack popup: the barrack's title and picture, one UIBarrackUnitSlot per unit place of the
// barrack (its children "Slot0", "Slot1", ...; slots beyond the barrack's slot configs are
// hidden), and at the top the currency list of exactly the currencies the visible prices use.
//
// Buttons (argument SLOT is the slot index): "Train", "SkipGems", "SkipAd", "Upgrade",
// "Resurrect" (SLOT each), "Demolish".
class UIBarrackPopup : public engine::ComponentOf<UIBarrackPopup, UIWindow> {
public:
    using State = UIBarrackUnitSlot::State;
    // The slot objects the popup has when the scene authors none.
    static constexpr size_t kSlotObjects = 6;

    // The barrack the popup shows (a record id); set by OpenFor.
    static inline uint64_t generatorID = 0;

    std::string txtTitle;
    std::string imgIcon;
    std::vector<engine::Ref<UIBarrackUnitSlot>> uiSlots;
    engine::Ref<UICurrencyListComponent> currencyListComponent;
    Generator* generator = nullptr;

    UIBarrackPopup();

    // Opens the popup for the barrack; false for a record that is not a barrack.
    static bool OpenFor(uint64_t generatorDataID);
    static Generator* Barrack();

    // Shows the barrack: title, picture, an emptied currency list, and every slot set with the
    // barrack and the currency list's registration.
    void Set(Generator* barrack);

    // The state of a slot of the barrack; the number of slots shown is that of its slot configs.
    static State SlotState(const Generator& barrack, int32_t slotIndex);
    static int32_t SlotCount(const Generator& barrack);
    // The items of the currency list, in order of registration.
    std::vector<uint64_t> UsedCurrencies() const;

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsureParts();
    UIBarrackUnitSlot& RequireSlot(const std::vector<std::string>& args, const char* usage);
    static Generator& RequireBarrack();
    Subscriptions subscriptions_;
    // Set again at every opening, also one that finds the popup still shown.
    Subscription opened_;
    Subscription sold_;
};

}  // namespace archipel
