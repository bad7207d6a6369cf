/*
 * Drives one row for a single upgradable figure of a building, with its title, icon, level, value,
 * level requirement and upgrade button. The row remembers a building id and a pointer to the
 * figure's member, and resolves both to the live stat on each use. Set chooses the figure, Refresh
 * rewrites the texts and RefreshButton the button alone; while the row is enabled, building and
 * item events call the last two. The previous value is kept between refreshes so that a change can
 * be shown as a difference with a short punch of the scale.
 */
#include "game/generators/UIBuildingStatSlot.h"

#include <cmath>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/MButton.h"
#include "core/ui/UIParts.h"
#include "core/ui/UIWindow.h"
#include "engine/Engine.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {
constexpr float kPunch = 0.15f;
constexpr double kPunchSeconds = 0.35;
constexpr int kPunchVibrato = 4;

// Up to two decimals without trailing zeros: 1 -> "1", 0.5 -> "0.5", 0.25 -> "0.25".
std::string DecimalText(double value) {
    // Two fixed decimals ensure a point in the text, so the loop below cannot eat zeros of the
    // whole part: 100.00 becomes 100, not 1.
    std::string text = fmt::format("{:.2f}", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// One above the stored level, so a stored level of 4 counts as 5 when compared with a requirement;
// without a player it is 1.
int32_t DisplayedPlayerLevel() {
    return App::Player ? App::Player->playerExperience.Level() + 1 : 1;
}
}  // namespace

// Pairs each figure's name with its member in Generator. Set and FigureName search this table, so
// a stat missing from it cannot be shown in a row.
const std::array<UIBuildingStatSlot::Figure, 6>& UIBuildingStatSlot::Figures() {
    static const std::array<Figure, 6> figures = {{
        {"ProductionPerCycle", &Generator::ProductionPerCycle},
        {"ProductionTime", &Generator::ProductionTime},
        {"Capacity", &Generator::Capacity},
        {"WorkerCount", &Generator::WorkerCount},
        {"WorkerSpeed", &Generator::WorkerSpeed},
        {"WorkerSentRate", &Generator::WorkerSentRate},
    }};
    return figures;
}

void UIBuildingStatSlot::Awake() {
    EnsureParts();
}

void UIBuildingStatSlot::EnsureParts() {
    if (btnUpgrade) return;
    auto& button = UIParts::Child<MButton>(gameObject(), "BtnUpgrade");
    btnUpgrade = &button;
    button.AddListener([this] { Upgrade(); });
}

void UIBuildingStatSlot::OnEnable() {
    // Every change of any building refreshes the row: the building's own change shows its
    // difference, another one's clears a difference shown before.
    subscriptions_.Add(Events::OnGeneratorChanged, [this](Generator&) {
        if (generatorID_ != 0) Refresh(true);
    });
    // Any item change may make the price affordable or not, but it leaves the texts alone, so only
    // the button is refreshed.
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t) { RefreshButton(); });
    RefreshButton();
}

void UIBuildingStatSlot::OnDisable() {
    subscriptions_.Clear();
    StopPunch();
}

void UIBuildingStatSlot::OnDestroy() {
    StopPunch();
}

// Kills the tween linked to this row's id and restores the scale, since a punch cut off halfway
// would leave the value enlarged or shrunk. Without an engine only the scale is reset.
void UIBuildingStatSlot::StopPunch() {
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->Tweens().Kill(InstanceId());
    valueScale = {1.f, 1.f, 1.f};
}

