/*
 * Supplies the slot list with the upgrade researches that are available and decides their order.
 * GetItems has two modes, switched by useSorting: a fresh sort by what can be bought, or the order
 * read back from the slots already shown.
 */
#include "game/researches/UIResearchUpgradeList.h"

#include <algorithm>

#include "core/app/Events.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/ResearchWindowTexts.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"

namespace archipel {

void UIResearchUpgradeList::Awake() {
    // Parts that were authored are kept; only the missing ones are made.
    if (!content) {
        engine::GameObject* parent = gameObject().Find("Content");
        content = parent ? parent : &engine().CreateObject("Content", &gameObject());
    }
    if (!slot) slot = engine::Template{"UpgradeSlot", {{"name", "UpgradeSlot"}}};
}

void UIResearchUpgradeList::OnEnable() {
    subscriptions_.Add(Events::OnResearchExpAdded, [this](uint64_t) { SetupList(true); });
    subscriptions_.Add(Events::OnResearchComplete, [this](uint64_t) { SetupList(true); });
    // GetItems reads this flag, so it is raised just around the base call. Lowering it afterwards
    // makes the event rebuilds above keep their rows in place.
    useSorting = true;
    UITList::OnEnable();
    useSorting = false;
}

void UIResearchUpgradeList::OnDisable() {
    subscriptions_.Clear();
    useSorting = true;
}

std::vector<Research*> UIResearchUpgradeList::GetItems() {
    ResearchManager* manager = ResearchWindowTexts::Manager();
    if (!manager) return {};
    std::vector<Research*> found = manager->GetAvailable<UpgradeBuildingResearchConfig>();
    // Upgrade researches only, whatever the query lets through.
    std::erase_if(found, [](const Research* r) {
        return !r || !dynamic_cast<const UpgradeBuildingResearchConfig*>(r->Config());
    });
    if (useSorting) {
        // Buyable first, then by price: a buyable one at 8, one out of reach at 2 and a buyable
        // one at 5 come out as 5, 8, 2.
        std::stable_sort(found.begin(), found.end(), [](const Research* a, const Research* b) {
            const bool buyA = a->CanBeBought();
            const bool buyB = b->CanBeBought();
            if (buyA != buyB) return buyA;
            return a->BuyPrice().amount < b->BuyPrice().amount;
        });
        return found;
    }
    // The order of the last fill holds; a research that appeared since goes last.
    // (Read from the slots, which keep the ids of what they show.)
    std::vector<uint64_t> previous;
    for (const auto* shown : slots)
        if (shown) previous.push_back(shown->ID);
    // An id that was not shown gets the rank previous.size(), after all the others: with 7 and 3
    // shown, 3 ranks 1 and a new 9 ranks 2. The stable sort then keeps several newcomers in the
    // manager's order.
    auto rank = [&previous](const Research* r) {
        auto it = std::find(previous.begin(), previous.end(), r->ID());
        return static_cast<size_t>(it - previous.begin());
    };
    std::stable_sort(found.begin(), found.end(),
                     [&rank](const Research* a, const Research* b) { return rank(a) < rank(b); });
    return found;
}

}  // namespace archipel
