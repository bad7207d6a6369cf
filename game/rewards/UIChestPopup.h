#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/common/ActionResult.h"
#include "core/ui/UIWindow.h"
#include "engine/Tween.h"
#include "game/rewards/ChestManager.h"

namespace archipel {

class ChestData;

// The chest window. Opened on its own it lists the chest kinds (their slots: free or the time
// left, the key or currency price, the open button); opening one shows the chest open and its
// three rewards flying out of it, granted the moment it opened.
class UIChestPopup : public engine::ComponentOf<UIChestPopup, UIWindow> {
public:
    static constexpr size_t kSlots = 3;
    static constexpr double kFlyOutAfter = 0.1;
    static constexpr double kFlyOutSeconds = 1.0;
    static constexpr double kFlyOutStep = 0.2;
    static constexpr float kIconSize = 150.f;

    // One reward place of the opening: empty when its loot table drew nothing.
    struct Holder {
        bool filled = false;
        std::string kind;
        uint64_t itemID = 0;
        double amount = 0.0;
        // 0 in the chest, 1 at its place (overshooting on the way).
        float reveal = 0.f;
    };

    UIChestPopup();

    // Shows this chest kind; an unknown id logs "No chest with id ..." and closes the popup.
    void Set(uint64_t chestTplID);
    // Opens the chest set last (paying for it) and lays out what it gave; runs once per Set. A
    // refused payment closes the popup.
    void SetupRewards();

    // Opens a chest as its slot's button does: refused (with the reason) while the tutorial keeps
    // it shut, or when it is not free, no key is held and the currency is short (the not-enough
    // popup opens). Shown in this window when there is one to open, granted all the same; what it
    // gave goes to `gave` when asked.
    static ActionResult OpenChest(uint64_t chestTplID, std::array<Holder, kSlots>* gave = nullptr);

    uint64_t ChestID() const { return chestID_; }
    bool Opened() const { return opened_; }
    const std::array<Holder, kSlots>& Holders() const { return holders_; }

    void DescribeContent(nlohmann::ordered_json& content) const override;
    // The list of chests, or the opened chest with its rewards.
    WindowDisplay Display() const override;

protected:
    void OnDisable() override;

private:
    static ChestData* Record(uint64_t chestTplID);
    static std::array<Holder, kSlots> HoldersOf(const ChestManager::Granted& granted);
    static ActionResult CheckOpenable(const ChestData& chest);
    void ClearHolders();

    uint64_t chestID_ = 0;
    bool opened_ = false;
    bool setUp_ = false;
    double rewardDelay_ = 0.0;
    std::array<Holder, kSlots> holders_{};
};

}  // namespace archipel
