#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/common/ActionResult.h"
#include "core/configs/DataHolder.h"
#include "core/configs/ExpeditionWrapper.h"
#include "core/items/Price.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "game/expeditions/Expedition.h"
#include "game/expeditions/ExpeditionConfig.h"

namespace archipel {

class Ship;
class ShipManager;

// One expedition record per expedition configuration, and the dock's progress.
class ExpeditionsManager : public DataHolder<Expedition, ExpeditionConfig> {
public:
    // How often running expeditions are checked for their end (game seconds).
    static constexpr double kEndCheckSeconds = 0.5;
    // The initial tutorial step from which every offered expedition is shown.
    static constexpr int32_t kTutorialExpeditionsStep = 17;

    // The expedition a ship is being chosen for; 0 = none.
    uint64_t selectedExpeditionID = 0;
    // Dock level.
    int32_t level = 1;
    // Dock experience toward the next level.
    double experience = 0.0;
    // Not saved: the balance's expedition settings, taken at initialisation.
    ExpeditionWrapper balance;

    // Binds the records, takes the balance, listens for the daily reset and starts the end check.
    void Initialize() override;
    void OnAllDataPrepared() override;

    // Starts the selected expedition with this ship.
    ActionResult StartExpedition(uint64_t shipID);
    // Refused, with nothing paid or changed, when the ship is not owned or not in port, the
    // crew is short, or the expedition is not offered or not NotStarted.
    ActionResult StartExpedition(uint64_t expeditionID, uint64_t shipID);
    // Base duration divided by the ship's speed, rounded halves to even; the base duration for
    // ship 0; 0 when either record is missing.
    int32_t GetDurationForShip(uint64_t expeditionID, uint64_t shipID);

    // With hard currency the expedition ends at the next check; an advertisement takes
    // adSkipDuration off. Only a running expedition can be skipped.
    ActionResult Skip(uint64_t expeditionID, bool withHC);
    Price GetSkipPrice(uint64_t expeditionID);
    Price SkipPrice(const Expedition& expedition) const;

    // Grants the rewards and the dock experience, then frees the ship; the reward popup shows
    // what was granted.
    ActionResult ClaimRewards(uint64_t id);
    // Pays the reset price and makes every completed expedition startable again.
    ActionResult ResetCompletedForHC();
    Price ResetPrice() const;
    void UpgradeDocks(double exp);

    void EndExpedition(uint64_t id);
    void ResetExpedition(Expedition& e);
    void CheckIfEnded();
    void OnGlobalReset();

    bool IsCompleted(uint64_t id) const;
    bool IsInProgress(uint64_t id) const;
    bool IsReadyToClaim(uint64_t id) const;
    bool IsAnyToClaim() const;
    // NotStarted, in the player's level range and, during the initial tutorial, flagged for it.
    std::vector<Expedition*> GetAvailable();
    bool IsOffered(uint64_t id);
    // InProgress or ReadyForClaim.
    std::vector<Expedition*> GetExpeditionsInProgress();
    int32_t GetNumberOfExpeditionsThatCanBeStarted();
    bool AreAllExpeditionsComplete();

    int32_t MaxCrewCount() const;
    int32_t AvailableCrewCount() const;
    double DockThreshold() const;
    float DockProgress() const;
    int32_t ShipsOnExpedition() const;

    static std::string StateName(ExpeditionState state);

    template <class V>
    void Fields(V& v) {
        v("selectedExpeditionID", selectedExpeditionID);
        v("level", level);
        v("experience", experience);
        DataHolder::Fields(v);
    }

private:
    // Ends by itself once its manager is gone (the manager may outlive the engine, or not).
    static engine::Routine EndCheck(std::weak_ptr<ExpeditionsManager*> manager);
    static ShipManager* Ships();
    static int64_t PlayerResetTimestamp();
    static int32_t PlayerDisplayedLevel();

    const Expedition* Find(uint64_t id) const;
    std::shared_ptr<ExpeditionsManager*> endCheckOwner_;
    Subscription globalReset_;
};

}  // namespace archipel
