/*
 * Shows how the battle ended and takes the player home. Display reads the outcome, the matching
 * rewards and the losses from the arena, so the arena must still exist while the popup is open.
 * Either button runs OnClickExit, which claims the rewards, closes the popup and then opens the
 * main scene.
 */
#include "game/arena/UIResultPopup.h"

#include <stdexcept>

#include "core/app/GM.h"
#include "core/common/NumberUtils.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemReward.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/ui/WindowManager.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/BattleScenariosConfig.h"
#include "game/arena/UnitConfig.h"

namespace archipel {

namespace {
// The reward list for the current scenario and outcome, or null when the arena, the scenario
// configuration or the chosen scenario is missing; Display then leaves the section out. The
// pointer refers into the configuration and is not owned by the caller.
const RewardList* OutcomeRewards() {
    const auto* arena = ArenaComponent::Instance;
    const auto* config = ArenaComponent::Scenarios();
    if (!arena || !config || !ArenaComponent::BattleScenario) return nullptr;
    return &config->RewardsFor(*ArenaComponent::BattleScenario, arena->isWin);
}
}  // namespace

UIResultPopup::UIResultPopup() {
    auto exit = [this](const std::vector<std::string>&) { OnClickExit(); };
    // Both leave the same way; the popup shows the one of its outcome.
    AddButton("Claim", exit, "Claim");
    AddButton("Exit", exit, "Exit");
}

void UIResultPopup::OnClickExit() {
    auto* arena = ArenaComponent::Instance;
    // Without this check a press during the battle would claim rewards for an outcome that is not
    // settled.
    if (!arena || !arena->roundEnded) throw std::runtime_error("the battle has not ended");
    // Paid once, however often the button is pressed before the island switches.
    arena->ClaimRewards();
    if (auto* windows = Manager()) windows->Close(*this);
    GM::OpenMain();
}

void UIResultPopup::DescribeContent(nlohmann::ordered_json& out) const {
    const auto* arena = ArenaComponent::Instance;
    out["win"] = arena && arena->isWin;
    out["lost"] = nlohmann::ordered_json::array();
    if (arena)
        for (const auto& [kind, count] : arena->LostByKind()) out["lost"].push_back({{"kind", kind}, {"count", count}});
}

WindowDisplay UIResultPopup::Display() const {
    WindowDisplay display;
    const auto* arena = ArenaComponent::Instance;
    // No arena counts as a loss, so the title and the button still agree.
    const bool win = arena && arena->isWin;
    display.layout = WindowLayout::Reward;
    display.title = Lang::GetText(win ? "Win" : "Battle Lost");
    if (const RewardList* rewards = OutcomeRewards()) {
        auto& section = display.Section(Lang::GetText("Rewards"));
        for (const auto& reward : rewards->rewards) {
            auto* item = dynamic_cast<const ItemReward*>(reward.get());
            // Only item rewards can be drawn as a row with an item and an amount; other kinds in
            // the list are passed over here.
            if (!item) continue;
            const ItemConfig* kind = ItemDatabase::FindAnywhere(item->item.id);
            DisplayRow row;
            // An item that is not found keeps its row, with the id as key and an empty label.
            row.key = kind ? kind->name : std::to_string(item->item.id);
            row.itemID = item->item.id;
            row.label = kind ? Lang::GetText(kind->title) : std::string();
            row.value = NumberUtils::ToPrice(item->amount);
            section.rows.push_back(std::move(row));
        }
    }
    if (arena && !arena->lostUnitsTplIds.empty()) {
        const auto* registry = MasterConfig::Current();
        auto& lost = display.Section(Lang::GetText("Units lost"));
        for (const auto& [kind, count] : arena->LostByKind()) {
            const UnitConfig* config = registry ? registry->Get<UnitConfig>(kind) : nullptr;
            DisplayRow row;
            row.key = config ? config->name : std::to_string(kind);
            row.picture = config ? config->avatar : std::string();
            row.label = config ? Lang::GetText(config->title) : std::string();
            // Losses carry a minus sign: two lost units of a kind read "-2".
            row.value = LanguageExtensions::Format("-{0}", count);
            lost.rows.push_back(std::move(row));
        }
    }
    display.buttons.push_back(DisplayButtonOf(win ? "Claim" : "Exit"));
    return display;
}

}  // namespace archipel
