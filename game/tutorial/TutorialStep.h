#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/common/Fields.h"
#include "core/common/Poly.h"
#include "core/items/Reward.h"
#include "core/ui/WindowID.h"

namespace archipel {

class TutorialData;
class TutorialConfig;

// One authored step of a tutorial. A step kind watches the game through the hub, points at the
// control the player has to use through the tutorial widget, and completes itself.
class TutorialStep {
public:
    virtual ~TutorialStep() = default;

    // --- authored
    // Granted when the step completes.
    Poly<Reward> complitionReward;
    // While the step runs, no window may be opened.
    bool blockWindowOpening = false;
    // Windows that stay closed until this step has been completed.
    std::vector<WindowID> windowsToUnlock;

    // --- run time
    TutorialData* data = nullptr;
    std::function<void()> onCompleted;

    // Grants a step's reward; the game installs the reward grant service here (the default runs
    // the reward as it is, with nothing shown).
    static inline std::function<void(Reward&)> grantReward;

    void Activate(TutorialData& running, std::function<void()> completed);
    // Ends the step: tidies up, grants the reward, unblocks the windows, clears the pointer, and
    // with `sendEvents` moves the tutorial on. A second completion of one activation does nothing.
    void Complete(bool sendEvents);
    bool IsRunning() const { return data != nullptr; }

    // What the step waits for, as a tester reads it.
    virtual std::string WaitsFor() const = 0;
    // The step's own settings for the console.
    virtual nlohmann::ordered_json DescribeSettings() const { return WriteFields(); }

    virtual std::string Kind() const = 0;
    virtual void ReadFields(FieldReader& reader, const nlohmann::json& doc) = 0;
    virtual OrderedJson WriteFields() const = 0;

    template <class V>
    void BaseFields(V& v) {
        v("complitionReward", complitionReward);
        v("blockWindowOpening", blockWindowOpening);
        v("windowsToUnlock", windowsToUnlock);
    }

protected:
    virtual void OnStart() {}
    virtual void OnEnd() {}
    // Called by the kind when its goal is reached.
    void Finish() { Complete(true); }
};

}  // namespace archipel
