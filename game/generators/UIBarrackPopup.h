#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/items/ItemAmount.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class Generator;
class UnitData;

// The barrack popup: one slot per unit place of the barrack, each in one state: blocked by the
// player's level, empty (train), training (progress, skip for gems or by an advertisement), ready
// (upgrade, with damage and health) or dead (resurrect). The top shows the currencies the visible
// prices use.
//
// Buttons (argument SLOT is the slot index): "Train", "SkipGems", "SkipAd", "Upgrade",
// "Resurrect" (SLOT each), "Demolish".
class UIBarrackPopup : public engine::ComponentOf<UIBarrackPopup, UIWindow> {
public:
    enum class State : int32_t { Blocked = 0, Train = 1, Training = 2, Upgrade = 3, Ressurect = 4 };

    // The barrack the popup shows (a record id); set by OpenFor.
    static inline uint64_t generatorID = 0;

    UIBarrackPopup();

    // Opens the popup for the barrack; false for a record that is not a barrack.
    static bool OpenFor(uint64_t generatorDataID);
    static Generator* Barrack();

    // The state of a slot of the barrack; the number of slots shown is that of its slot configs.
    static State SlotState(const Generator& barrack, int32_t slotIndex);
    static int32_t SlotCount(const Generator& barrack);
    static std::string StateName(State state);
    // The items of the prices the popup shows now, in order of first use.
    static std::vector<uint64_t> UsedCurrencies(const Generator& barrack);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

    // The slots are read from the records at every Display, so a change of a unit shows at once.

private:
    static int32_t SlotArg(const std::vector<std::string>& args, const char* usage);
    static Generator& RequireBarrack();
};

}  // namespace archipel
