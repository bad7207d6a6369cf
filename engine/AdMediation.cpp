/*
 * Simulates rewarded advertisements in memory, with callbacks run inside the call that causes
 * them. A load is answered from the scripted results, else by the policy, and success puts the
 * unit on the ready list. Showing takes it off again, and the show lasts until enough time has
 * been advanced or it is finished or closed.
 */
#include "engine/AdMediation.h"

#include <algorithm>

namespace archipel::engine {

void LocalAdMediation::Start(std::function<void()> onStarted) {
    started_ = true;
    if (onStarted) onStarted();
}

void LocalAdMediation::LoadRewarded(const std::string& unitId) {
    ++loadRequests_;
    // One load at a time: a second request while one waits changes nothing.
    if (pendingLoad_) return;
    // Scripted results come before the policy, oldest first: after false and then true are
    // scripted, the first load fails and the second succeeds.
    if (!scripted_.empty()) {
        const bool succeeds = scripted_.front();
        scripted_.pop_front();
        Answer(unitId, succeeds);
        return;
    }
    switch (policy_) {
        case LoadPolicy::Succeed:
            Answer(unitId, true);
            return;
        case LoadPolicy::Fail:
            Answer(unitId, false);
            return;
        case LoadPolicy::Hold:
            pendingLoad_ = unitId;
            return;
    }
}

void LocalAdMediation::ScriptNextLoad(bool succeeds) {
    if (pendingLoad_) {
        // The request is copied and cleared before the answer, because a callback that loads again
        // at once would be ignored while one is pending.
        const std::string unitId = *pendingLoad_;
        pendingLoad_.reset();
        Answer(unitId, succeeds);
        return;
    }
    scripted_.push_back(succeeds);
}

void LocalAdMediation::Answer(const std::string& unitId, bool succeeds) {
    if (succeeds) {
        // A unit that is already ready is reported again but stored once, so one show uses it up.
        if (std::find(readyUnits_.begin(), readyUnits_.end(), unitId) == readyUnits_.end())
            readyUnits_.push_back(unitId);
        if (callbacks_.loaded) callbacks_.loaded(unitId, info_);
    } else if (callbacks_.loadFailed) {
        callbacks_.loadFailed(unitId, "No fill");
    }
}

bool LocalAdMediation::IsRewardedReady(const std::string& unitId) const {
    return std::find(readyUnits_.begin(), readyUnits_.end(), unitId) != readyUnits_.end();
}

void LocalAdMediation::ShowRewarded(const std::string& unitId, const std::string& placement) {
    auto ready = std::find(readyUnits_.begin(), readyUnits_.end(), unitId);
    if (showing_ || ready == readyUnits_.end() || failNextDisplay_) {
        // Cleared by any refused show, so a forced failure covers one attempt at most.
        failNextDisplay_ = false;
        if (callbacks_.displayFailed)
            callbacks_.displayFailed(
                unitId, showing_ ? "Another advertisement is showing" : "No advertisement is loaded");
        return;
    }
    // A shown advertisement is used up.
    readyUnits_.erase(ready);
    showing_ = true;
    showingUnit_ = unitId;
    showingPlacement_ = placement;
    elapsed_ = 0.0;
    ++shows_;
    if (callbacks_.displayed) callbacks_.displayed(unitId);
}

void LocalAdMediation::Advance(double realSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!showing_ || !(realSeconds > 0.0)) return;
    elapsed_ += realSeconds;
    if (elapsed_ >= showSeconds_) FinishShowing();
}

bool LocalAdMediation::FinishShowing() {
    if (!showing_) return false;
    // The show's state is cleared before the callbacks run, so one of them can start the next
    // show.
    const std::string unitId = showingUnit_;
    showing_ = false;
    showingUnit_.clear();
    showingPlacement_.clear();
    if (callbacks_.rewardReceived) callbacks_.rewardReceived(unitId, info_);
    if (callbacks_.hidden) callbacks_.hidden(unitId);
    return true;
}

// Ends the show early: hidden is reported, but no reward.
bool LocalAdMediation::CloseShowing() {
    if (!showing_) return false;
    const std::string unitId = showingUnit_;
    showing_ = false;
    showingUnit_.clear();
    showingPlacement_.clear();
    if (callbacks_.hidden) callbacks_.hidden(unitId);
    return true;
}

}  // namespace archipel::engine
