#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

// The monster-fight button: shown while a monster waits on the island; it counts its seconds
// down once a second and closes at 0. Its scene button opens the start popup.
class UIMonsterFightButton : public engine::ComponentOf<UIMonsterFightButton, UIWindow> {
public:
    int32_t duration = 0;
    std::string txtTimer;

    UIMonsterFightButton();

    // Sets the seconds left and refreshes at once.
    void Set(int32_t seconds);
    // A timeline entry of the monster starts: the button opens for the entry's seconds (not while
    // a fight runs). The timeline closes the button when the entry ends.
    static bool OnMonsterEntryStarted(int32_t entryDuration);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    double nextTick_ = 0.0;
};

}  // namespace archipel
