#pragma once

#include <vector>

#include "core/app/Event.h"
#include "core/ui/UITList.h"
#include "game/researches/UIResearchUpgradeSlot.h"

namespace archipel {

class Research;

// The upgrade researches of the building kinds standing on this island, one slot each. Opened, it
// puts the ones that can be bought now first, cheaper first; then it stops sorting until it is
// closed, so rebuilding it after a point was bought never moves a row under the player's pointer.
//
// Without authored parts the slots go under the child "Content", made from a bare slot template.
class UIResearchUpgradeList
    : public engine::ComponentOf<UIResearchUpgradeList, UITList<Research*, UIResearchUpgradeSlot>> {
public:
    bool useSorting = true;

    std::vector<Research*> GetItems() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace archipel
