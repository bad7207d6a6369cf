#include "core/ui/UIAnimationClip.h"

namespace archipel {

}  // namespace archipel
