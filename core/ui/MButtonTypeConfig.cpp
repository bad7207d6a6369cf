/*
 * Scans the style references in list order, passing over those that resolve to nothing.
 */
#include "core/ui/MButtonTypeConfig.h"

namespace archipel {

const MButtonStateStyleConfig* MButtonTypeConfig::Get(ButtonType type) const {
    for (const auto& ref : configs) {
        const auto* config = ref.Get();
        if (config && config->type == type) return config;
    }
    return nullptr;
}

}  // namespace archipel
