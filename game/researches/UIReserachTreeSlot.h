#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/ActionResult.h"
#include "core/common/Fields.h"
#include "core/configs/ConfigRef.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"
#include "engine/Object.h"
#include "game/researches/ResearchConfig.h"

namespace archipel {

class Research;

// One node of the research tree, placed in the tree panel's layout. The layout alone says which
// node waits for which: a node is locked until every node it requires is completed. While locked
// its pictures are drawn grey and a tap does nothing; open, a tap opens the research popup on it.
//
// Authored: "researchTpl" (the research's id), "requiredReseraches" (names of the other nodes,
// siblings first, else scene paths), "grayscaleMaterial".
class UIReserachTreeSlot : public engine::ComponentOf<UIReserachTreeSlot, MonoBase> {
public:
    ConfigRef<ResearchConfig> researchTpl;
    std::vector<engine::Ref<UIReserachTreeSlot>> requiredReseraches;

    UIImage icon;
    // The completed and the lock marks.
    bool objCompleted = false;
    bool objLocked = false;
    // "{0}/{1}": points toward the current threshold.
    UIText txtProgress;
    UIImage imgBiome;
    UIImage iconProducedItem;
    // The material the pictures are drawn with while the node is locked.
    std::string grayscaleMaterial = "Grayscale";
    // The node's pictures, and the material they are drawn with now (empty: their own).
    std::vector<UIImage*> images;
    std::string imagesMaterial;

    // --- run time
    Research* data = nullptr;
    bool isLocked = false;

    UIReserachTreeSlot();

    uint64_t ResearchID() const { return researchTpl.id; }
    // Not every required node is completed (asked now, so it holds while the panel is closed).
    bool IsLocked() const;
    bool IsCompleted() const;
    // The required nodes, resolved from their authored names on first use.
    const std::vector<engine::Ref<UIReserachTreeSlot>>& RequiredNodes() const;
    // The titles of the required nodes still incomplete ("Fishing Hut, Sawmill"), empty when none.
    std::string MissingTitles() const;

    // Shows the record: marks, pictures, progress.
    void Refresh();
    // A tap: refused while locked (with what it waits for), else opens the research popup.
    ActionResult OnClick();

    template <class V>
    void Fields(V& v) {
        v("researchTpl", researchTpl);
        v("requiredReseraches", requiredNames_);
        v("grayscaleMaterial", grayscaleMaterial);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
    std::vector<std::string> requiredNames_;
    mutable bool resolved_ = false;
};

}  // namespace archipel
