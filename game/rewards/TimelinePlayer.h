#pragma once

#include <cstdint>
#include <functional>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/configs/Timeline.h"

namespace archipel {

// Plays the balance's looping schedule of small world events, one second per game second, and
// starts each entry at its second: mini rewards and the seagull. It waits while an island
// animation runs, while a panel is open, until the initial tutorial is completed, and while the
// monster fight runs.
class TimelinePlayer : public engine::ComponentOf<TimelinePlayer, MonoBase> {
public:
    // Installed by the monster fight: whether it runs now. Without one it never does.
    static inline std::function<bool()> monsterFightRunning;
    // Offers the monster fight for an entry's seconds (installed with the fight, which sits above
    // this folder).
    static inline std::function<void(int32_t seconds)> monsterEntryStarted;

    Timeline timeline;
    // Loop length: the largest entry end (1 until started).
    int32_t duration = 1;
    int32_t timestamp = 0;
    bool isPaused = true;
    bool isPanelOpened = false;

    static TimelinePlayer* Current();

    // The largest end of the entries; 0 for none.
    static int32_t Duration(const Timeline& timeline);
    // Entries by their start second.
    static void Order(Timeline& timeline);
    // The share of the loop played, 0 ... 1 (0 for an empty loop).
    float Progress() const;
    // One second of the loop, unless something holds it.
    void Tick();
    // Whether the loop is held now, and why ("" when it runs).
    std::string HeldBecause() const;
    // Seconds until the next entry starts (none for an empty timeline).
    int32_t SecondsToNextStart() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void StartEntry(const Timeline::Entry& entry);
    static void EndEntry(const Timeline::Entry& entry);
    Subscriptions subscriptions_;
};

}  // namespace archipel
