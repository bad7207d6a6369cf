#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "apps/archipel/simulate/Policy.h"

namespace archipel::sim {

// An attentive player: follows the tutorial with the actions it points at (never a skip), then
// grows the island: claims what is claimable, pays lands, sells when the storage fills, sends
// ships, researches, builds, buys slots, upgrades the figure with the best return, trains units
// and fights the arena when its army has a chance.
class SensiblePolicy : public Policy {
public:
    std::string Name() const override { return "sensible"; }
    void Begin(SimGame& game) override;
    double Act(SimGame& game) override;

protected:
    // One look at the game and what it asks for; the seconds until the next look.
    double Play(SimGame& game);

private:
    struct Kind {
        std::string name;
        uint64_t id = 0;
        int biome = 0;
        bool barrack = false;
        uint64_t produced = 0;
        std::vector<uint64_t> inputs;
        double firstPrice = 0.0;
        Json figures;
    };

    void LearnContent(SimGame& game);
    // The tutorial's current step, done with real actions; true while a tutorial runs.
    bool FollowTutorial(SimGame& game, Json& tutorial);
    void AnswerPopups(SimGame& game);
    // The seagull, the passing ship and the small rewards of the timeline, tapped while they show.
    void TapExtras(SimGame& game);
    void Claim(SimGame& game);
    void PayLands(SimGame& game);
    void SendShips(SimGame& game);
    void Research(SimGame& game);
    // Sells the storage's goods; with `all` every unit, else what is not kept for a land or a
    // converter. Returns the coins the sale brought.
    double Sell(SimGame& game, bool all);
    void SellWhenFull(SimGame& game);
    void UpgradeStorage(SimGame& game);
    // Builds, buys a slot or upgrades a figure: the best affordable investment, if any.
    // With `quickOnly`, only an upgrade that pays for itself within two minutes.
    // With `buildToo`, a building on an empty plot of ours as well.
    void Invest(SimGame& game, bool quickOnly = false, bool buildToo = false);
    void Army(SimGame& game);
    // Demolishes a building on a plot of `biome` (not of kind `keep`) to make room: the plot
    // freed, or -1 when there is none to spare.
    int MakeRoom(SimGame& game, int biome, const std::string& keep);
    void Fight(SimGame& game);
    double Coins(SimGame& game);
    double Held(SimGame& game, uint64_t item);
    double ItemValue(SimGame& game, uint64_t item);
    std::string ChestOfType(SimGame& game, int type);
    void ReadDialog(SimGame& game);

    bool learned_ = false;
    std::map<std::string, Kind> kinds_;
    std::map<uint64_t, double> values_;
    bool SlotAvailable(SimGame& game, int slot);
    // Every land the player's level allows is unlocked.
    bool LandsPaid(SimGame& game);
    double nextPopupLook_ = 0.0;
    double nextClaimLook_ = 0.0;
    double nextLandLook_ = 0.0;
    double nextArmyLook_ = 0.0;

protected:
    // When the player last came back (popups are looked at first then).
    double lastLeft_ = -10.0;

private:
    // Goods a land still asks for (kept when selling).
    std::map<uint64_t, double> keep_;
    int fullLooks_ = 0;
    int tutorialStep_ = -1;
    bool tutorialWantsCoins_ = false;
    double tutorialStepSince_ = 0.0;
    double nextArenaTry_ = 0.0;
    double nextResearchLook_ = 0.0;
    double nextShipLook_ = 0.0;
    // The army strength at the last lost battle of the scenario it lost.
    double lostWithStrength_ = -1.0;
    int lostScenario_ = -1;
    int fights_ = 0;
    double voyageQuestSince_ = -1.0;
    double researchQuestSince_ = -1.0;
    double chestQuestSince_ = -1.0;
};

}  // namespace archipel::sim
