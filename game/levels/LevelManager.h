#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/common/ActionResult.h"
#include "core/items/Price.h"
#include "engine/Routine.h"
#include "game/generators/IslandSlots.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelSlotData.h"

namespace archipel {

class LevelsConfig;
class LevelTemplate;
class LevelSlotComponent;

// The islands the player has unlocked, the building slots bought on them, and the one island
// scene that is loaded at a time. The buildings are placed in the slots through IslandSlots.
class LevelManager : public IslandSlots {
public:
    // Template id of the island loaded last.
    uint64_t lastPlayedLevelTplID = 0;
    // In purchase order.
    std::vector<LevelSlotData> levelSlotDatas;
    // In unlock order.
    std::vector<LevelData> levelDatas;

    // Takes the islands configuration and unlocks the islands that start unlocked.
    void Initialize();
    const LevelsConfig* Config() const { return levelsConfig_; }

    bool Unlock(uint64_t levelTplID);
    bool IsLevelUnlocked(uint64_t levelTplID) const;
    LevelData* GetLevelData(uint64_t id);
    const LevelTemplate* GetLevelTemplate(uint64_t id) const;
    int32_t GetLevelTemplateIndex(uint64_t id) const;
    std::vector<LevelTemplate> GetAllLevelTemplates() const;

    // Buys the building slot of the current island; refused, with the reason, when nothing was
    // bought.
    ActionResult BuyLevelSlot(int32_t slotIndex, bool pay);
    bool IsSlotBought(int32_t slotIndex) const;
    LevelSlotData* GetLevelSlotData(int32_t slotIndex);
    // The price of the next slot on the current island (empty when no island is loaded).
    Price GetSlotPrice() const;

    // Routines for the scheduler: load an island scene (unloading the current one first), and
    // unload the current one.
    engine::Routine LoadLevel(uint64_t levelTplID, std::function<void()> onComplete = nullptr);
    engine::Routine UnloadCurrentLevel();
    // After the boot's first island: the intro, then the game opens up.
    void OnLevelLoaded();
    // Where the island intro stands: it ends when the camera's intro zoom completes.
    void OnIntroComplete();

    const LevelTemplate* CurrentLevelTemplate() const { return currentTemplate_; }
    // Template id of the island loaded now (0 while none is).
    uint64_t CurrentLevelId() const { return currentLevelId_; }
    LevelData* CurrentLevelData();

    uint64_t LoadedIsland() const override;
    bool SlotBought(uint64_t mapID, int32_t slotIndex) const override;
    uint64_t SlotBuilding(uint64_t mapID, int32_t slotIndex) const override;
    void SetSlotBuilding(uint64_t mapID, int32_t slotIndex, uint64_t dataID, uint64_t templateID) override;
    const std::string& LoadedScene() const { return loadedScene_; }
    // The island's intro runs: the game opens up when it ends.
    bool IntroPlaying() const { return introPlaying_; }
    // Progress of the loading routine, 0 to 1.
    float LoadProgress() const { return progress_; }

    // The building-slot objects of the loaded island.
    static void AddSlotComponent(LevelSlotComponent* slot);
    static void RemoveSlotComponent(LevelSlotComponent* slot);
    static LevelSlotComponent* GetSlotCompoenent(int32_t slotIndex);
    static const std::vector<LevelSlotComponent*>& SlotComponents();

    template <class V>
    void Fields(V& v) {
        v("lastPlayedLevelTplID", lastPlayedLevelTplID);
        v("levelSlotDatas", levelSlotDatas);
        v("levelDatas", levelDatas);
    }

private:
    // The island's starting slots become bought the first time it loads.
    void GrantStartingSlots();
    // The first record of slot `slotIndex` on island `mapID`; none for island 0.
    const LevelSlotData* FindSlot(uint64_t mapID, int32_t slotIndex) const;

    const LevelsConfig* levelsConfig_ = nullptr;
    const LevelTemplate* currentTemplate_ = nullptr;
    uint64_t currentLevelId_ = 0;
    std::string loadedScene_;
    bool firstLoad_ = true;
    bool introPlaying_ = false;
    float progress_ = 0.f;
};

}  // namespace archipel
