/*
 * Looks up a state's style in the authored map, null when absent.
 */
#include "core/ui/MButtonStateStyleConfig.h"

namespace archipel {

const MButtonStateStyle* MButtonStateStyleConfig::Get(ButtonState state) const {
    auto it = styles.find(state);
    return it == styles.end() ? nullptr : &it->second;
}

}  // namespace archipel
