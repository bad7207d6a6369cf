#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/MonoBase.h"

namespace archipel {

// A place on the world map. It shows its unlocked or its locked look by whether its island is
// unlocked; a click on it starts an arena battle, whichever island it names. The looks are
// child objects named by path.
class WorldMapLevelSlot : public engine::ComponentOf<WorldMapLevelSlot, MonoBase> {
public:
    uint64_t levelTplID = 0;
    // The place's name as the map shows it (a translation key).
    std::string title;
    std::string contentLocked = "Locked";
    std::string contentUnlocked = "Unlocked";

    bool IsUnlocked() const;
    void Refresh();
    void OnClick();

    // Every slot of the loaded scenes, in scene order.
    static std::vector<WorldMapLevelSlot*> All();

    template <class V>
    void Fields(V& v) {
        v("levelTplID", levelTplID);
        v("title", title);
        v("contentLocked", contentLocked);
        v("contentUnlocked", contentUnlocked);
    }

protected:
    void OnEnable() override;
};

}  // namespace archipel
