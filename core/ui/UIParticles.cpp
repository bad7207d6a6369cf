#include "core/ui/UIParticles.h"

namespace archipel {

}  // namespace archipel
