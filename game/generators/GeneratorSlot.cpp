/*
 * Binds a placed building object to its record by id and, from then on, reacts to game events by
 * refreshing the parts that show. OnBuildingBuild must run first: it sets the id and config,
 * subscribes, registers the slot with the player's generators and creates the production
 * component, which Update then ticks each frame. Collecting takes a unit out of that component and
 * hands it to a pooled or newly instantiated worker. The record is looked up by id on each use, so
 * the methods that need it do nothing once it is gone. OnDisable takes down the subscriptions, the
 * registration and the component.
 */
#include "game/generators/GeneratorSlot.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/app/Vibrations.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioWrapper.h"
#include "core/common/Finite.h"
#include "core/common/MRnd.h"
#include "core/save/Player.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "engine/TransformTweens.h"
#include "engine/TweenEngine.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraShake.h"
#include "game/generators/BuildingParts.h"
#include "game/generators/BuildingPlot.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorComponent.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorsMainConfig.h"
#include "game/generators/GeneratorsManager.h"
#include "game/generators/UIClaimGenerator.h"
#include "game/generators/WorkerController.h"

namespace archipel {

namespace {
engine::Ref<GeneratorSlot>& WindowTargetRef() {
    static engine::Ref<GeneratorSlot> target;
    return target;
}
// The target outlives a single game run because it is a function-local static, so a reset hook
// empties it whenever the engine resets its statics.
const bool generatorSlotRegistered = [] {
    engine::Engine::AddStaticReset([] { WindowTargetRef().Reset(); });
    return true;
}();
}  // namespace

const std::string GeneratorSlot::kDefaultWorker = "Worker";

GeneratorSlot* GeneratorSlot::WindowTarget() {
    (void)generatorSlotRegistered;
    return WindowTargetRef().Get();
}

GeneratorSlot::GeneratorSlot() = default;

GeneratorSlot::~GeneratorSlot() = default;

// An empty path means the part is not authored. Callers must expect null and skip that part.
engine::GameObject* GeneratorSlot::Part(const std::string& path) const {
    return path.empty() ? nullptr : gameObject().Find(path);
}

// The result points into the manager's container, so fetch it again for each use instead of
// storing it. Id 0 means no building has been bound yet.
Generator* GeneratorSlot::GetGenerator() const {
    if (!App::Player || dataID_ == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(dataID_);
    return it == datas.end() ? nullptr : &it->second;
}

bool GeneratorSlot::IsMine(const Generator& generator) const {
    return dataID_ != 0 && generator.ID() == dataID_;
}

MonoBase* GeneratorSlot::LevelSlot() const {
    return levelSlot.Get();
}

UIClaimGenerator* GeneratorSlot::Badge() const {
    auto* badge = Part(uiClaim);
    return badge ? badge->GetComponent<UIClaimGenerator>() : nullptr;
}

// The config is kept as a pointer and must outlive its use here. The id has to be set before the
// refreshes at the end, since GetGenerator finds nothing without it.
void GeneratorSlot::OnBuildingBuild(Generator& data, const GeneratorConfig& config) {
    config_ = &config;
    dataID_ = data.ID();

    // Clearing first keeps a second build call from leaving two sets of handlers. The events reach
    // every subscribed slot, so handlers that carry a record, component or slot first check that
    // it is this one's.
    subscriptions_.Clear();
    subscriptions_.Add(Events::OnGeneratorChanged, [this](Generator& g) {
        if (!IsMine(g)) return;
        UpdateElements();
        SetContents();
    });
    subscriptions_.Add(Events::OnGeneratorSold, [this](Generator& g) {
        if (IsMine(g)) engine().Destroy(gameObject());
    });
    // No filter here: any research may matter, and UpdateElements returns early when the shown
    // index stays the same.
    subscriptions_.Add(Events::OnResearchLevelUp, [this](uint64_t) { UpdateElements(); });
    subscriptions_.Add(Events::OnBuildingModeChanged, [this] { UpdateBuildingUI(); });
    subscriptions_.Add(Events::OnGeneratorMotivated, [this](Generator& g) {
        if (!IsMine(g)) return;
        if (auto* fx = Part(fxMotivation)) fx->SetActive(true);
    });
    subscriptions_.Add(Events::OnGeneratorPaused, [this](Generator& g) {
        if (IsMine(g)) SetContents();
    });
    subscriptions_.Add(Events::OnGeneratorProducedItem, [this](GeneratorComponent& c) {
        if (&c == generatorComponent.get()) SetContents();
    });
    subscriptions_.Add(Events::OnGeneratorInventoryChanged, [this](Generator& g) {
        if (IsMine(g)) SetContents();
    });
    subscriptions_.Add(Events::OnWorkerSent, [this](GeneratorSlot& s) {
        if (&s == this) SetContents();
    });

    auto& generators = App::Player->generators;
    generators.AddSlot(this, dataID_);
    generatorComponent = std::make_unique<GeneratorComponent>();
    generatorComponent->Initialize(data, config, *this);

    // The search starts at the parent and stops at the nearest plot. If none is found,
    // DoorPosition falls back to the building's own position.
    for (auto* parent = gameObject().Parent(); parent; parent = parent->Parent())
        if (auto* plot = dynamic_cast<MonoBase*>(parent->GetComponent<BuildingPlot>())) {
            levelSlot = plot;
            break;
        }

    if (auto* fx = Part(fxMotivation)) fx->SetActive(data.IsMotivationActive());
    if (auto* badge = Badge()) badge->Initialize(config, *generatorComponent, *this);

    elements_.clear();
    gameObject().GetComponentsInChildren<BuildingElement>(elements_, true);
    std::vector<BuildingTweenTarget*> targets;
    gameObject().GetComponentsInChildren<BuildingTweenTarget>(targets, true);
    claimAnimations_.clear();
    for (auto* target : targets) {
        auto* animation = target->gameObject().GetComponent<BuildingClaimAnimation>();
        if (!animation) animation = &target->gameObject().AddComponent<BuildingClaimAnimation>();
        claimAnimations_.push_back(animation);
    }

    // The build tween: the building grows out of the plot while the camera shakes a little.
    authoredScale_ = transform().localScale;
    transform().localScale = {0.f, 0.f, 0.f};
    engine::Ref<GeneratorSlot> self(this);
    // OutBack overshoots the authored scale slightly before settling. The tween is linked to the
    // instance id that OnDisable passes to Kill.
    engine::TweenLocalScale(engine().Tweens(), gameObject(), authoredScale_, 0.2)
        .SetEase(engine::Ease::OutBack)
        .SetLink(InstanceId());
    if (GM::Camera)
        if (auto* shaker = GM::Camera->Shaker()) shaker->Shake(0.1, 0.5f);

    // The subscriptions report only later changes, so the starting look is applied by hand.
    UpdateBuildingUI();
    UpdateElements();
    SetContents();
}

void GeneratorSlot::Update() {
    if (generatorComponent) generatorComponent->Tick(static_cast<float>(engine().Time().deltaTime));
}

// Nothing here sets the slot up again on enable; it stays without a component and handlers until
// OnBuildingBuild runs again.
void GeneratorSlot::OnDisable() {
    subscriptions_.Clear();
    if (App::Player) App::Player->generators.RemoveSlot(this);
    // The production object goes with its building object: nothing keeps pointing at it.
    generatorComponent.reset();
    engine().Tweens().Kill(InstanceId());
}

engine::Vec3 GeneratorSlot::DoorPosition() const {
    if (auto* plot = dynamic_cast<const BuildingPlot*>(levelSlot.Get())) return plot->Doors();
    return transform().Position();
}

engine::Vec3 GeneratorSlot::DoorRndPosition() const {
    // One draw serves both x and z, so the offset lies on a diagonal: a draw of -1 gives (-1, 0,
    // -1).
    const float a = static_cast<float>(MRnd::presentationRng().Range(-2, 1));
    return DoorPosition() + engine::Vec3{a, 0.f, a};
}

// Does not check for a free worker place or raise OnWorkerSent; both callers do that around it.
bool GeneratorSlot::SendWorker() {
    auto* component = generatorComponent.get();
    Generator* data = GetGenerator();
    if (!component || !data || !App::Player) return false;
    const ItemAmount taken = component->Collect(1.0);
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    if (!(taken.amount > 0.0)) return false;

    const auto* main = App::Player->generators.mainConfig;
    const std::string& prefab = main && !main->workerPrefab.empty() ? main->workerPrefab : kDefaultWorker;
    std::string error;
    engine::GameObject* object = nullptr;
    // An idle worker is reused before a new one is instantiated. A missing template, an exception
    // and a template without the worker component all end in the single failure branch below.
    if (auto* idle = WorkerController::TakeIdle()) {
        object = &idle->gameObject();
    } else if (auto tmpl = engine().LoadTemplate(prefab, &error)) {
        try {
            object = &engine().Instantiate(*tmpl, nullptr);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    WorkerController* worker = object ? object->GetComponent<WorkerController>() : nullptr;
    if (!worker) {
        Log::Err("[GeneratorSlot] No worker from template '" + prefab + "': " + error);
        if (object) engine().Destroy(*object);
        // The unit stays at the building.
        data->producedAmount = Finite::Amount(data->producedAmount + taken.amount);
        return false;
    }
    // Counted only once a worker exists, so a failed spawn does not occupy a place.
    ++data->UsedWorkers;
    worker->OnSpawn(transform().Position(), DoorRndPosition(), taken,
                    static_cast<float>(data->WorkerSpeed.Value()), *data);
    Vibrations::VibrateWorkerSpawn();
    return true;
}

void GeneratorSlot::TryCollect() {
    Generator* data = GetGenerator();
    if (!generatorComponent || !data || !data->HasFreeWorkers()) return;
    if (SendWorker()) Events::OnWorkerSent.Raise(*this);
}

bool GeneratorSlot::TryCollectAll() {
    Generator* data = GetGenerator();
    if (!generatorComponent || !data || !data->HasFreeWorkers()) return false;
    // A barrack with a free place answers true without collecting a unit or sending a worker.
    if (config_ && config_->isBarrack) return true;
    // The free places are counted once, before any worker leaves. With 3 places and 2 ready units,
    // two workers go, the third attempt fails and the result is still true; with no unit ready it
    // is false.
    const int32_t rounds = data->FreeWorkersCount();
    bool sent = false;
    for (int32_t i = 0; i < rounds; ++i) {
        if (!SendWorker()) return sent;
        sent = true;
        Events::OnWorkerSent.Raise(*this);
    }
    return true;
}

void GeneratorSlot::Shake() {
    // Inactive targets are skipped but keep their index: if only the first and third are active,
    // they play with 0 and 2.
    for (size_t i = 0; i < claimAnimations_.size(); ++i)
        if (claimAnimations_[i]->gameObject().ActiveInHierarchy())
            claimAnimations_[i]->Play(static_cast<int>(i));
}

void GeneratorSlot::CollectTween() {
    Shake();
    AudioManager::PlayWrapperSFX(&AudioWrapper::buildingCollect);
}

void GeneratorSlot::OpenBuildingWindow() {
    if (auto* windows = WindowManager::Instance()) {
        // Set before opening, so the target is already in place while the window opens.
        WindowTargetRef() = this;
        windows->Open(WindowID::BuildingPopup);
    }
}

void GeneratorSlot::UpdateElements() {
    Generator* data = GetGenerator();
    if (!data || elements_.empty()) return;
    // With 3 elements, level 5 shows index 2 and level 0 shows index 0. The empty check above
    // matters because the upper bound would otherwise be -1, which std::clamp does not allow.
    const int32_t i =
        std::clamp(data->ProductionPerCycle.level, 0, static_cast<int32_t>(elements_.size()) - 1);
    if (i == lastElementIndex_) return;
    lastElementIndex_ = i;
    for (size_t k = 0; k < elements_.size(); ++k)
        elements_[k]->gameObject().SetActive(static_cast<int32_t>(k) == i);
}

void GeneratorSlot::SetContents() {
    Generator* data = GetGenerator();
    if (!data || !config_) return;
    // A pause overrides everything else. After that, a converter depends on being able to convert,
    // and other kinds on not being over capacity.
    working_ = !data->IsPaused && (config_->IsConverter() ? data->CanConvert() : !data->IsOverCapacity());
    if (auto* on = Part(contentWorking)) on->SetActive(working_);
    if (auto* off = Part(contentNotWorking)) off->SetActive(!working_);
}

void GeneratorSlot::UpdateBuildingUI() {
    if (auto* badge = Part(uiClaim)) badge->SetActive(GM::GetBuildingMode() == BuildingMode::Default);
}

}  // namespace archipel