Generator* UIBuildingStatSlot::GetGenerator() const {
    if (!App::Player || generatorID_ == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(generatorID_);
    return it == datas.end() ? nullptr : &it->second;
}

// Gives null when the building is gone or no figure is set. The stat lies inside the generator's
// record, so the pointer must not outlive it.
UpgradableStat* UIBuildingStatSlot::Stat() const {
    Generator* generator = GetGenerator();
    return generator && figure_ ? &(generator->*figure_) : nullptr;
}

std::string UIBuildingStatSlot::FigureName() const {
    for (const auto& figure : Figures())
        if (figure.stat == figure_) return figure.name;
    return {};
}

void UIBuildingStatSlot::Set(UpgradableStat& stat, Generator& generator, bool displayChanges) {
    EnsureParts();
    UpgradableStat Generator::*figure = nullptr;
    // Finds the figure by address: the stat passed in must be the very member of this generator,
    // and a copy with equal values would not match.
    for (const auto& f : Figures())
        if (&(generator.*f.stat) == &stat) figure = f.stat;
    if (!figure) {
        Log::Err("[UIBuildingStatSlot] The figure is not one of building " + std::to_string(generator.ID()));
        Clear();
        return;
    }
    // A remembered value of another figure is no previous value of this one.
    if (generator.ID() != generatorID_ || figure != figure_) hasLastValue_ = false;
    generatorID_ = generator.ID();
    figure_ = figure;
    // Runs after the id and figure are stored, because Refresh reads the stat through them.
    Refresh(displayChanges);
}

void UIBuildingStatSlot::Clear() {
    generatorID_ = 0;
    figure_ = nullptr;
    hasLastValue_ = false;
    RefreshButton();
}

void UIBuildingStatSlot::Refresh(bool displayChanges) {
    UpgradableStat* stat = Stat();
    if (!stat) {
        RefreshButton();
        return;
    }
    txtTitle.text = Lang::GetText(stat->Title());
    imgIcon.sprite = stat->Icon();
    txtLevel.text = LanguageExtensions::Format("Lvl {0}", stat->level);

    const double value = stat->Value();
    const double change = value - lastValue_;
    // A difference appears only when asked for, with a previous value known and the change above
    // the threshold. Going from 10 to 12.5 gives the sign + and the text 2.5; the first refresh
    // after a new figure shows the plain value.
    if (displayChanges && hasLastValue_ && std::abs(change) > kChangeThreshold) {
        txtValue.text = fmt::format(kChangeFormat, NumberUtils::ToPrice(value), change > 0 ? "+" : "-",
                                    DecimalText(NumberUtils::RoundHalfEven(std::abs(change), 2)));
        PunchValue();
    } else {
        txtValue.text = NumberUtils::ToPrice(value);
    }

    RefreshButton();
    txtRequirement.text = LanguageExtensions::Format("Required Level {0}", stat->RequiredPlayerLevel());
    // Shown only while the player is below the requirement: at displayed level 5 a requirement of
    // 6 is visible and one of 5 is not.
    txtRequirement.visible = DisplayedPlayerLevel() < stat->RequiredPlayerLevel();
    // Stored even when no difference was shown, so the next one is measured from the latest value
    // and not from an older one.
    lastValue_ = value;
    hasLastValue_ = true;
}

void UIBuildingStatSlot::RefreshButton() {
    auto* button = btnUpgrade.Get();
    if (!button) return;
    UpgradableStat* stat = Stat();
    if (!stat) {
        button->SetInteractable(false);
        return;
    }
    if (stat->IsOnMaxLevel()) {
        // Nothing is left to buy: an upgrade there would take the price and give nothing.
        button->Set(Lang::GetText("Max"));
        button->SetInteractable(false);
        return;
    }
    // The price is set again at each refresh because it belongs to the current level; being able
    // to pay it decides whether the button can be pressed.
    button->Set(stat->UpgradePrice());
    button->SetInteractable(stat->HasEnough());
}

void UIBuildingStatSlot::PunchValue() {
    // The old punch ends first, so quick upgrades in a row start from a scale of 1 and do not add
    // up.
    StopPunch();
    auto& tweens = engine().Tweens();
    // The tween may outlast the row, so its callbacks test this reference and fall back to a
    // neutral scale.
    engine::Ref<UIBuildingStatSlot> self(this);
    tweens
        .Punch(
            [self] {
                return self.Get() ? self->valueScale : engine::Vec3{1.f, 1.f, 1.f};
            },
            [self](engine::Vec3 v) {
                if (auto* row = self.Get()) row->valueScale = v;
            },
            engine::Vec3{kPunch, kPunch, kPunch}, kPunchSeconds, kPunchVibrato, 1.f)
        .SetLink(InstanceId());
}

void UIBuildingStatSlot::RegisterIn(UIWindow& window, const std::string& name) {
    EnsureParts();
    if (auto* button = btnUpgrade.Get()) button->RegisterIn(window, name);
}

bool UIBuildingStatSlot::CanUpgrade() const {
    const UpgradableStat* stat = Stat();
    return stat && !stat->IsOnMaxLevel() && stat->HasEnough();
}

bool UIBuildingStatSlot::Upgrade() {
    if (!CanUpgrade()) return false;
    // CanUpgrade has just found the stat through the building, so neither lookup is null here. The
    // result tells whether the generator accepted the upgrade.
    return GetGenerator()->UpgradeStat(*Stat()).Ok();
}

OrderedJson UIBuildingStatSlot::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["figure"] = FigureName();
    out["title"] = txtTitle.text;
    out["icon"] = imgIcon.sprite;
    out["level"] = txtLevel.text;
    out["value"] = txtValue.text;
    out["requirement"] = txtRequirement.Describe();
    if (auto* button = btnUpgrade.Get()) {
        out["upgrade"] = button->Describe();
        // The row's own button, for a front-end that draws it inside the row.
        out["buttons"] = OrderedJson::array({OrderedJson{{"name", "upgrade" + FigureName()},
                                                         {"label", button->txtValue.text},
                                                         {"enabled", button->interactable}}});
    }
    return out;
}

}  // namespace archipel
