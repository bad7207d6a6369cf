/*
 * Keeps the program-wide list of event slots and the journal of recent raises. A slot enters the
 * list on construction and leaves it on destruction, and the first one registers the engine reset
 * that empties them all.
 */
#include "core/app/Event.h"

#include <mutex>

#include "engine/Engine.h"

namespace archipel {

namespace {
// A function-local static is built on first use, so slots constructed during static initialisation
// in other files find the list ready.
std::vector<EventBase*>& Registry() {
    static std::vector<EventBase*> all;
    return all;
}
std::deque<EventJournal::Entry>& JournalEntries() {
    static std::deque<EventJournal::Entry> entries;
    return entries;
}
}  // namespace

bool EventJournal::enabled = false;

void EventJournal::Record(const char* name, nlohmann::json argument) {
    auto& entries = JournalEntries();
    entries.push_back({name, std::move(argument)});
    if (entries.size() > kKept) entries.pop_front();
}

std::vector<EventJournal::Entry> EventJournal::Last(size_t count) {
    const auto& entries = JournalEntries();
    // Without the clamp, asking for 50 entries when 12 are kept would step before the beginning.
    count = std::min(count, entries.size());
    return {entries.end() - static_cast<std::ptrdiff_t>(count), entries.end()};
}

void EventJournal::Clear() {
    JournalEntries().clear();
}

EventBase::EventBase(const char* name) : name_(name) {
    Registry().push_back(this);
    // Every engine that shuts down leaves the slots empty for the next run.
    static const bool registered = [] {
        engine::Engine::AddStaticReset([] {
            for (auto* slot : Registry()) slot->Clear();
            EventJournal::Clear();
        });
        return true;
    }();
    (void)registered;
}

EventBase::~EventBase() {
    std::erase(Registry(), this);
}

const std::vector<EventBase*>& EventBase::All() {
    return Registry();
}

}  // namespace archipel
