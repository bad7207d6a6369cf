#pragma once

#include <map>

#include "core/configs/ScriptableConfig.h"
#include "core/ui/ButtonState.h"
#include "core/ui/ButtonType.h"
#include "core/ui/MButtonStateStyle.h"

namespace archipel {

// The looks of one button colour style, per state. Content keys the styles by state number
// ("0" normal, "1" pressed, "2" disabled).
class MButtonStateStyleConfig : public ConfigOf<MButtonStateStyleConfig> {
public:
    ButtonType type = ButtonType::Blue;
    std::map<ButtonState, MButtonStateStyle> styles;

    // The style of a state, or nothing when it is not authored.
    const MButtonStateStyle* Get(ButtonState state) const;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("styles", styles);
    }
};

}  // namespace archipel
