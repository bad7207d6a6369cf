#include "core/ui/UIGraphic.h"

namespace archipel {

}  // namespace archipel
