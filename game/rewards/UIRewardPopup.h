#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/items/Reward.h"
#include "core/ui/UIWindow.h"
#include "engine/Tween.h"

namespace archipel {

// The popup that shows earned rewards and grants them 0.05 s (real time) after it appears:
// what is listed is exactly what is added.
class UIRewardPopup : public engine::ComponentOf<UIRewardPopup, UIWindow> {
public:
    // What one icon of the popup shows.
    struct Icon {
        bool visible = false;
        uint64_t itemID = 0;
        double amount = 0.0;
        std::string kind;
    };
    std::vector<Icon> icons;

    // One reward as shown and granted. Item rewards with a random amount are drawn once here, so
    // the amount shown is the amount granted.
    class Entry {
    public:
        explicit Entry(const Reward& reward);
        Reward& Get() const { return fixed_ ? *fixed_ : *source_; }
        // Granted by the operation that earned it: the popup only shows it.
        bool alreadyGranted = false;

    private:
        Reward* source_;
        std::unique_ptr<Reward> fixed_;
    };

    // Shared by every opening of the popup.
    static std::vector<Entry>& rewardsList();

    UIRewardPopup();

    // Makes the list hold exactly this reward / these rewards, then fills the icons. When this
    // opening has already granted its list, the new rewards wait for the next opening instead.
    void Set(const Reward& reward);
    void Set(const std::vector<const Reward*>& rewards);

    // Opens the popup with these rewards, or queues them when the popup is busy with others or
    // cannot open now; queued rewards are shown and granted in turn, none is lost.
    static void Show(const std::vector<const Reward*>& rewards);
    static size_t QueuedBatches();
    // Grants these rewards at once, in the order the popup grants, and returns them as granted
    // entries (random amounts drawn once) for ShowGranted.
    static std::vector<Entry> GrantNow(const std::vector<const Reward*>& rewards);
    // Shows rewards that were granted already; whether the popup opens, waits or cannot open
    // changes nothing the player holds.
    static void ShowGranted(std::vector<Entry> entries);
    bool Granted() const { return granted_; }

    template <class V>
    void Fields(V& v) {
        UIWindow::Fields(v);
        v("iconCount", iconCount_);
    }
    void Load(const nlohmann::json& fields) override;
    void DescribeContent(nlohmann::ordered_json& content) const override;
    // A row per reward shown: its picture, name and amount; "Claim" closes.
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillIcons();
    void Grant();
    static void ShowNextQueued(int attempts);

    engine::Tween grantCall_;
    bool granted_ = false;
    // The authored number of icons; without one the popup keeps as many as it has.
    std::optional<int32_t> iconCount_;
};

}  // namespace archipel
