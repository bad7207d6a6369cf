#include "game/generators/UIBarrackPopup.h"

#include <algorithm>
#include <stdexcept>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/IntExtensions.h"
#include "core/common/NumberUtils.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/WindowManager.h"
#include "game/arena/UnitData.h"
#include "game/generators/BarrackActions.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorsManager.h"
#include "game/rewards/Ads.h"

namespace archipel {

namespace {

void ThrowIfRefused(const ActionResult& result) {
    if (!result) throw std::runtime_error(result.Reason());
}

void AddUsed(std::vector<uint64_t>& used, uint64_t id) {
    if (id != 0 && std::find(used.begin(), used.end(), id) == used.end()) used.push_back(id);
}

std::string ListText(const ItemAmountList& list) {
    std::string out;
    for (const ItemAmount& entry : list.items) out += (out.empty() ? "" : "  ") + entry.ToPrice();
    return out;
}

}  // namespace

UIBarrackPopup::UIBarrackPopup() {
    AddButton(
        "Train",
        [](const std::vector<std::string>& args) {
            ThrowIfRefused(BarrackActions::Train(RequireBarrack(), SlotArg(args, "usage: Train SLOT")));
        },
        "Train");
    AddButton(
        "SkipGems",
        [](const std::vector<std::string>& args) {
            ThrowIfRefused(
                BarrackActions::SkipForHardCurrency(RequireBarrack(), SlotArg(args, "usage: SkipGems SLOT")));
        },
        "Skip");
    auto& ad = AddButton(
        "SkipAd",
        [](const std::vector<std::string>& args) {
            ThrowIfRefused(BarrackActions::SkipByAd(RequireBarrack(), SlotArg(args, "usage: SkipAd SLOT")));
        },
        "Free!");
    ad.unavailable = [] {
        return Ads::watchRewarded ? std::string() : Lang::GetText("No advertisement is available");
    };
    AddButton(
        "Upgrade",
        [](const std::vector<std::string>& args) {
            ThrowIfRefused(BarrackActions::Upgrade(RequireBarrack(), SlotArg(args, "usage: Upgrade SLOT")));
        },
        "Upgrade");
    AddButton(
        "Resurrect",
        [](const std::vector<std::string>& args) {
            ThrowIfRefused(
                BarrackActions::Resurrect(RequireBarrack(), SlotArg(args, "usage: Resurrect SLOT")));
        },
        "Resurrect");
    AddButton(
        "Demolish",
        [this](const std::vector<std::string>&) {
            Generator& barrack = RequireBarrack();
            const uint64_t id = barrack.ID();
            const std::string title =
                barrack.Config() ? Lang::GetText(barrack.Config()->title) : std::string();
            UIConfirmPopup::Show(Lang::GetText("Confirmation"),
                                 Lang::GetText("Are you sure you want to demolish ") + title + "?",
                                 Lang::GetText("Yes"), Lang::GetText("No"), [this, id] {
                                     if (auto* windows = Manager()) windows->Close(*this);
                                     if (App::Player) App::Player->generators.Sell(id);
                                 });
        },
        "Demolish");
}

bool UIBarrackPopup::OpenFor(uint64_t generatorDataID) {
    if (!App::Player) return false;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(generatorDataID);
    if (it == datas.end() || !it->second.Config() || !it->second.Config()->isBarrack) return false;
    generatorID = generatorDataID;
    auto* windows = WindowManager::Instance();
    return windows && windows->Open(WindowID::BarrackPopup);
}

Generator* UIBarrackPopup::Barrack() {
    if (!App::Player || generatorID == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(generatorID);
    return it == datas.end() ? nullptr : &it->second;
}

Generator& UIBarrackPopup::RequireBarrack() {
    Generator* barrack = Barrack();
    if (!barrack || !barrack->Config() || !barrack->Config()->isBarrack)
        throw std::runtime_error("no barrack is selected");
    return *barrack;
}

int32_t UIBarrackPopup::SlotArg(const std::vector<std::string>& args, const char* usage) {
    if (args.size() != 1) throw std::runtime_error(usage);
    try {
        size_t used = 0;
        const int value = std::stoi(args[0], &used);
        if (used == args[0].size() && value >= 0) return value;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(std::string(usage) + " (SLOT is a slot number)");
}

int32_t UIBarrackPopup::SlotCount(const Generator& barrack) {
    const GeneratorConfig* config = barrack.Config();
    return config ? static_cast<int32_t>(config->barrackSlotConfigs.size()) : 0;
}

UIBarrackPopup::State UIBarrackPopup::SlotState(const Generator& barrack, int32_t slotIndex) {
    if (!BarrackActions::SlotOpen(barrack, slotIndex)) return State::Blocked;
    const UnitData* unit = barrack.barracks.GetUnit(slotIndex);
    if (!unit) return State::Train;
    if (unit->trainEndTimestamp > 0) return State::Training;
    if (unit->isDead) return State::Ressurect;
    return State::Upgrade;
}

std::string UIBarrackPopup::StateName(State state) {
    switch (state) {
        case State::Blocked:
            return "Blocked";
        case State::Train:
            return "Train";
        case State::Training:
            return "Training";
        case State::Upgrade:
            return "Upgrade";
        case State::Ressurect:
            return "Ressurect";
    }
    return "Blocked";
}

std::vector<uint64_t> UIBarrackPopup::UsedCurrencies(const Generator& barrack) {
    std::vector<uint64_t> used;
    const GeneratorConfig* config = barrack.Config();
    if (!config) return used;
    for (int32_t i = 0; i < SlotCount(barrack); ++i) {
        switch (SlotState(barrack, i)) {
            case State::Train:
                for (const auto& entry : config->trainPrice.items) AddUsed(used, entry.itemID);
                break;
            case State::Training:
                AddUsed(used, config->trainingSkipPrice.itemID);
                break;
            case State::Upgrade:
                AddUsed(used, config->GetUpgradePrice(0).itemID);
                break;
            case State::Ressurect:
                for (const auto& entry : config->resurrectPrice.items) AddUsed(used, entry.itemID);
                break;
            case State::Blocked:
                break;
        }
    }
    return used;
}

void UIBarrackPopup::DescribeContent(nlohmann::ordered_json& out) const {
    Generator* barrack = Barrack();
    out["generator"] = barrack ? barrack->ID() : 0;
    out["slots"] = nlohmann::ordered_json::array();
    if (!barrack) return;
    for (int32_t i = 0; i < SlotCount(*barrack); ++i) {
        nlohmann::ordered_json slot;
        slot["index"] = i;
        slot["state"] = StateName(SlotState(*barrack, i));
        const UnitData* unit = barrack->barracks.GetUnit(i);
        slot["unit"] = unit ? unit->ID() : 0;
        out["slots"].push_back(std::move(slot));
    }
}

WindowDisplay UIBarrackPopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr || ButtonClose.Get() != nullptr;
    Generator* barrack = Barrack();
    const GeneratorConfig* config = barrack ? barrack->Config() : nullptr;
    if (!barrack || !config) {
        display.title = Title();
        return display;
    }
    display.title = Lang::GetText(config->title);
    for (uint64_t item : UsedCurrencies(*barrack)) {
        DisplayRow currency;
        currency.key = "currency";
        currency.itemID = item;
        currency.value = NumberUtils::Format(App::Player->inventory.GetAmount(item));
        display.header.push_back(std::move(currency));
    }
    const UnitConfig* kind = config->producedUnit.Get();
    auto& slots = display.Section();
    for (int32_t i = 0; i < SlotCount(*barrack); ++i) {
        const State state = SlotState(*barrack, i);
        const UnitData* unit = barrack->barracks.GetUnit(i);
        const std::string slotArg = std::to_string(i);
        DisplayRow row;
        row.key = "slot" + slotArg;
        if (state != State::Blocked && kind) row.picture = kind->avatar;
        row.label = kind ? Lang::GetText(kind->title) : std::string();
        auto button = [&](const char* name, DisplayButtonStyle style = DisplayButtonStyle::Primary) {
            DisplayButton b = DisplayButtonOf(name, style);
            b.args = {slotArg};
            return b;
        };
        switch (state) {
            case State::Blocked: {
                const int32_t required = config->barrackSlotConfigs[static_cast<size_t>(i)].requiredLevel;
                row.label = LanguageExtensions::Format("Required level {0}", required);
                row.enabled = false;
                break;
            }
            case State::Train: {
                row.detail = ListText(config->trainPrice);
                DisplayButton train = button("Train");
                train.label = IntExtensions::Time(config->trainingTimeInSeconds, false);
                train.price = ListText(config->trainPrice);
                if (!App::Player->inventory.HasEnough(config->trainPrice))
                    train.DisabledBecause(Lang::GetText("Not enough currency"));
                row.buttons.push_back(std::move(train));
                break;
            }
            case State::Training: {
                row.value = Lang::GetText("Training is in progress...");
                row.progress = unit->TrainingProgress(config->trainingTimeInSeconds);
                row.progressText = unit->TrainingTimeLeftTxt();
                DisplayButton gems = button("SkipGems", DisplayButtonStyle::Secondary);
                gems.label = config->trainingSkipPrice.ToPrice();
                row.buttons.push_back(std::move(gems));
                DisplayButton ad = button("SkipAd", DisplayButtonStyle::Secondary);
                ad.label = Lang::GetText("Free!");
                row.buttons.push_back(std::move(ad));
                break;
            }
            case State::Upgrade: {
                row.value =
                    LanguageExtensions::Format("Damage: {0}", NumberUtils::Format(unit->stats.damage));
                row.detail =
                    LanguageExtensions::Format("Health: {0}", NumberUtils::Format(unit->stats.health));
                DisplayButton upgrade = button("Upgrade");
                upgrade.price = config->GetUpgradePrice(unit->level).ToPrice();
                row.buttons.push_back(std::move(upgrade));
                break;
            }
            case State::Ressurect: {
                row.value = Lang::GetText("Dead");
                row.detail = ListText(config->resurrectPrice);
                DisplayButton resurrect = button("Resurrect");
                resurrect.label = Lang::GetText("Resurrect");
                resurrect.price = ListText(config->resurrectPrice);
                row.buttons.push_back(std::move(resurrect));
                break;
            }
        }
        slots.rows.push_back(std::move(row));
    }
    display.buttons.push_back(DisplayButtonOf("Demolish", DisplayButtonStyle::Danger));
    return display;
}

}  // namespace archipel
