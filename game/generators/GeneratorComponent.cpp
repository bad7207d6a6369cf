#include "game/generators/GeneratorComponent.h"

#include <algorithm>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/Finite.h"
#include "core/save/Player.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"
#include "game/generators/GeneratorSlot.h"
#include "game/generators/GeneratorsManager.h"

namespace archipel {

namespace {
// The time an interval of `length` seconds ran past its end on the frame it ended: it counts
// toward the next interval, so a cycle or a dispatch interval lasts `length` seconds of play on
// average at any frame rate. Never more than one interval: a frame longer than the interval still
// ends one interval, not several.
float Overrun(float elapsed, float length) {
    const float over = elapsed - length;
    if (!(length > 0.f) || !(over > 0.f)) return 0.f;
    return over < length ? over : 0.f;
}
}  // namespace

GeneratorComponent::~GeneratorComponent() {
    // A later set-up of the same record may have replaced this one already.
    if (App::Player && App::Player->generators.GetComponent(dataID) == this)
        App::Player->generators.RemoveComponent(dataID);
}

void GeneratorComponent::Initialize(Generator& data, const GeneratorConfig& definition,
                                    GeneratorSlot& owner) {
    dataID = data.ID();
    config = &definition;
    slot = &owner;
    sendTimer = 0.f;
    timer = data.productionTimer;
    if (App::Player) App::Player->generators.AddComponent(this, dataID);
}

Generator* GeneratorComponent::Data() const {
    if (!App::Player || dataID == 0) return nullptr;
    auto& datas = App::Player->generators.datas;
    auto it = datas.find(dataID);
    return it == datas.end() ? nullptr : &it->second;
}

// Clamped to the current cycle length. If the length drops from 12 to 8 while the timer is at 10,
// this gives 8, so Tick treats the cycle as complete.
float GeneratorComponent::Timer() const {
    const Generator* data = Data();
    if (!data) return 0.f;
    const float length = static_cast<float>(data->ProductionTime.Value());
    return std::clamp(timer, 0.f, std::max(length, 0.f));
}

float GeneratorComponent::Progress() const {
    const Generator* data = Data();
    if (!data) return 0.f;
    const float length = static_cast<float>(data->ProductionTime.Value());
    if (!(length > 0.f)) return 1.f;
    return std::clamp(timer / length, 0.f, 1.f);
}

double GeneratorComponent::ProducedAmount() const {
    const Generator* data = Data();
    return data ? data->producedAmount : 0.0;
}

void GeneratorComponent::SetProducedAmount(double amount) {
    if (Generator* data = Data()) data->producedAmount = Finite::Amount(amount);
}

void GeneratorComponent::Tick(float deltaTime) {
    Generator* data = Data();
    if (!data || data->IsPaused || !config || config->isBarrack) return;
    const bool converter = config->IsConverter();
    if (converter) data->TryAddRequiredItems();

    // Dispatch runs even while the building is full.
    const float sendRate = static_cast<float>(data->WorkerSentRate.Value());
    if (sendRate <= sendTimer) {
        sendTimer = Overrun(sendTimer, sendRate);
        if (slot) slot->TryCollect();
        data = Data();
        if (!data) return;
    }
    sendTimer += deltaTime;

    if (data->IsOverCapacity()) return;
    const float cycle = static_cast<float>(data->ProductionTime.Value());
    if (Timer() >= cycle) {
        timer = Overrun(timer, cycle);
        // Never negative nor infinite, whatever the figure.
        data->producedAmount = Finite::Amount(data->producedAmount + data->ProductionPerCycle.Value());
        data->inventory.items.clear();
        // By index: a listener may add another (the list is not copied on every cycle).
        for (size_t i = 0; i < OnProduced.size(); ++i)
            if (OnProduced[i]) OnProduced[i]();
        Events::OnGeneratorProducedItem.Raise(*this);
        data = Data();
        if (!data) return;
    }
    if (!converter || data->CanConvert())
        timer = Timer() + (data->IsMotivationActive() ? 2.f * deltaTime : deltaTime);
    data->productionTimer = Timer();
}

ItemAmount GeneratorComponent::Collect(double amount) {
    Generator* data = Data();
    if (!data || !config) return {};
    const float taken = Finite::Float(std::min(amount, data->producedAmount));
    // Catches an empty building and a zero or negative request; the caller then gets the item id
    // with amount 0.
    if (!(taken > 0.f)) return {config->producedItem.id, 0.0};
    data->producedAmount -= static_cast<double>(taken);
    return {config->producedItem.id, static_cast<double>(taken)};
}

}  // namespace archipel
