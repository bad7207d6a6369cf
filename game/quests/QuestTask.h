#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/app/Event.h"
#include "core/common/Fields.h"
#include "core/common/Poly.h"
#include "core/items/Reward.h"

namespace archipel {

class QuestData;
class QuestsManager;
enum class WindowID : int32_t;

// One task of a quest line, authored inside its line. A kind watches one hub event while it runs
// for a quest, turns matching events into progress on that quest and completes the goal.
//
// A task object is shared configuration: it runs for at most one quest at a time. It keeps the id
// of that quest, not a pointer, because the manager's list of quests moves when it grows.
class QuestTask {
public:
    // Granted on claim; may be empty.
    std::vector<Poly<Reward>> rewards;
    // Localisation keys shown in the quest window.
    std::string title;
    std::string description;
    // Progress that reaches the goal.
    double target = 1.0;
    std::string icon;
    // How many of the following tasks of the line are activated when this one is claimed.
    int32_t questToActivateOnComplete = 1;
    // Stable unique id of the task; saves refer to it.
    uint64_t id = 0;
    // Lines the quest-giver says after the claim.
    std::vector<std::string> npcDialogs;

    QuestTask() = default;
    QuestTask(const QuestTask&) = delete;
    QuestTask& operator=(const QuestTask&) = delete;
    virtual ~QuestTask();

    // Binds the task to the quest and starts watching; logs "Quest is already running" and
    // ignores a second start.
    void Run(QuestData& data, QuestsManager& manager);
    // The goal is reached: stops watching, makes the quest claimable, frees the task.
    void Complete();
    // Stops watching and frees the task without touching its quest (a forced claim, a manager
    // that goes away).
    void Stop();

    bool IsRunning() const { return isRunning_; }
    // The quest the task runs for; none while it is not running.
    QuestData* Data() const;
    // The manager the task runs for; none once that manager is gone.
    const QuestsManager* RunningFor() const;

    virtual std::string GetIcon() const { return icon; }
    // Where the quest window's go button takes the player; none for kinds without one.
    virtual std::optional<WindowID> GoWindow() const { return std::nullopt; }
    // Whether the start check needs the island's buildings in place.
    virtual bool NeedsIsland() const { return false; }
    // Counts what already exists once the island is loaded (kinds that check at start).
    virtual void OnIslandLoaded() {}

    virtual std::string Kind() const = 0;
    virtual void ReadFields(FieldReader& reader, const nlohmann::json& doc) = 0;
    virtual OrderedJson WriteFields() const = 0;

    template <class V>
    void BaseFields(V& v) {
        v("rewards", rewards);
        v("title", title);
        v("description", description);
        v("target", target);
        v("icon", icon);
        v("questToActivateOnComplete", questToActivateOnComplete);
        v("id", id);
        v("npcDialogs", npcDialogs);
        if constexpr (std::is_same_v<V, FieldReader>) CheckBase(v);
    }

protected:
    // Subscribe to the watched event (and check at once for the kinds that do).
    virtual void OnStart() = 0;
    // Unsubscribe.
    virtual void OnEnd() { watch_.Reset(); }

    // Writes the bound quest's progress (which raises OnQuestsUpdated).
    void SetProgress(double value);
    void AddProgress(double amount);
    // Raises the bound quest's progress to `value` and never lowers it (start checks).
    void RaiseProgressTo(double value);
    // Completes when the bound quest's progress reached the target.
    void CompleteIfReached();
    double Target() const { return target; }

    // The kind's subscription while it runs.
    Subscription watch_;

private:
    void CheckBase(FieldReader& reader) const;

    // The manager may go before the configuration (a new player) or after it: the task only
    // reaches it while it lives.
    std::weak_ptr<QuestsManager*> manager_;
    uint64_t questID_ = 0;
    bool isRunning_ = false;
};

}  // namespace archipel
