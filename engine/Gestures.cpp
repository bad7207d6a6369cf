/*
 * Keeps the list of pressed fingers and tells listeners about them. Down, Move and Up edit that
 * list, Update ages it, and Raise passes a copied finger to one listener list. The four lists
 * share one id counter, so Remove needs nothing but the id.
 */
#include "engine/Gestures.h"

#include <algorithm>

namespace archipel::engine {

uint64_t Gestures::Add(std::vector<Entry>& list, Listener listener) {
    const uint64_t id = nextId_++;
    list.push_back({id, std::move(listener)});
    return id;
}

void Gestures::Remove(uint64_t id) {
    for (auto* list : {&down_, &update_, &up_, &tap_})
        list->erase(std::remove_if(list->begin(), list->end(), [id](const Entry& e) { return e.id == id; }),
                    list->end());
}

void Gestures::Raise(const std::vector<Entry>& list, const Finger& finger) {
    // Listeners may subscribe or unsubscribe while they are told: walk a copy of the ids.
    std::vector<uint64_t> ids;
    ids.reserve(list.size());
    for (const auto& e : list) ids.push_back(e.id);
    const Finger copy = finger;
    for (uint64_t id : ids) {
        // Looking the id up again skips a listener that an earlier one removed; one added
        // meanwhile waits for the next event.
        auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (it != list.end()) it->listener(copy);
    }
}

Finger* Gestures::Get(int32_t index) {
    for (auto& f : fingers_)
        if (f.index == index) return &f;
    return nullptr;
}

// On a 1440-pixel-high screen, 20 pixels become 10.
float Gestures::Scaled(const Vec3& a, const Vec3& b) const {
    return (a - b).Length() * (720.f / screenHeight_);
}

void Gestures::Down(int32_t index, const Vec3& screen, bool overGui) {
    // A second press without a release first ends the old finger, with its up event and perhaps a
    // tap.
    if (Get(index)) Up(index, screen);
    Finger finger;
    finger.index = index;
    finger.screenPosition = screen;
    finger.startScreenPosition = screen;
    finger.startedOverGui = overGui;
    fingers_.push_back(finger);
    Raise(down_, finger);
}

void Gestures::Move(int32_t index, const Vec3& screen) {
    if (Finger* f = Get(index)) {
        f->screenPosition = screen;
        f->scaledSwipeDelta = Scaled(screen, f->startScreenPosition);
    }
}

void Gestures::Up(int32_t index, const Vec3& screen) {
    Finger* f = Get(index);
    if (!f) return;
    f->screenPosition = screen;
    f->scaledSwipeDelta = Scaled(screen, f->startScreenPosition);
    // The erase below invalidates f, so listeners get this copy; by then the finger has left the
    // list.
    const Finger finger = *f;
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [index](const Finger& x) { return x.index == index; }),
                   fingers_.end());
    Raise(up_, finger);
    // The distance is measured from the start point, not along the track, so a finger that strays
    // and returns in time still taps.
    if (finger.age <= tapMaxSeconds && finger.scaledSwipeDelta <= tapMaxScaledDelta) Raise(tap_, finger);
}

void Gestures::Update(double realSeconds) {
    if (fingers_.empty()) return;
    std::vector<Finger> current;
    for (auto& f : fingers_) {
        f.age += realSeconds;
        current.push_back(f);
    }
    // Listeners may press or release fingers here, so the loop walks the snapshot.
    for (const auto& f : current) Raise(update_, f);
}

}  // namespace archipel::engine
