#include "core/app/GM.h"
#include "core/app/Log.h"

namespace archipel {

// Until the arena is built there is nowhere to go.
void GM::OpenArena() {
    Log::Wrn("[GM] The arena is not available");
}

}  // namespace archipel
