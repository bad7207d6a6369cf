/*
 * Keeps a list of timed messages and works out their look on demand. The public calls that show
 * something go through Add, which drops expired entries and stamps the new one with real time;
 * Age, Progress, Alpha, Rise and Shake then derive from that stamp, so no animation state is
 * stored. While enabled, a finger-down listener records the last press, which Refuse uses as its
 * default place.
 */
#include "core/ui/UIFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Gestures.h"

namespace archipel {

void UIFeedback::OnEnable() {
    downListener_ = engine().Gestures().OnFingerDown(
        [this](const engine::Finger& finger) { lastPress_ = finger.screenPosition; });
}

void UIFeedback::OnDisable() {
    // The listener captures `this`, so it is removed by its handle before the handle is cleared.
    engine().Gestures().Remove(downListener_);
    downListener_ = 0;
}

void UIFeedback::Update() {
    Prune();
}

double UIFeedback::Now() const {
    return engine().Time().realTime;
}

void UIFeedback::Prune() {
    const double now = Now();
    // An entry ends exactly when its age reaches its duration; OfKind applies the same limit, so
    // it leaves out expired entries even before the next prune.
    std::erase_if(entries_, [now](const Entry& e) { return now - e.born >= e.duration; });
}

// The returned reference points into entries_ and holds only until the list next changes; callers
// use it at once to set `positive` or `counter`.
UIFeedback::Entry& UIFeedback::Add(Kind kind, std::string text, bool inWorld, const engine::Vec3& position,
                                   double duration) {
    Prune();
    Entry entry;
    entry.id = nextId_++;
    entry.kind = kind;
    entry.text = std::move(text);
    entry.inWorld = inWorld;
    entry.position = position;
    entry.born = Now();
    entry.duration = duration;
    entries_.push_back(std::move(entry));
    return entries_.back();
}

void UIFeedback::FloatAmount(const std::string& text, const engine::Vec3& screen, bool positive) {
    if (text.empty()) return;
    Add(Kind::Amount, text, false, screen, kAmountSeconds).positive = positive;
}

void UIFeedback::FloatAmountInWorld(const std::string& text, const engine::Vec3& world, bool positive) {
    if (text.empty()) return;
    Add(Kind::Amount, text, true, world, kAmountSeconds).positive = positive;
}

void UIFeedback::FloatAmountAtCounter(const std::string& text, int32_t counter, const engine::Vec3& offset) {
    if (text.empty()) return;
    // A negative counter means "not tied to a counter", so -2 is raised to 0 here.
    Add(Kind::Amount, text, false, offset, kAmountSeconds).counter = std::max(0, counter);
}

void UIFeedback::Refuse(const std::string& text, std::optional<engine::Vec3> screen) {
    if (text.empty()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.kind == Kind::Refusal; });
    // The place is the given point, else the last press, else the screen centre: (960, 540) on a
    // 1920 by 1080 screen.
    const engine::Vec3 at = screen.value_or(lastPress_.value_or(
        engine::Vec3{engine().ScreenWidth() * 0.5f, engine().ScreenHeight() * 0.5f, 0.f}));
    Add(Kind::Refusal, text, false, at, kRefusalSeconds).positive = false;
}

void UIFeedback::Note(const std::string& text) {
    if (text.empty()) return;
    Add(Kind::Note, text, false, {}, kNoteSeconds);
    size_t notes = 0;
    // The count includes the note just added. With three notes already up it is 4, so the loop
    // erases the first note it meets and stops at 3, stepping over amounts and refusals.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->kind == Kind::Note) ++notes;
    // The oldest notes give way to the new ones.
    for (auto it = entries_.begin(); it != entries_.end() && notes > kMaxNotes;) {
        if (it->kind == Kind::Note) {
            it = entries_.erase(it);
            --notes;
        } else {
            ++it;
        }
    }
}

// The pointers lead into entries_, so use them before anything is added, pruned or cleared.
std::vector<const UIFeedback::Entry*> UIFeedback::OfKind(Kind kind) const {
    std::vector<const Entry*> out;
    const double now = Now();
    for (const auto& entry : entries_)
        if (entry.kind == kind && now - entry.born < entry.duration) out.push_back(&entry);
    return out;
}

double UIFeedback::Age(const Entry& entry) const {
    return std::max(0.0, Now() - entry.born);
}

float UIFeedback::Progress(const Entry& entry) const {
    // Avoids dividing by zero: an entry without a duration counts as finished.
    if (entry.duration <= 0.0) return 1.f;
    return static_cast<float>(std::clamp(Age(entry) / entry.duration, 0.0, 1.0));
}

float UIFeedback::Alpha(const Entry& entry) const {
    // Fades over the last third of its life.
    const float p = Progress(entry);
    // At progress 0.9 the alpha is 0.1 * 3 = 0.3.
    return p < 2.f / 3.f ? 1.f : std::clamp((1.f - p) * 3.f, 0.f, 1.f);
}

float UIFeedback::Rise(const Entry& entry) const {
    const float p = Progress(entry);
    // Fast at first, then slowing: at half its life an entry has risen 46 * 0.75 = 34.5 pixels.
    return kRisePixels * (1.f - (1.f - p) * (1.f - p));
}

float UIFeedback::Shake(const Entry& entry) const {
    if (entry.kind != Kind::Refusal) return 0.f;
    const double age = Age(entry);
    if (age >= kShakeSeconds) return 0.f;
    // A few swings that die away.
    const double fade = 1.0 - age / kShakeSeconds;
    // Nine swings a second give about four in 0.45 s. Halfway through, the largest offset is down
    // to 4.5 pixels.
    return static_cast<float>(std::sin(age * 2.0 * 3.14159265358979 * 9.0) * kShakePixels * fade);
}

}  // namespace archipel
