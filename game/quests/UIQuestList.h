#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class QuestData;
class QuestsManager;
class QuestTask;

// The quest window: the active quests in creation order, each with its texts, progress and
// rewards, a claim button once claimable and a go button for the kinds that have a place to go.
//
// Buttons: "Claim" (QUEST), "Go" (QUEST). QUEST is a task id or its short name
// ("build_lumberyard" for the title key "quest_build_lumberyard_title").
class UIQuestList : public engine::ComponentOf<UIQuestList, UIWindow> {
public:
    // The camera's way to the storage before its window opens.
    static constexpr double kCameraSeconds = 0.5;

    UIQuestList();

    // The active quest of a task named by id or short name; throws with the reason.
    static QuestData& Resolve(const std::string& text);
    // The go action: raises OnQuestGoClicked, closes the quest window and opens the kind's place
    // (the storage after the camera has moved to it).
    static void Go(const QuestTask& task);
    // The menu button's badge: a check mark when something can be claimed, otherwise the number
    // of active quests.
    struct Indicator {
        bool checkmark = false;
        int32_t count = 0;
    };
    static Indicator MenuIndicator();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;
};

}  // namespace archipel
