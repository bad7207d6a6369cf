/*
 * Registers both button style configuration types with the given registry, which must outlive only
 * this call.
 */
#include "core/ui/UIKinds.h"

#include "core/configs/MasterConfig.h"
#include "core/ui/MButtonStateStyleConfig.h"
#include "core/ui/MButtonTypeConfig.h"

namespace archipel {

void RegisterUIKinds(ConfigKinds& kinds) {
    kinds.Register<MButtonStateStyleConfig>();
    kinds.Register<MButtonTypeConfig>();
}

}  // namespace archipel
