/*
 * Holds what the scripted players share: the first-start answers, the record of the last
 * investment, and the table from which MakePolicy builds a fresh policy by name.
 */
#include "apps/archipel/simulate/Policy.h"

#include "apps/archipel/simulate/IdlePolicy.h"
#include "apps/archipel/simulate/SensiblePolicy.h"

namespace archipel::sim {

void Policy::Begin(SimGame& game) {
    game.AnswerFirstStart();
}

void Policy::Invested(SimGame& game, std::string what) {
    // Away time is taken off, the same clock SensiblePolicy schedules by, so the two can be
    // compared.
    lastInvestmentAt_ = game.Now() - game.AwaySeconds();
    lastInvestment_ = std::move(what);
}

const std::vector<PolicyInfo>& Policies() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<PolicyInfo> list = {
        {"sensible",
         "plays attentively: follows the tutorial, builds, upgrades the best figure, sells when the storage "
         "fills, sends ships, researches, claims, fights the arena when it can win",
         [] { return std::make_unique<SensiblePolicy>(); }},
        {"idle", "builds, then leaves the game for hours and comes back for a short session (offline income)",
         [] { return std::make_unique<IdlePolicy>(); }},
    };
    return list;
}

std::unique_ptr<Policy> MakePolicy(const std::string& name) {
    for (const auto& info : Policies())
        if (info.name == name) return info.make();
    return nullptr;
}

}  // namespace archipel::sim
