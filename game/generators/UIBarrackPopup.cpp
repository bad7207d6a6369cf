/*
 * Runs the barrack window: it finds the selected barrack by record id, hands it to the unit slots,
 * and turns button presses into slot actions or a sale. OpenFor stores the id; the window-open
 * event, enabling and the per-frame check then lead to Set, which fills the title, the icon, the
 * currency list and the slots. Slot presses go through RequireSlot, which checks the argument and
 * brings the slots up to date before one of them acts. The cached record pointer is compared with
 * a new lookup, so a sold or replaced barrack is dropped.
 */
#include "game/generators/UIBarrackPopup.h"

#include <stdexcept>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/items/ItemConfig.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/UICurrencyListComponent.h"
#include "core/ui/UIParts.h"
#include "core/ui/WindowManager.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorsManager.h"
#include "game/rewards/Ads.h"

namespace archipel {

namespace {

// Turns a refusal into an exception carrying its reason, so a refused action fails the same way as
// a bad argument in RequireSlot.
void ThrowIfRefused(const ActionResult& result) {
    if (!result) throw std::runtime_error(result.Reason());
}

}  // namespace

// The handlers look the barrack up when pressed, so they can be registered before one is chosen.
UIBarrackPopup::UIBarrackPopup() {
    AddButton(
        "Train",
        [this](const std::vector<std::string>& args) {
            ThrowIfRefused(RequireSlot(args, "usage: Train SLOT").OnClickTrain());
        },
        "Train");
    AddButton(
        "SkipGems",
        [this](const std::vector<std::string>& args) {
            ThrowIfRefused(RequireSlot(args, "usage: SkipGems SLOT").OnClickSkipByGems());
        },
        "Skip");
    auto& ad = AddButton(
        "SkipAd",
        [this](const std::vector<std::string>& args) {
            ThrowIfRefused(RequireSlot(args, "usage: SkipAd SLOT").OnClickSkipByAds());
        },
        "Free!");
    // Asked at the time of need, since the ad function may be installed after the popup is built.
    // An empty string means there is no reason against pressing.
    ad.unavailable = [] {
        return Ads::watchRewarded ? std::string() : Lang::GetText("No advertisement is available");
    };
    AddButton(
        "Upgrade",
        [this](const std::vector<std::string>& args) {
            ThrowIfRefused(RequireSlot(args, "usage: Upgrade SLOT").OnClickUpgrade());
        },
        "Upgrade");
    AddButton(
        "Resurrect",
        [this](const std::vector<std::string>& args) {
            ThrowIfRefused(RequireSlot(args, "usage: Resurrect SLOT").OnClickResurrect());
        },
        "Resurrect");
    AddButton(
        "Demolish",
        [this](const std::vector<std::string>&) {
            Generator& barrack = RequireBarrack();
            // The confirmation keeps the id and not the record: the barrack may be gone by the
            // time the player answers, and a captured reference would dangle.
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
    // opened_ and sold_ are made once and stay through disabling, while the handlers in
    // subscriptions_ last from OnEnable to OnDisable.
    opened_ = Subscription(Events::OnWindowOpen, [this](WindowID opened) {
        if (opened == id) Set(Barrack());
    });
    // However it is sold, a sold barrack's popup closes and lets go of the record.
    sold_ = Subscription(Events::OnGeneratorSold, [this](Generator& sold) {
        if (&sold != generator) return;
        // Comes before the close, so the slots let go of the record even when the window is not
        // open.
        Set(nullptr);
        if (auto* windows = Manager(); windows && windows->IsOpen(*this)) windows->Close(*this);
    });
}

// An unknown id or a building that is not a barrack returns false before generatorID is touched,
// so the previous choice stays.
bool UIBarrackPopup::OpenFor(uint64_t generatorDataID) {
    if (!App::Player) return false;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(generatorDataID);
    if (it == datas.end() || !it->second.Config() || !it->second.Config()->isBarrack) return false;
    // Must be set before Open, because OnEnable and the window-open handler read it through
    // Barrack().
    generatorID = generatorDataID;
    auto* windows = WindowManager::Instance();
    if (!windows) return false;
    // Already open for another barrack: show the new one at once.
    if (auto* open = dynamic_cast<UIBarrackPopup*>(windows->Get(WindowID::BarrackPopup)); open && windows->IsOpened(WindowID::BarrackPopup))
        open->Set(&it->second);
    return windows->Open(WindowID::BarrackPopup);
}

// Null when there is no player, no id chosen (0) or no such record. The pointer is for immediate
// use; look it up again later.
Generator* UIBarrackPopup::Barrack() {
    if (!App::Player || generatorID == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(generatorID);
    return it == datas.end() ? nullptr : &it->second;
}

// Stricter than Barrack(): it also demands a barrack config and throws instead of returning null.
Generator& UIBarrackPopup::RequireBarrack() {
    Generator* barrack = Barrack();
    if (!barrack || !barrack->Config() || !barrack->Config()->isBarrack)
        throw std::runtime_error("no barrack is selected");
    return *barrack;
}

// Turns the button argument into a visible slot or throws. "2" gives slot 2; "2x" parses as 2 but
// uses one of its two characters, so it is rejected; "-1" stays below zero and gets the usage
// text.
UIBarrackUnitSlot& UIBarrackPopup::RequireSlot(const std::vector<std::string>& args, const char* usage) {
    if (args.size() != 1) throw std::runtime_error(usage);
    int value = -1;
    try {
        size_t used = 0;
        value = std::stoi(args[0], &used);
        if (used != args[0].size()) value = -1;
    } catch (const std::exception&) {
        // std::stoi throws for text without a number and for values outside int; both end in the
        // same usage error.
        value = -1;
    }
    if (value < 0) throw std::runtime_error(std::string(usage) + " (SLOT is a slot number)");
    Generator& barrack = RequireBarrack();
    // The slots show the barrack as it is now (a console press may come before any frame).
    if (generator != &barrack) Set(&barrack);
    // Set makes the parts too, but it is skipped when the barrack is unchanged.
    EnsureParts();
    // A slot object can exist and still be hidden: with 6 objects and 3 slot configs, slot 4 is
    // refused here.
    if (static_cast<size_t>(value) >= uiSlots.size() || !uiSlots[static_cast<size_t>(value)].Get() ||
        !uiSlots[static_cast<size_t>(value)]->shown)
        throw std::runtime_error("the barrack has no slot " + args[0]);
    return *uiSlots[static_cast<size_t>(value)];
}

// A filled uiSlots marks the parts as made. The order of the children becomes the slot index.
void UIBarrackPopup::EnsureParts() {
    if (!uiSlots.empty()) return;
    for (auto* slot : UIParts::Children<UIBarrackUnitSlot>(gameObject(), kSlotObjects, "Slot"))
        uiSlots.emplace_back(slot);
    currencyListComponent = &UIParts::Child<UICurrencyListComponent>(gameObject(), "Currencies");
}

// A null barrack is valid: title and icon become empty and the slots hide themselves.
void UIBarrackPopup::Set(Generator* barrack) {
    EnsureParts();
    generator = barrack;
    const GeneratorConfig* config = barrack ? barrack->Config() : nullptr;
    txtTitle = config ? Lang::GetText(config->title) : std::string();
    imgIcon = config ? config->barrackIcon : std::string();
    // Emptied before the slots are set, because each slot registers its prices during its own Set;
    // the other order would wipe them.
    if (auto* list = currencyListComponent.Get()) list->Set(nullptr);
    // The slots keep this callback for later refreshes, so it fetches the list at each call.
    auto registerItem = [this](uint64_t itemID) {
        if (auto* list = currencyListComponent.Get()) list->AddItem(itemID);
    };
    for (size_t i = 0; i < uiSlots.size(); ++i)
        if (auto* slot = uiSlots[i].Get()) slot->Set(barrack, static_cast<int32_t>(i), registerItem);
}

void UIBarrackPopup::OnEnable() {
    UIWindow::OnEnable();
    // Unit changes are not heard while disabled, so the content is set anew on enabling.
    Set(Barrack());
    // A changed unit may change which prices show, so the popup and its currency list are set anew.
    subscriptions_.Add(Events::OnUnitStatusChanged, [this](uint64_t) { Set(Barrack()); });
    // Experience can raise the player's level, which is what a blocked slot waits for.
    if (App::Player)
        subscriptions_.Add(App::Player->playerExperience.OnExperienceChanged, [this](bool) { Set(Barrack()); });
}

void UIBarrackPopup::OnDisable() {
    subscriptions_.Clear();
    UIWindow::OnDisable();
}

void UIBarrackPopup::Update() {
    // The record may be gone (sold) or replaced; the slots never hold on to a stale barrack.
    if (Generator* barrack = Barrack(); barrack != generator) Set(barrack);
}

int32_t UIBarrackPopup::SlotCount(const Generator& barrack) {
    const GeneratorConfig* config = barrack.Config();
    return config ? static_cast<int32_t>(config->barrackSlotConfigs.size()) : 0;
}

UIBarrackPopup::State UIBarrackPopup::SlotState(const Generator& barrack, int32_t slotIndex) {
    return UIBarrackUnitSlot::StateOf(barrack, slotIndex);
}

std::vector<uint64_t> UIBarrackPopup::UsedCurrencies() const {
    std::vector<uint64_t> used;
    if (const auto* list = currencyListComponent.Get())
        for (const ItemConfig* item : list->internalItems) used.push_back(item->id);
    return used;
}

void UIBarrackPopup::DescribeContent(nlohmann::ordered_json& out) const {
    // Writes 0 unless the shown record matches a fresh lookup; ID() is not called on a stale
    // pointer.
    out["generator"] = Barrack() == generator && generator ? generator->ID() : 0;
    out["currencies"] = UsedCurrencies();
    out["slots"] = nlohmann::ordered_json::array();
    for (const auto& ref : uiSlots) {
        const UIBarrackUnitSlot* slot = ref.Get();
        // Hidden slots are left out, so the array can be shorter than uiSlots.
        if (!slot || !slot->shown) continue;
        nlohmann::ordered_json entry;
        entry["index"] = slot->index;
        entry["state"] = UIBarrackUnitSlot::StateName(slot->state);
        entry["unit"] = slot->unitID;
        out["slots"].push_back(std::move(entry));
    }
}

WindowDisplay UIBarrackPopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr || ButtonClose.Get() != nullptr;
    // The lookup is compared before Config() is called, so a pointer to an erased record is not
    // followed. In that case just the general title and the close flag are filled in.
    if (!generator || Barrack() != generator || !generator->Config()) {
        display.title = Title();
        return display;
    }
    display.title = txtTitle;
    for (uint64_t item : UsedCurrencies()) {
        DisplayRow currency;
        currency.key = "currency";
        currency.itemID = item;
        currency.value = App::Player ? NumberUtils::Format(App::Player->inventory.GetAmount(item)) : std::string();
        display.header.push_back(std::move(currency));
    }
    auto& slots = display.Section();
    for (const auto& ref : uiSlots)
        if (const UIBarrackUnitSlot* slot = ref.Get(); slot && slot->shown) slots.rows.push_back(slot->Row(*this));
    display.buttons.push_back(DisplayButtonOf("Demolish", DisplayButtonStyle::Danger));
    return display;
}

}  // namespace archipel
