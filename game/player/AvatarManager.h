#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/ActionResult.h"
#include "core/configs/DataHolder.h"
#include "game/player/Avatar.h"
#include "game/player/AvatarConfig.h"

namespace archipel {

class MasterConfig;

// The avatars the player owns and the one shown.
class AvatarManager : public DataHolder<Avatar, AvatarConfig> {
public:
    // Configuration id of the selected avatar; 0 = none yet.
    uint64_t selectedAvatarID = 0;

    void Initialize() override;
    void OnDataPrepared(Avatar& avatar) override;
    void OnAllDataPrepared() override;

    // Shows this avatar from now on; refused, with nothing changed, for an id the content does not
    // have or an avatar not owned.
    ActionResult Select(uint64_t id);
    // Pays the price and owns the avatar; refused when owned already, unknown or unaffordable.
    ActionResult Buy(uint64_t id);
    // The configuration; the first record's for an unknown id (logged).
    const AvatarConfig* GetAvatar(uint64_t id) const;
    const AvatarConfig* GetDeafultAvatar() const;
    const AvatarConfig* GetRandom() const;
    bool IsBought(uint64_t id) const;
    const AvatarConfig* Selected() const { return GetAvatar(selectedAvatarID); }

    // The loader's check: avatars are authored with at least one default among them.
    static std::optional<std::string> CheckContent(const MasterConfig& registry);

    template <class V>
    void Fields(V& v) {
        v("selectedAvatarID", selectedAvatarID);
        DataHolder::Fields(v);
    }

private:
    uint64_t FirstDefaultID() const;
};

}  // namespace archipel
