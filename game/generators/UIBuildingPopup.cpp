#include "game/generators/UIBuildingPopup.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/IntExtensions.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/MButton.h"
#include "core/ui/UIConfirmPopup.h"
#include "core/ui/UIParts.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/UIGeneratorTabComponent.h"
#include "game/generators/UIOfflineIncomePopup.h"

namespace archipel {

namespace {
const bool registered = [] {
    engine::Engine::AddStaticReset([] { UIBuildingPopup::isInitialTutorialCompleted = nullptr; });
    return true;
}();

const std::string kLog = "[UIBuildingPopup] ";
}  // namespace

UIBuildingPopup::UIBuildingPopup() {
    (void)registered;
    // Listed before the parts exist; the parts take the entries over in place.
    AddButton(
        kSellButton, [this](const std::vector<std::string>&) { OnClickSell(); }, "Demolish");
    AddButton(
        kMotivateButton, [this](const std::vector<std::string>&) { OnClickMotivate(); }, "Motivate");
    AddButton(
        kPauseButton, [this](const std::vector<std::string>&) { OnClickPause(); }, "Pause");
}

bool UIBuildingPopup::InitialTutorialCompleted() {
    return !isInitialTutorialCompleted || isInitialTutorialCompleted();
}

bool UIBuildingPopup::AnyTutorialRunning() {
    return App::Player && App::Player->tutorial.IsAnyActive();
}

void UIBuildingPopup::Awake() {
    EnsureParts();
}

void UIBuildingPopup::EnsureParts() {
    if (partsMade_) return;
    partsMade_ = true;
    tab_ = &UIParts::Child<UIGeneratorTabComponent>(gameObject(), "Tab");
    auto make = [this](const char* child, const char* name, void (UIBuildingPopup::*click)()) {
        auto& button = UIParts::Child<MButton>(gameObject(), child);
        button.AddListener([this, click] { (this->*click)(); });
        button.RegisterIn(*this, name);
        return &button;
    };
    btnSell = make("BtnSell", kSellButton, &UIBuildingPopup::OnClickSell);
    btnMotivate = make("BtnMotivate", kMotivateButton, &UIBuildingPopup::OnClickMotivate);
    btnPause = make("BtnPause", kPauseButton, &UIBuildingPopup::OnClickPause);
    tab_->RegisterButtonsIn(*this);
}

void UIBuildingPopup::OnEnable() {
    UIWindow::OnEnable();
    EnsureParts();
    subscriptions_.Add(Events::OnGeneratorChanged, [this](Generator& g) {
        if (dataID_ != 0 && g.ID() == dataID_) SetButtons();
    });
    subscriptions_.Add(Events::OnGeneratorSold, [this](Generator& g) {
        if (dataID_ == 0 || g.ID() != dataID_) return;
        dataID_ = 0;
        slot_.Reset();
        CloseSoon();
    });
    subscriptions_.Add(Events::OnTutorialStarted, [this] { SetButtons(); });
    subscriptions_.Add(Events::OnTutorialCompleted, [this] { SetButtons(); });
    subscriptions_.Add(Events::OnRewardedAdStatusChanged, [this] { SetButtons(); });
    GeneratorSlot* target = GeneratorSlot::WindowTarget();
    seenTarget_ = target;
    Set(target, true);
}

void UIBuildingPopup::OnDisable() {
    subscriptions_.Clear();
    closePending_ = false;
    UIWindow::OnDisable();
}

void UIBuildingPopup::CloseSoon() {
    auto* manager = Manager();
    // The prewarm opens every window without a building and closes it again itself.
    if (!manager || manager->isDuringPrewarm) return;
    if (IsOpen())
        manager->Close(*this, true);
    else if (gameObject().ActiveInHierarchy())
        // Still inside its opening: the manager has not counted it as open yet.
        closePending_ = true;
}

void UIBuildingPopup::Update() {
    if (closePending_) {
        closePending_ = false;
        if (auto* manager = Manager(); manager && IsOpen() && !manager->isDuringPrewarm)
            manager->Close(*this, true);
        return;
    }
    if (!IsOpen()) return;
    // A building asked for while the window is already open replaces the one shown.
    if (GeneratorSlot* target = GeneratorSlot::WindowTarget(); target && target != seenTarget_.Get()) {
        seenTarget_ = target;
        Set(target, true);
        return;
    }
    // The building went away without a sale being announced (its island was unloaded).
    if (dataID_ == 0 || !GetGenerator() || !slot_) {
        CloseSoon();
        return;
    }
    // The motivation countdown moves every frame.
    SetButtons();
}

void UIBuildingPopup::Set(GeneratorSlot* slot, bool animate) {
    EnsureParts();
    Generator* data = slot ? slot->GetGenerator() : nullptr;
    if (!slot || !data || !slot->Config()) {
        slot_.Reset();
        config_ = nullptr;
        dataID_ = 0;
        if (auto* tab = tab_.Get()) tab->Clear();
        SetButtons();
        CloseSoon();
        return;
    }
    slot_ = slot;
    config_ = slot->Config();
    dataID_ = data->ID();
    if (auto* tab = tab_.Get()) {
        tab->Set(slot, false);
        if (!animate) tab->SnapSliders();
    }
    SetButtons();
}

Generator* UIBuildingPopup::GetGenerator() const {
    if (!App::Player || dataID_ == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(dataID_);
    return it == datas.end() ? nullptr : &it->second;
}

GeneratorSlot* UIBuildingPopup::GetGeneratorSlot() const {
    return slot_.Get();
}

UIGeneratorTabComponent* UIBuildingPopup::GetGeneratorTabComponent() const {
    return tab_.Get();
}

std::string UIBuildingPopup::MotivateText() const {
    const Generator* data = GetGenerator();
    if (!data || !data->IsMotivationActive()) return Lang::GetText("Motivate");
    return IntExtensions::Time(Epoch::Duration(data->motivationEndTimestamp), false);
}

bool UIBuildingPopup::MotivationAvailable() const {
    if (!UIOfflineIncomePopup::watchRewardedAd) return false;
    // A service that reports readiness is asked; one that does not is trusted to try.
    return !AdsAvailability::HasReadyCheck() || AdsAvailability::IsRewardedReady();
}

void UIBuildingPopup::SetButtons() {
    EnsureParts();
    const Generator* data = GetGenerator();
    if (auto* sell = btnSell.Get()) {
        sell->gameObject().SetActive(InitialTutorialCompleted());
        sell->Set(Lang::GetText("Demolish"));
        sell->SetInteractable(data && !AnyTutorialRunning());
    }
    if (auto* motivate = btnMotivate.Get()) {
        motivate->Set(MotivateText());
        // While motivated the button only counts down.
        motivate->SetInteractable(data && !data->IsMotivationActive() && MotivationAvailable());
    }
    if (auto* pause = btnPause.Get()) {
        pause->Set(Lang::GetText(data && data->IsPaused ? "Resume" : "Pause"));
        pause->SetInteractable(data != nullptr);
    }
}

void UIBuildingPopup::OnClickSell() {
    const Generator* data = GetGenerator();
    if (!data || !config_ || AnyTutorialRunning()) return;
    const uint64_t id = dataID_;
    const std::string question = Lang::GetText("Are you sure you want to demolish ") +
                                 Lang::GetText(config_->title) + Lang::GetText("?");
    engine::Ref<UIBuildingPopup> self(this);
    auto* confirm = UIConfirmPopup::Show(
        Lang::GetText("Confirmation"), question, Lang::GetText("Yes"), Lang::GetText("No"), [self, id] {
            // A tutorial that started meanwhile keeps the building.
            if (AnyTutorialRunning()) return;
            if (auto* window = self.Get())
                if (auto* manager = window->Manager(); manager && window->IsOpen())
                    manager->Close(*window, true);
            if (App::Player) App::Player->generators.Sell(id);
        });
    if (!confirm) Log::Wrn(kLog + "No confirmation window: nothing is demolished");
}

void UIBuildingPopup::OnClickMotivate() {
    const Generator* data = GetGenerator();
    if (!data || data->IsMotivationActive()) return;
    const auto& watch = UIOfflineIncomePopup::watchRewardedAd;
    if (!watch) {
        Log::Wrn(kLog + "No rewarded advertisement is available");
        return;
    }
    const uint64_t id = dataID_;
    // Paid out: the building is motivated even when the window has closed meanwhile.
    watch(
        kAdPlacement, [] { Log::Wrn(kLog + "The advertisement was not shown"); },
        [id] {
            if (App::Player) App::Player->generators.Motivate(id, false);
        });
}

void UIBuildingPopup::OnClickPause() {
    const Generator* data = GetGenerator();
    if (!data || !App::Player) return;
    App::Player->generators.Pause(dataID_, !data->IsPaused);
}

void UIBuildingPopup::DescribeContent(nlohmann::ordered_json& content) const {
    const Generator* data = GetGenerator();
    content["generator"] = dataID_;
    content["template"] = config_ ? config_->id : 0;
    content["title"] = config_ ? Lang::GetText(config_->title) : std::string();
    content["paused"] = data && data->IsPaused;
    content["motivated"] = data && data->IsMotivationActive();
    content["motivateText"] = MotivateText();
    if (auto* sell = btnSell.Get()) content["sell"] = sell->Describe();
    if (auto* motivate = btnMotivate.Get()) content["motivate"] = motivate->Describe();
    if (auto* pause = btnPause.Get()) content["pause"] = pause->Describe();
    if (auto* tab = tab_.Get()) content["tab"] = tab->Describe();
}

}  // namespace archipel
