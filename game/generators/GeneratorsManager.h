#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/configs/DataHolder.h"
#include "game/generators/Generator.h"
#include "game/generators/GeneratorConfig.h"

namespace archipel {

class GeneratorComponent;
class GeneratorSlot;
class GeneratorsMainConfig;
class PortComponent;
class StackComponent;

// Every building of the player on every island; any number per building kind.
class GeneratorsManager : public DataHolder<Generator, GeneratorConfig> {
public:
    // Template ids of the building kinds bought at least once.
    std::vector<uint64_t> seen;

    // --- run time, not saved
    // Production objects registered on this run, by record id.
    std::map<uint64_t, GeneratorComponent*> components;
    // Building objects placed in the loaded island, by record id.
    std::map<uint64_t, GeneratorSlot*> slots;
    const GeneratorsMainConfig* mainConfig = nullptr;
    // The storage and the port of the island loaded last; each registers itself when created
    // and clears its entry when destroyed.
    StackComponent* stack = nullptr;
    PortComponent* port = nullptr;

    GeneratorsManager() { useOneInstancePerConfig = false; }

    void Initialize() override;

    template <class V>
    void Fields(V& v) {
        v("seen", seen);
        DataHolder::Fields(v);
    }
};

}  // namespace archipel
