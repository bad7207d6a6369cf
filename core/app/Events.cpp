/*
 * Drops the handlers of every registered slot, then empties the journal.
 */
#include "core/app/Events.h"

namespace archipel {

void Events::ClearAll() {
    for (auto* slot : EventBase::All()) slot->Clear();
    EventJournal::Clear();
}

}  // namespace archipel
