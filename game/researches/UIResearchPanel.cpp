/*
 * Lists the available upgrade researches as rows and sells one point at a time through the Buy
 * button. Items supplies the researches to both Display and DescribeContent, so what is shown and
 * what is described share one order. While the window is open that order comes from order_, filled
 * in OnEnable; while it is closed, useSorting stays true and the list is sorted afresh on each
 * call. Buying goes to the player's ResearchManager, and a refusal comes back as an exception
 * carrying its reason.
 */
#include "game/researches/UIResearchPanel.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/configs/MasterConfig.h"
#include "core/items/ItemIconsConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "game/researches/ResearchManager.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"

namespace archipel {

namespace {

ResearchManager* PanelResearches() {
    return App::Player ? &App::Player->researches : nullptr;
}

// Gives an empty string when no configuration registry or icon configuration is loaded, so price
// and material texts then show the bare amount.
std::string IconTextOf(uint64_t item) {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    return icons ? icons->GetIconText(item) : std::string();
}

}  // namespace

UIResearchPanel::UIResearchPanel() {
    AddButton(
        "Buy",
        [this](const std::vector<std::string>& args) {
            if (args.empty()) throw std::runtime_error("name the research to buy a point of");
            Buy(args[0]);
        },
        "Buy");
}

// The flag has to be true while Items runs here: with order_ just cleared, the fixed-order branch
// would rank every research equally and record plain record order. Turning it off afterwards makes
// later calls follow the stored ids.
void UIResearchPanel::OnEnable() {
    UIWindow::OnEnable();
    order_.clear();
    useSorting = true;
    for (auto* data : Items()) order_.push_back(data->ID());
    useSorting = false;
}

void UIResearchPanel::OnDisable() {
    useSorting = true;
    UIWindow::OnDisable();
}

std::vector<Research*> UIResearchPanel::Items() const {
    ResearchManager* manager = PanelResearches();
    if (!manager) return {};
    std::vector<Research*> items = manager->GetAvailableUpgrades();
    if (useSorting) {
        // Stable, so researches with equal affordability and equal price keep their record order.
        // For example, an affordable one at 50 comes before an unaffordable one at 5, and among
        // affordable ones 5 comes before 50.
        std::stable_sort(items.begin(), items.end(), [](const Research* a, const Research* b) {
            const bool buyA = a->CanBeBought();
            const bool buyB = b->CanBeBought();
            if (buyA != buyB) return buyA;
            return a->BuyPrice().amount < b->BuyPrice().amount;
        });
        return items;
    }
    // The order fixed at opening; a research that appeared since goes last.
    auto rank = [this](const Research* r) {
        auto it = std::find(order_.begin(), order_.end(), r->ID());
        // With order_ holding 7 and 3, record 7 ranks 0, record 3 ranks 1 and an unlisted record 9
        // ranks 2, which puts it at the end. Several unlisted records share that rank and stay in
        // record order.
        return it == order_.end() ? order_.size() : static_cast<size_t>(it - order_.begin());
    };
    std::stable_sort(items.begin(), items.end(),
                     [&rank](const Research* a, const Research* b) { return rank(a) < rank(b); });
    return items;
}

void UIResearchPanel::Buy(const std::string& research) {
    ResearchManager* manager = PanelResearches();
    if (!manager) throw std::runtime_error("there is no player");
    // The name is resolved as an upgrade research, then the point is bought by id. Affordability
    // is left to TryAddExp, whose refusal reason becomes the error text.
    const auto& config =
        ConfigResolver().Resolve<UpgradeBuildingResearchConfig>(research, "upgrade research");
    const auto bought = manager->TryAddExp(config.id, 1, true);
    if (!bought) throw std::runtime_error(bought.Reason());
}

WindowDisplay UIResearchPanel::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Upgrades");
    display.closable = FindButton("Close") != nullptr;
    auto& section = display.Section();
    for (Research* data : Items()) {
        const auto* config = dynamic_cast<const UpgradeBuildingResearchConfig*>(data->Config());
        // Records whose configuration is not an upgrade research, or is absent, get no row; the
        // fields below need the derived type.
        if (!config) continue;
        const GeneratorConfig* building = config->Building();
        DisplayRow row;
        row.key = config->name;
        row.label = config->GetTitle();
        row.itemID = building ? building->producedItem.id : 0;
        row.progress = data->Progress();
        row.progressText = fmt::format("Exp {0}/{1}", data->expPoints, data->CurrentExpThreshold());
        // The modifier is stored as a fraction: 0.05 is shown as +5%.
        row.value = fmt::format("Base Income <color=#B7F52F>+{0}%</color>",
                                NumberUtils::ToPrice(config->mod.value * 100.0));
        // The detail line needs the target stat and is left out without one. Level is shown one
        // above the completed count, so a record at level 0 reads as level 1, and a stat of 4 is
        // previewed as 4 → 5.
        if (const UpgradableStat* stat = config->TargetStat()) {
            const double current = stat->Value();
            row.detail = fmt::format(
                "{} {} {} \u2192 {}  \u00b7  {} {}", Lang::GetText("Level"), data->level + 1,
                NumberUtils::ToPrice(current), NumberUtils::ToPrice(current + 1), Lang::GetText("Materials"),
                [&] {
                    std::string out;
                    // Materials are looked up with the record's own level, not the increased
                    // number shown to the player. Entries with a zero amount are skipped.
                    for (const auto& item : config->GetRequiredMaterials(data->level).requiredItems)
                        if (item.Amount() > 0)
                            out += fmt::format("{}{} ", IconTextOf(item.item.id),
                                               NumberUtils::ToPrice(item.Amount()));
                    return out;
                }());
        }
        DisplayButton buy = DisplayButtonOf("Buy");
        buy.args = {config->name};
        const Price price = data->BuyPrice();
        buy.label = Lang::GetText("Buy");
        buy.price = IconTextOf(price.currency.id) + " " + NumberUtils::Format(price.amount);
        // Evaluated each time the window is displayed, so the button follows current holdings even
        // though the row order stays fixed.
        if (!data->CanBeBought())
            buy.DisabledBecause(Lang::GetText("Not enough research points or materials"));
        row.buttons.push_back(std::move(buy));
        section.rows.push_back(std::move(row));
    }
    if (section.rows.empty()) display.text = Lang::GetText("Build a building to research its upgrades.");
    return display;
}

void UIResearchPanel::DescribeContent(nlohmann::ordered_json& out) const {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (Research* data : Items())
        items.push_back({{"research", data->Config() ? data->Config()->name : ""},
                         {"level", data->level},
                         {"expPoints", data->expPoints},
                         {"canBeBought", data->CanBeBought()}});
    out["useSorting"] = useSorting;
    out["items"] = items;
}

}  // namespace archipel
