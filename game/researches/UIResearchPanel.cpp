/*
 * Shows the upgrade researches with their prices, sells single points, and shakes the window when
 * a research completes. The child list and its slots hold the texts and do the buying; this panel
 * finds the right slot for Buy and reads the slots back for Display and DescribeContent.
 * EnsureParts has to run before the children are used, and the shake shares its rest position and
 * flag between Shake and OnDisable.
 */
#include "game/researches/UIResearchPanel.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/language/Lang.h"
#include "core/ui/MButton.h"
#include "core/ui/UIParts.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"
#include "game/researches/Research.h"
#include "game/researches/ResearchWindowTexts.h"
#include "game/researches/UIMaterialList.h"
#include "game/researches/UIResearchUpgradeList.h"
#include "game/researches/UIResearchUpgradeSlot.h"
#include "game/researches/UpgradeBuildingResearchConfig.h"

namespace archipel {

// Registers the action under the key "Buy", which Display looks up again to put one button on each
// row. The first argument names the research; Display fills it with the config's name.
UIResearchPanel::UIResearchPanel() {
    AddButton(
        "Buy",
        [this](const std::vector<std::string>& args) {
            if (args.empty()) throw std::runtime_error("name the research to buy a point of");
            Buy(args[0]);
        },
        "Buy");
}

void UIResearchPanel::Awake() {
    EnsureParts();
}

// Called from both Awake and OnEnable, so the parts exist whichever comes first; the flag keeps
// the second call from repeating the work.
void UIResearchPanel::EnsureParts() {
    if (partsMade_) return;
    partsMade_ = true;
    materials = &UIParts::Child<UIMaterialList>(gameObject(), "Materials");
    list = &UIParts::Child<UIResearchUpgradeList>(gameObject(), "UpgradeList");
}

void UIResearchPanel::OnEnable() {
    UIWindow::OnEnable();
    EnsureParts();
    subscriptions_.Add(Events::OnResearchComplete, [this](uint64_t) {
        if (IsOpen()) Shake();
    });
}

void UIResearchPanel::OnDisable() {
    subscriptions_.Clear();
    if (shaking_) {
        // The tween is stopped before the position is restored, or its next step could move the
        // window again. Without the restore, a window closed in mid-shake would reopen off its
        // place.
        engine().Tweens().Kill(InstanceId());
        transform().localPosition = restPosition_;
        shaking_ = false;
    }
    UIWindow::OnDisable();
}

void UIResearchPanel::Shake() {
    auto& tweens = engine().Tweens();
    // A shake already running ends where it started before the next one begins.
    if (shaking_) {
        tweens.Kill(InstanceId());
        transform().localPosition = restPosition_;
    }
    // Has to follow the restore above: a position read in mid-shake would become the new rest
    // position, and repeated completions would make the window drift.
    restPosition_ = transform().localPosition;
    shaking_ = true;
    // The callbacks hold a Ref and check it on each use, because the tween engine may call them
    // after the panel is gone.
    engine::Ref<UIResearchPanel> self(this);
    tweens
        .Shake([self] { return self.Get() ? self->transform().localPosition : engine::Vec3{}; },
               [self](engine::Vec3 v) {
                   if (auto* panel = self.Get()) panel->transform().localPosition = v;
               },
               kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true, true)
        .OnComplete([self] {
            if (auto* panel = self.Get()) panel->shaking_ = false;
        })
        .SetLink(InstanceId());
}

bool UIResearchPanel::IsShaking() const {
    auto* running = engine::Engine::CurrentOrNull();
    // Asks the tween engine as well as the flag, so a shake whose tween ended without its
    // completion callback does not count as running.
    return shaking_ && running && running->Tweens().IsTweening(InstanceId());
}

// Leaves out slots that are switched off or have no config, so callers such as Display can use
// slot->config without a check.
std::vector<UIResearchUpgradeSlot*> UIResearchPanel::Slots() const {
    std::vector<UIResearchUpgradeSlot*> out;
    if (auto* shown = list.Get())
        for (auto* slot : shown->slots)
            if (slot && slot->gameObject().ActiveSelf() && slot->config) out.push_back(slot);
    return out;
}

// Buys through the slot's own click handler, so the slot's rules apply here too. A slot that is
// switched off counts as absent, and each failure is thrown with a text for the caller.
void UIResearchPanel::Buy(const std::string& research) {
    const auto& config =
        ConfigResolver().Resolve<UpgradeBuildingResearchConfig>(research, "upgrade research");
    UIResearchUpgradeSlot* slot = list ? list->GetSlotByID(config.id) : nullptr;
    if (!slot || !slot->gameObject().ActiveSelf())
        throw std::runtime_error(config.name + " is not in the upgrade list (no " +
                                 (config.Building() ? config.Building()->name : std::string("building")) +
                                 " stands on this island, or it is completed)");
    if (const ActionResult bought = slot->OnClickBuy(); !bought) throw std::runtime_error(bought.Reason());
}

// Builds the rows from texts the slots already hold instead of recalculating them, so the display
// agrees with what the slots show.
WindowDisplay UIResearchPanel::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Upgrades");
    display.closable = FindButton("Close") != nullptr;
    auto& section = display.Section();
    for (const UIResearchUpgradeSlot* slot : Slots()) {
        const UpgradeBuildingResearchConfig* config = slot->config;
        const GeneratorConfig* building = config->Building();
        DisplayRow row;
        row.key = config->name;
        row.label = slot->txtTitle.text;
        row.itemID = building ? building->producedItem.id : 0;
        // The picture is only a fallback for a building without a produced item, or for no
        // building at all.
        if (row.itemID == 0) row.picture = slot->imgIcon.sprite;
        row.progress = slot->barProgress;
        row.progressText = slot->txtLevelProgress.text;
        row.value = slot->txtBonusValuePct.text;
        if (slot->upgradeContentObj) {
            std::string materialsText;
            for (const auto& icon : slot->icons)
                if (icon.icon.visible)
                    materialsText += fmt::format("{}{} ", ResearchWindowTexts::IconText(icon.item), icon.amount.text);
            row.detail = fmt::format("{} {}  \u00b7  {} {} \u2192 {}", Lang::GetText("Level"), slot->txtLevelValue.text,
                                     Lang::GetText("Production"), slot->txtProdIPSCurrent.text,
                                     slot->txtProdIPSNex.text);
            if (!materialsText.empty())
                row.detail += fmt::format("  \u00b7  {} {}", Lang::GetText("Materials"), materialsText);
        }
        DisplayButton buy = DisplayButtonOf("Buy");
        buy.args = {config->name};
        buy.label = Lang::GetText("Buy");
        if (const auto* button = slot->btnBuy.Get()) {
            // The price is the button's own text, and the button's interactable flag alone decides
            // whether the row's button is disabled.
            buy.price = button->txtValue.text;
            if (!button->interactable)
                buy.DisabledBecause(Lang::GetText("Not enough research points or materials"));
        }
        row.buttons.push_back(std::move(buy));
        section.rows.push_back(std::move(row));
    }
    // Returns before the held amounts are gathered, since both use display.text and the hint must
    // not be replaced.
    if (section.rows.empty()) {
        display.text = Lang::GetText("Build a building to research its upgrades.");
        return display;
    }
    // What points and materials are at hand, in one line above the rows.
    if (const auto* held = materials.Get()) {
        std::string line;
        for (const auto& icon : held->icons) {
            // Amounts are already formatted text here, so an item the player has none of is
            // recognised by the string "0".
            if (!icon.icon.visible || icon.amount.text.empty() || icon.amount.text == "0") continue;
            line += fmt::format("{}{}{}", line.empty() ? "" : "   ", ResearchWindowTexts::IconText(icon.item),
                                icon.amount.text);
        }
        if (!line.empty()) display.text = fmt::format("{} {}", Lang::GetText("Held:"), line);
    }
    return display;
}

void UIResearchPanel::DescribeContent(nlohmann::ordered_json& out) const {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const UIResearchUpgradeSlot* slot : Slots()) {
        nlohmann::ordered_json row = slot->Describe();
        if (const Research* record = slot->Record()) {
            // These two come from the record itself, so they are current even if the slot's texts
            // were filled earlier.
            row["expPoints"] = record->expPoints;
            row["canBeBought"] = record->CanBeBought();
        }
        rows.push_back(std::move(row));
    }
    out["useSorting"] = list ? list->useSorting : true;
    out["items"] = rows;
    out["shaking"] = IsShaking();
}

}  // namespace archipel
