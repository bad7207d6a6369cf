#pragma once

#include <cstdint>

#include "core/app/MonoBase.h"

namespace archipel {

// Reads the player record at start and writes it at every save moment.
class SaveManager : public engine::ComponentOf<SaveManager, MonoBase> {
public:
    void Load();
    void Save();

    // Saves written this run.
    int32_t saveCount = 0;
};

}  // namespace archipel
