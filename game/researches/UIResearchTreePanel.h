#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class UIReserachTreeSlot;

// The research tree: the unlock researches as nodes (UIReserachTreeSlot) laid out under the
// panel, shown tier by tier. A node whose required nodes are complete opens the research popup; a
// locked one says what it waits for.
class UIResearchTreePanel : public engine::ComponentOf<UIResearchTreePanel, UIWindow> {
public:
    // Every node found under the panel, in layout order.
    std::vector<UIReserachTreeSlot*> slots;

    UIResearchTreePanel();

    const std::vector<UIReserachTreeSlot*>& Slots() const;
    // The node of a research, or null when the tree has none.
    UIReserachTreeSlot* SlotOf(uint64_t researchID) const;
    // 1 for a node that requires none, else one more than its deepest required node (a circle in
    // the layout stops counting instead of recursing forever).
    static int32_t Tier(const UIReserachTreeSlot& slot);

    // Taps the node of the research named by `research`; refused while the node is locked.
    void OpenNode(const std::string& research);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void Awake() override;

private:
    mutable bool found_ = false;
};

}  // namespace archipel
