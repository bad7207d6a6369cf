/*
 * Holds what one unit portrait shows and turns it into a window row. Set stores the picture and
 * count text at once, while Row looks the kind up again for its name and title.
 */
#include "game/arena/UIUnitAvatar.h"

#include "core/configs/MasterConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "game/arena/UnitConfig.h"

namespace archipel {

namespace {

// Null without a registry or for id 0, so callers must test the result.
const UnitConfig* KindOf(uint64_t id) {
    const auto* registry = MasterConfig::Current();
    return registry && id != 0 ? registry->Get<UnitConfig>(id) : nullptr;
}

}  // namespace

std::string UIUnitAvatar::CountText(int32_t count, bool isDead) {
    if (count == 0) return {};
    return LanguageExtensions::Format(isDead ? "-{0}" : "{0}", count);
}

void UIUnitAvatar::Set(uint64_t id, bool isDead, int32_t count) {
    shown = true;
    unitConfigID = id;
    objDead = isDead;
    txtUnitsLost = CountText(count, isDead);
    const UnitConfig* kind = KindOf(id);
    avatar = kind ? kind->avatar : std::string();
}

// Assigning a fresh object also clears the id and the dead flag, so nothing of the former unit
// remains.
void UIUnitAvatar::Hide() {
    *this = UIUnitAvatar{};
}

DisplayRow UIUnitAvatar::Row() const {
    DisplayRow row;
    const UnitConfig* kind = KindOf(unitConfigID);
    row.key = kind ? kind->name : std::to_string(unitConfigID);
    row.picture = avatar;
    row.label = kind ? Lang::GetText(kind->title) : std::string();
    row.value = txtUnitsLost;
    if (objDead) {
        row.enabled = false;
        row.whyNot = Lang::GetText("Dead");
    }
    return row;
}

void UIUnitAvatar::Fill(std::vector<UIUnitAvatar>& avatars, const std::vector<std::pair<uint64_t, int32_t>>& groups,
                        bool isDead) {
    // The portraits set the loop's length: with 5 portraits and 3 groups, indices 0 to 2 are set
    // and 3 and 4 hidden.
    for (size_t i = 0; i < avatars.size(); ++i) {
        if (i < groups.size())
            avatars[i].Set(groups[i].first, isDead, groups[i].second);
        else
            avatars[i].Hide();
    }
}

}  // namespace archipel
