#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/Singleton.h"
#include "engine/Math.h"

namespace archipel {

// The short answers the screen gives to the player's actions: amounts that float up where they
// were gained ("+18"), refusals shown where the player clicked (a short message that shakes), and
// notes at the foot of the screen ("Screenshot saved"). Plain entries on real time that a
// front-end draws; the game only adds them.
class UIFeedback : public Singleton<UIFeedback> {
public:
    enum class Kind { Amount, Refusal, Note };

    static constexpr double kAmountSeconds = 1.4;
    static constexpr double kRefusalSeconds = 1.8;
    static constexpr double kNoteSeconds = 3.0;
    static constexpr double kShakeSeconds = 0.45;
    static constexpr float kShakePixels = 9.f;
    static constexpr float kRisePixels = 46.f;
    // Notes kept on screen at once; older ones give way.
    static constexpr size_t kMaxNotes = 3;

    struct Entry {
        uint64_t id = 0;
        Kind kind = Kind::Amount;
        // Game text; rich text tags allowed.
        std::string text;
        // A world point (inWorld), screen pixels, or (counter 0 or above) an offset in pixels from
        // the HUD counter of that number (whose place only the front-end knows).
        bool inWorld = false;
        int32_t counter = -1;
        engine::Vec3 position;
        double born = 0.0;  // real time
        double duration = 0.0;
        // Good news or bad (an amount lost is drawn in red).
        bool positive = true;
    };

    // An amount gained, floating up from a screen point or a world point.
    void FloatAmount(const std::string& text, const engine::Vec3& screen, bool positive = true);
    void FloatAmountInWorld(const std::string& text, const engine::Vec3& world, bool positive = true);
    void FloatAmountAtCounter(const std::string& text, int32_t counter, const engine::Vec3& offset);
    // A refusal at a screen point (the last press when none is given); a new refusal replaces the
    // one still shown, so repeated clicks do not pile up.
    void Refuse(const std::string& text, std::optional<engine::Vec3> screen = {});
    void Note(const std::string& text);

    // The entries still shown now, oldest first.
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<const Entry*> OfKind(Kind kind) const;
    double Age(const Entry& entry) const;
    // 0 ... 1 of the entry's life.
    float Progress(const Entry& entry) const;
    // Fully visible for most of its life, then fading to 0.
    float Alpha(const Entry& entry) const;
    // How far an amount has risen, in pixels (eased out).
    float Rise(const Entry& entry) const;
    // The sideways offset of a refusal's shake, in pixels; 0 once the shake is over.
    float Shake(const Entry& entry) const;

    // Where the player last pressed (mouse or finger), in screen pixels.
    std::optional<engine::Vec3> LastPress() const { return lastPress_; }
    void SetLastPress(const engine::Vec3& screen) { lastPress_ = screen; }

    void Clear() { entries_.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Entry& Add(Kind kind, std::string text, bool inWorld, const engine::Vec3& position, double duration);
    double Now() const;
    void Prune();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    std::optional<engine::Vec3> lastPress_;
    uint64_t downListener_ = 0;
};

}  // namespace archipel
