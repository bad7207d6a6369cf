#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/items/ItemAmount.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace archipel {

class StackData;
class UIWorldSpaceIcon;

// The storage building of the island: where workers drop their goods, with the boxes that show
// how full it is and the warning that pops up while it is full. It registers itself with the
// player's generators manager while it exists.
//
// Authored (paths of scene objects, below this object first): `doors` (the drop-off point),
// `fullStackWarning` (an object with a UIWorldSpaceIcon), `boxesParent`, `boxes` (a list).
class StackComponent : public engine::ComponentOf<StackComponent, MonoBase> {
public:
    engine::Ref<engine::GameObject> doors;
    engine::Ref<UIWorldSpaceIcon> fullStackWarning;
    engine::Ref<engine::GameObject> boxesParent;
    std::vector<engine::Ref<engine::GameObject>> boxes;

    // --- run time
    // The player's storage record, taken when the storage is created.
    StackData* stackData = nullptr;
    // Full at the last refresh of the full state.
    bool wasFull = false;

    // Plays the floating gained amount at the storage (item, world position). Installed by the
    // effects layer; nothing is played while it is empty.
    static inline std::function<void(const ItemAmount&, const engine::Vec3&)> playGainedAmount;

    // A tap on the storage building opens the storage window, as its top-bar counter does.
    void OnTap();

    // Adds the units to the player's inventory; false when the storage (or the item) refuses them.
    bool PutInStack(const ItemAmount& item);
    // Where workers drop their goods: the doors' position (the storage's own without doors).
    engine::Vec3 DoorPosition() const;
    // DoorPosition plus (a, 0, a) for one whole a from -2 to 1, so that workers do not all stand
    // on one spot.
    engine::Vec3 DoorRndPosition();

    // The sound on becoming full and the warning while full.
    void RefreshFullState();
    // The boxes that show the fill level, with a little punch of their parent.
    void RefreshBoxes();
    // Boxes shown for a fill level: round(progress x count), and box i shows when that is above i,
    // so an empty storage shows none and a full one shows all.
    static int BoxesToShow(float progress, int count);

    template <class V>
    void Fields(V& v) {
        v("doors", doorsPath_);
        v("fullStackWarning", warningPath_);
        v("boxesParent", boxesParentPath_);
        v("boxes", boxPaths_);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    StackData* Data();

    std::string doorsPath_;
    std::string warningPath_;
    std::string boxesParentPath_;
    std::vector<std::string> boxPaths_;
    Subscriptions subscriptions_;
    engine::Tween punch_;
};

}  // namespace archipel
