/*
 * Offers the two ways into the island's monster fight and describes itself for display.
 * Availability is tested twice: the buttons' callbacks return a reason text, empty when the fight
 * can start, and the play methods test the state again and throw. The normal fight starts within
 * the call, the boosted one later, from the advertisement's callback. Either way the popup closes
 * only once the fight has started.
 */
#include "game/arena/UIMonsterFightPopup.h"

#include <stdexcept>

#include "core/app/Log.h"
#include "core/common/NumberUtils.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/ui/AdsAvailability.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "game/arena/MiniGameMonsterFight.h"
#include "game/rewards/Ads.h"

namespace archipel {

namespace {

// Turns a missing fight into an exception, so the play methods can use the reference without a
// null test. The button callbacks ask Current() themselves, because there a missing monster is an
// ordinary answer.
MiniGameMonsterFight& RequireFight() {
    auto* game = MiniGameMonsterFight::Current();
    if (!game) throw std::runtime_error("there is no monster on this island");
    return *game;
}

}  // namespace

UIMonsterFightPopup::UIMonsterFightPopup() {
    auto& normal = AddButton(
        "PlayNormal", [this](const std::vector<std::string>&) { PlayNormal(); }, "Fight");
    normal.unavailable = [] {
        auto* game = MiniGameMonsterFight::Current();
        if (!game) return Lang::GetText("No monster here");
        return game->IsActive() ? Lang::GetText("A fight is running") : std::string();
    };
    auto& boosted = AddButton(
        "PlayBoosted", [this](const std::vector<std::string>&) { PlayBoosted(); }, "Boosted fight");
    boosted.unavailable = [] {
        auto* game = MiniGameMonsterFight::Current();
        if (!game) return Lang::GetText("No monster here");
        if (game->IsActive()) return Lang::GetText("A fight is running");
        // Needs both a function that shows the advertisement and one that is ready. The running
        // fight is tested first, so its reason wins when both apply.
        const bool ready = Ads::watchRewarded && AdsAvailability::IsRewardedReady();
        return ready ? std::string() : Lang::GetText("No advertisement available");
    };
}

// A percentage of 25 is shown as 25 x 10 / 100 = 2.5.
std::string UIMonsterFightPopup::PerTapText(float pct) {
    // In single precision, as the popup has always shown it.
    const float shown = pct * 10.f / 100.f;
    return LanguageExtensions::Format(kPerTap, NumberUtils::Format(static_cast<double>(shown)));
}

std::string UIMonsterFightPopup::NormalTapText() {
    return PerTapText(MiniGameMonsterFight::Options().ipsPctPerTap);
}

std::string UIMonsterFightPopup::AdTapText() {
    return PerTapText(MiniGameMonsterFight::Options().ipsPctPerTabAd);
}

void UIMonsterFightPopup::PlayNormal() {
    const auto started = RequireFight().Play(false);
    // A refusal leaves here with Play's own reason as the text, and the popup stays open because
    // the close below is not reached.
    if (!started) throw std::runtime_error(started.Reason());
    OnClickClose();
}

void UIMonsterFightPopup::PlayBoosted() {
    auto& game = RequireFight();
    if (game.IsActive()) throw std::runtime_error("a monster fight is running already");
    const Ads::Watcher watch = Ads::watchRewarded;
    if (!watch) throw std::runtime_error("no advertisement is available");
    // The callback runs when the popup may already be gone, so it holds a Ref and asks it again
    // instead of using `this`.
    engine::Ref<UIMonsterFightPopup> self(this);
    watch(
        kAdPlacement, [] { Log::Wrn("[UIMonsterFightPopup] The advertisement was not shown"); },
        [self] {
            // Paid out: the boosted fight, unless one started meanwhile.
            auto* fight = MiniGameMonsterFight::Current();
            // A refused start ends quietly and leaves the popup open.
            if (!fight || !fight->Play(true)) return;
            if (auto* popup = self.Get(); popup && popup->IsOpen()) popup->OnClickClose();
        });
}

void UIMonsterFightPopup::DescribeContent(nlohmann::ordered_json& out) const {
    const auto options = MiniGameMonsterFight::Options();
    out["txtNormalTap"] = NormalTapText();
    out["txtAdTap"] = AdTapText();
    out["ipsPctPerTap"] = options.ipsPctPerTap;
    out["ipsPctPerTabAd"] = options.ipsPctPerTabAd;
    out["duration"] = options.duration;
}

WindowDisplay UIMonsterFightPopup::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr;
    display.title = Lang::GetText("Monster attack!");
    display.text = LanguageExtensions::Format("Tap the monster as fast as you can for {0} seconds!",
                                              MiniGameMonsterFight::Options().duration);
    DisplayButton normal = DisplayButtonOf("PlayNormal");
    // The price field carries the per-tap text here, not a cost.
    normal.price = NormalTapText();
    display.buttons.push_back(std::move(normal));
    DisplayButton boosted = DisplayButtonOf("PlayBoosted", DisplayButtonStyle::Secondary);
    boosted.price = AdTapText();
    display.buttons.push_back(std::move(boosted));
    return display;
}

}  // namespace archipel
