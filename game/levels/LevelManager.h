#pragma once

#include <cstdint>
#include <vector>

#include "game/levels/LevelData.h"
#include "game/levels/LevelSlotData.h"

namespace archipel {

class LevelsConfig;

// The islands the player has unlocked and the building slots bought on them.
class LevelManager {
public:
    // Template id of the island loaded last.
    uint64_t lastPlayedLevelTplID = 0;
    // In purchase order.
    std::vector<LevelSlotData> levelSlotDatas;
    // In unlock order.
    std::vector<LevelData> levelDatas;

    // Takes the islands configuration from the registry.
    void Initialize();

    const LevelsConfig* Config() const { return levelsConfig_; }

    template <class V>
    void Fields(V& v) {
        v("lastPlayedLevelTplID", lastPlayedLevelTplID);
        v("levelSlotDatas", levelSlotDatas);
        v("levelDatas", levelDatas);
    }

private:
    const LevelsConfig* levelsConfig_ = nullptr;
};

}  // namespace archipel
