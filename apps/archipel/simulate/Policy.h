#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/archipel/simulate/SimGame.h"

namespace archipel::sim {

// A scripted player. It sees the game only through console commands and their JSON answers, as
// a tester at the console would, and it acts only through them. The simulator calls Act again
// after the game seconds Act asks for have been played.
class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string Name() const = 0;

    // The first start: the consent and language questions of a new device, answered as a player
    // would (accept, English).
    virtual void Begin(SimGame& game);
    // Looks at the game and acts; returns the game seconds to play before the next look.
    virtual double Act(SimGame& game) = 0;

    // When the bot last spent something (a building, slot, upgrade, research, land payment,
    // unit), in wall-clock seconds of the run, and what it was: the stall report reads them.
    double LastInvestmentAt() const { return lastInvestmentAt_; }
    const std::string& LastInvestment() const { return lastInvestment_; }
    // What the bot is waiting for now, for the stall report.
    const std::string& Waiting() const { return waiting_; }

protected:
    void Invested(SimGame& game, std::string what);
    void Wait(std::string what) { waiting_ = std::move(what); }

private:
    double lastInvestmentAt_ = 0.0;
    std::string lastInvestment_ = "nothing yet";
    std::string waiting_;
};

struct PolicyInfo {
    std::string name;
    std::string description;
    std::function<std::unique_ptr<Policy>()> make;
};

// Every policy there is; add a new one here.
const std::vector<PolicyInfo>& Policies();
// The policy of that name; nothing for an unknown name.
std::unique_ptr<Policy> MakePolicy(const std::string& name);

}  // namespace archipel::sim
