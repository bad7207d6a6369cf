#pragma once

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

// The research tree: the unlock researches as nodes, one section per tier, each with its progress
// and what it needs first. A node whose prerequisites are complete opens the research popup; a
// locked one says what it waits for.
class UIResearchTreePanel : public engine::ComponentOf<UIResearchTreePanel, UIWindow> {
public:
    UIResearchTreePanel();

    // Opens the research popup on the node named by `research`; refused while the node is locked.
    void OpenNode(const std::string& research);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;
};

}  // namespace archipel
