#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "engine/Math.h"
#include "game/player/UIPlayerInfo.h"

namespace archipel {

class Player;
class GeneratorSlot;
class LevelSlotComponent;
struct ItemAmount;

// Answers the player's actions on screen: the coins of a sale fly to their counter with the amount
// floating where the player clicked, goods carried into the storage float up there, a building
// that sends its workers off shows what they carry, currency granted by the reward popup flies to
// its counter, a level-up rises under the player panel, and a tap on a plot that cannot be bought
// says why. It only shows things: the game's state is changed elsewhere (the one exception is the
// currency flight's own grant, which the flight does itself).
class ActionFeedback : public engine::ComponentOf<ActionFeedback, MonoBase> {
public:
    // Coins that fly after a sale, and after a grant of the reward popup.
    static constexpr int kSaleIcons = 10;
    static constexpr int kRewardIcons = 10;
    // The level-up rises once the player panel shows the new level (its bar fills, then restarts).
    static constexpr double kLevelUpDelaySeconds =
        UIPlayerInfo::kLevelUpFillSeconds + UIPlayerInfo::kLevelUpProgressSeconds;

    // The texts, for the tests and the front-end alike.
    static std::string AmountText(uint64_t itemID, double amount);
    static std::string RefusalText(const LevelSlotComponent& slot, int refusal);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSale(const ItemAmount& removed, const ItemAmount& added);
    void OnItemChanged(uint64_t id);
    void OnBuildingTapped(GeneratorSlot& slot);
    void OnNothingTapped(const engine::Vec3& point);
    void OnExperienceChanged(bool isLevelUp);
    void SubscribePlayer();
    void DropPlayer();
    double Held(uint64_t id) const;

    Subscriptions subscriptions_;
    Player* player_ = nullptr;
    SubscriptionId experienceSubscription_ = 0;
    // The currencies as last seen, to tell a grant from a payment.
    std::map<uint64_t, double> lastAmounts_;
    // Currencies that flew already this frame (a reward with its own flight).
    std::map<uint64_t, int64_t> flownAt_;
    // Workers sent this frame per building, so a tap can say what it sent off. A short list that
    // keeps its storage from frame to frame: workers leave every few frames.
    std::vector<std::pair<const GeneratorSlot*, int>> sentThisFrame_;
    int64_t sentFrame_ = -1;
};

}  // namespace archipel
