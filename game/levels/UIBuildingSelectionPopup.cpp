/*
 * Offers the building kinds for a plot and carries out the purchase. Refresh has
 * UIBuildingList::Fill take a snapshot of kinds, prices and affordability, then registers one
 * button per entry; Display and DescribeContent only read that snapshot. A press, whether on a
 * kind's own button or on the general "buy" action, is resolved by FindEntry and ends in Buy,
 * which checks the inventory again. LevelSlotComponent::Current() decides the biome, while
 * selectedSlotIndex says where to build, so both must refer to the same plot.
 */
#include "game/levels/UIBuildingSelectionPopup.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/common/CommandArgs.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemDatabase.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/UISpriteText.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/generators/GeneratorConfig.h"
#include "game/levels/LevelSlotComponent.h"
#include "game/tutorial/BuyBuildingStep.h"
#include "game/tutorial/TutorialManager.h"

namespace archipel {

namespace {
// Runs once during static initialisation, so that an engine static reset also puts the selected
// index back to -1, meaning no plot.
const bool uIBuildingSelectionPopupRegistered = [] {
    engine::Engine::AddStaticReset([] { UIBuildingSelectionPopup::selectedSlotIndex = -1; });
    return true;
}();
}  // namespace

void UIBuildingList::Fill() {
    (void)uIBuildingSelectionPopupRegistered;
    entries.clear();
    if (!App::Player) return;
    auto& generators = App::Player->generators;
    std::vector<GeneratorConfig*> configs;
    auto* current = LevelSlotComponent::Current();
    // The full list needs no plot, but the unlocked list does: without a current plot it stays
    // empty. On a Sand plot, Sand kinds at 50 and 200 and a Grass kind at 900 come out as Sand
    // 200, Sand 50, Grass 900.
    if (!showOnlyUnlocked) {
        configs = generators.GetAllConfigs();
    } else if (current) {
        configs = generators.GetUnlocked();
        const ::archipel::Biome biome = current->Biome();
        // Kinds of the plot's biome first, then the dearest first; equal ones keep their order.
        std::stable_sort(configs.begin(), configs.end(),
                         [biome](const GeneratorConfig* a, const GeneratorConfig* b) {
                             const bool am = a->biome == biome;
                             const bool bm = b->biome == biome;
                             if (am != bm) return am;
                             return a->GetBuyPrice().amount > b->GetBuyPrice().amount;
                         });
    }
    // While the initial tutorial runs, only the kind its latest build step names is offered.
    if (TutorialHelper::IsInitialRunning() && BuyBuildingStep::REQUIRED_CONFIG != 0)
        std::erase_if(configs, [](const GeneratorConfig* c) { return c->id != BuyBuildingStep::REQUIRED_CONFIG; });
    for (const auto* config : configs) {
        UIBuildingSelectionSlot entry;
        entry.config = config;
        entry.icon = config->GetIcon(0);
        entry.title = Lang::GetText(config->title);
        entry.description = Lang::GetText(config->description);
        entry.producedItem = config->producedItem.id;
        entry.isNew = generators.IsNew(config->id);
        entry.price = config->GetBuyPrice();
        // True only for the moment of filling; later changes to the inventory do not reach the
        // entry until the next Fill.
        entry.affordable = App::Player->inventory.HasEnough(entry.price);
        entry.biome = config->biome;
        // Without a current plot this is false for every entry, which is why the code that reads
        // it also tests Current() before speaking of a wrong biome.
        entry.allowed = current && config->biome == current->Biome();
        entries.push_back(std::move(entry));
    }
}

UIBuildingSelectionPopup::UIBuildingSelectionPopup() {
    AddButton(
        "buy",
        [this](const std::vector<std::string>& args) {
            if (args.empty())
                throw std::invalid_argument("buy needs a building kind (id, name or list position)");
            const auto* entry = FindEntry(args[0]);
            if (!entry) throw std::invalid_argument("no building kind '" + args[0] + "' in the list");
            Buy(*entry);
        },
        "Buy");
    // AddButton returns a reference to the new button, which is how the availability check gets
    // attached. An empty string from that check means the button can be used.
    AddButton(
        "research",
        [this](const std::vector<std::string>&) {
            if (auto* windows = Manager()) {
                windows->Close(*this);
                windows->Open(WindowID::ResearchTreePanel);
            }
        },
        "Research")
        .unavailable = [] { return UIWindow::ComingSoon(WindowID::ResearchTreePanel); };
}

// The returned pointer leads into list.entries and dies with the next Fill, so use it at once and
// do not store it.
const UIBuildingSelectionSlot* UIBuildingSelectionPopup::FindEntry(const std::string& text) const {
    // The kind by id, content name or authored title, then by the title as shown.
    const GeneratorConfig* kind = ConfigResolver().Find<GeneratorConfig>(text);
    for (const auto& entry : list.entries) {
        // kind is null when the text resolves to no configuration; testing entry.config first
        // keeps an entry without one from matching that null.
        if (entry.config && (entry.config == kind || entry.title == text)) return &entry;
    }
    // A 1-based position in the list.
    if (!text.empty() && std::all_of(text.begin(), text.end(), ::isdigit) && text.size() < 4) {
        // At most three digits get here, so the number stays below 1000. Rejecting 0 before the
        // subtraction keeps the unsigned index from wrapping; "1" gives entries[0].
        const auto index = static_cast<size_t>(CommandArgs::Integer(text, "POSITION"));
        if (index >= 1 && index <= list.entries.size()) return &list.entries[index - 1];
    }
    return nullptr;
}

void UIBuildingSelectionPopup::Buy(const UIBuildingSelectionSlot& entry) {
    if (!App::Player || !entry.config) return;
    // A kind of another biome does not stand on this plot.
    if (!entry.allowed && LevelSlotComponent::Current()) throw std::invalid_argument(WhyNot(entry));
    const GeneratorConfig* config = entry.config;
    const Price price = config->GetBuyPrice();
    // Asks the inventory itself instead of trusting entry.affordable, which may be out of date.
    // When funds are short, this window stays open and the not-enough window is shown.
    if (App::Player->inventory.HasEnough(price)) {
        App::Player->generators.Buy(config->id, selectedSlotIndex, true);
        if (auto* windows = Manager()) windows->Close(*this);
    } else {
        UINotEnoughPopup::Show(price);
    }
}

void UIBuildingSelectionPopup::Refresh() {
    list.Fill();
    RebuildButtons();
}

void UIBuildingSelectionPopup::RebuildButtons() {
    // Removes just the buttons recorded on the previous pass, so kinds no longer listed lose
    // theirs while "buy" and "research" stay.
    for (const auto& name : entryButtons_) RemoveButton(name);
    entryButtons_.clear();
    for (const auto& entry : list.entries) {
        const GeneratorConfig* config = entry.config;
        const std::string name = config->name;
        auto& button = AddButton(
            name,
            [this, id = config->id](const std::vector<std::string>&) {
                if (const auto* e = FindEntry(std::to_string(id))) Buy(*e);
            },
            fmt::format("{} - {}", entry.title, entry.price.ToString()));
        // Only the biome disables it: an unaffordable kind still leads to where coins come from.
        button.unavailable = [this, id = config->id] {
            const auto* e = FindEntry(std::to_string(id));
            return e && !e->allowed && LevelSlotComponent::Current() ? WhyNot(*e) : std::string();
        };
        entryButtons_.push_back(name);
    }
}

void UIBuildingSelectionPopup::OnEnable() {
    UIWindow::OnEnable();
    Refresh();
}

namespace {

const char* BiomeName(::archipel::Biome biome) {
    switch (biome) {
        case ::archipel::Biome::Grass:
            return "meadow";
        case ::archipel::Biome::Winter:
            return "snow";
        case ::archipel::Biome::Sand:
            return "beach";
        case ::archipel::Biome::Volcano:
            return "volcano";
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new biome lacks a name.
    return "meadow";
}

}  // namespace

// The biome is reported before the price, since more coins would not help on the wrong plot. An
// empty result means nothing stands in the way.
std::string UIBuildingSelectionPopup::WhyNot(const UIBuildingSelectionSlot& entry) {
    if (!entry.allowed && LevelSlotComponent::Current())
        return LanguageExtensions::Format("Builds on {0} plots only", Lang::GetText(BiomeName(entry.biome)));
    if (!entry.affordable) {
        const double held = App::Player ? App::Player->inventory.GetAmount(entry.price.currency.id) : 0.0;
        // With a price of 500 and 320 held, the shortfall is 180. The lower bound matters because
        // held is read now and affordable earlier: if 600 are held by this time, the text gives 0
        // and not -100.
        return LanguageExtensions::Format("Not enough coins: {0} more",
                                          NumberUtils::ToPrice(std::max(0.0, entry.price.amount - held)));
    }
    return {};
}

WindowDisplay UIBuildingSelectionPopup::Display() const {
    WindowDisplay display;
    display.layout = WindowLayout::BuildingList;
    display.title = Lang::GetText("Choose a building");
    display.closable = FindButton("Close") != nullptr;
    if (list.entries.empty()) display.text = Lang::GetText("No building can be placed here yet.");
    auto& cards = display.Section();
    for (const auto& entry : list.entries) {
        if (!entry.config) continue;
        const GeneratorConfig& config = *entry.config;
        DisplayRow row;
        row.key = config.name;
        row.picture = entry.icon;
        row.label = entry.title;
        row.detail = entry.description;
        const ItemConfig* product = ItemDatabase::FindAnywhere(entry.producedItem);
        const std::string productName = product ? Lang::GetText(product->title) : std::string();
        // The inline icon needs both a produced item and the loaded icon set; otherwise the
        // product's name stands alone.
        const std::string glyph = entry.producedItem != 0 && UISpriteText::Icons()
                                      ? fmt::format("<sprite={}>", UISpriteText::Index(entry.producedItem))
                                      : std::string();
        row.value = LanguageExtensions::Format(
            "{0} {1} {2} every {3}", glyph, NumberUtils::ToPrice(config.ProductionPerCycle.Value()),
            productName, IntExtensions::Time(config.ProductionTime.Value(), false));
        if (config.IsConverter()) {
            std::string needs;
            for (const auto& input : config.requiredItems.items) {
                const ItemConfig* item = ItemDatabase::FindAnywhere(input.itemID);
                // The comma goes before each input except the first, so the list neither starts
                // nor ends with one.
                needs += (needs.empty() ? "" : ", ") + NumberUtils::ToPrice(input.amount) + " " +
                         (item ? Lang::GetText(item->title) : std::string());
            }
            row.value += "  " + LanguageExtensions::Format("from {0}", needs);
        }
        if (entry.isNew) row.progressText = Lang::GetText("New");
        // The same name under which RebuildButtons registered this kind, which ties the card's
        // button to its purchase action.
        DisplayButton buy = DisplayButtonOf(config.name);
        buy.label = Lang::GetText("Build");
        buy.price = entry.price.ToItemAmount().ToPrice();
        const std::string why = WhyNot(entry);
        // The row counts as disabled for either reason, biome or coins, whereas its button below
        // is disabled for the biome alone.
        row.enabled = why.empty();
        row.whyNot = why;
        // Short of coins the button still leads to the not-enough window, which says where to get them.
        if (!entry.allowed && LevelSlotComponent::Current()) buy.DisabledBecause(why);
        row.buttons.push_back(std::move(buy));
        cards.rows.push_back(std::move(row));
    }
    // Uses the same check as the button's own availability, so the research button is left out
    // entirely while its window cannot be opened.
    if (UIWindow::ComingSoon(WindowID::ResearchTreePanel).empty())
        display.buttons.push_back(DisplayButtonOf("research", DisplayButtonStyle::Secondary));
    return display;
}

void UIBuildingSelectionPopup::DescribeContent(nlohmann::ordered_json& content) const {
    content["slotIndex"] = selectedSlotIndex;
    auto entries = nlohmann::ordered_json::array();
    for (const auto& entry : list.entries) {
        nlohmann::ordered_json e;
        // An entry without a configuration is still written, with id 0 and an empty name, although
        // Display skips it.
        e["id"] = entry.config ? entry.config->id : 0;
        e["name"] = entry.config ? entry.config->name : "";
        e["title"] = entry.title;
        e["description"] = entry.description;
        e["producedItem"] = entry.producedItem;
        e["new"] = entry.isNew;
        e["price"] = entry.price.ToString();
        e["currency"] = entry.price.currency.id;
        e["affordable"] = entry.affordable;
        e["biome"] = static_cast<int32_t>(entry.biome);
        e["allowed"] = entry.allowed;
        entries.push_back(std::move(e));
    }
    content["buildings"] = std::move(entries);
}

}  // namespace archipel
