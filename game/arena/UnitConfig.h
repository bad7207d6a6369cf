#pragma once

#include <string>

#include "core/configs/ScriptableConfig.h"
#include "core/ui/IconSource.h"
#include "game/arena/UnitStats.h"

namespace archipel {

// A kind of army unit.
class UnitConfig : public ConfigOf<UnitConfig>, public IconSource {
public:
    // Display name; also the analytics name.
    std::string title;
    // The portrait shown in slots, popups and the arena bar.
    std::string avatar;
    // The template of the battle body (it carries the unit controller).
    std::string prefab;
    // The stats of a newly trained unit.
    UnitStats stats;

    // An item icon shows the unit's avatar (its name) without a frame.
    std::string IconSprite() const override { return avatar.empty() ? name : avatar; }
    bool IconFramed() const override { return false; }

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("avatar", avatar);
        v("prefab", prefab);
        v("stats", stats);
    }
};

}  // namespace archipel
