#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/items/ItemAmount.h"

namespace archipel {

class Generator;
class GeneratorConfig;
class GeneratorSlot;

// The production object of one placed building: advances its cycle once per frame and
// dispatches its workers. Owned by its building object; it leaves the generators manager's
// registry when it goes, so the registry never points at a building that is gone.
class GeneratorComponent {
public:
    // Seconds since the last dispatch attempt.
    float sendTimer = 0.f;
    const GeneratorConfig* config = nullptr;
    // Looked up by id through the generators manager, so a sold record is never reached.
    uint64_t dataID = 0;
    GeneratorSlot* slot = nullptr;
    // Seconds elapsed in the current cycle.
    float timer = 0.f;
    // Called when a cycle completes.
    std::vector<std::function<void()>> OnProduced;

    GeneratorComponent() = default;
    GeneratorComponent(const GeneratorComponent&) = delete;
    GeneratorComponent& operator=(const GeneratorComponent&) = delete;
    ~GeneratorComponent();

    void Initialize(Generator& data, const GeneratorConfig& definition, GeneratorSlot& owner);

    Generator* Data() const;
    const GeneratorConfig* Config() const { return config; }
    bool IsActive() const { return Data() != nullptr; }
    float Timer() const;
    float Progress() const;
    // The same for a cycle of `productionTime` seconds (the record's ProductionTime.Value()).
    float ProgressFor(double productionTime) const;
    double ProducedAmount() const;
    void SetProducedAmount(double amount);

    // One frame of `deltaTime` seconds.
    void Tick(float deltaTime);
    // Takes up to `amount` produced units out of the building.
    ItemAmount Collect(double amount);
};

}  // namespace archipel
