#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/archipel/console/Console.h"
#include "core/app/Event.h"

namespace archipel::sim {

using Json = Console::Json;

// The currencies the simulator reads.
constexpr uint64_t kCoins = 100001;
constexpr uint64_t kGems = 100002;

// A number of an answer, or the fallback when the field holds none.
inline double Number(const Json& value, double fallback = 0.0) {
    return value.is_number() ? value.get<double>() : fallback;
}

// A moment of the run worth marking: the tutorial done, a level, a land, a new building kind.
struct Milestone {
    double at = 0.0;  // wall-clock seconds of the run
    std::string name;
};

// One game played by a bot: the console's game on a frozen clock, driven by console commands run
// in-process. Time only moves with frames (Advance) or when the player is away (Leave), exactly as
// when a person plays.
class SimGame {
public:
    SimGame(HostOptions options, double fps);
    ~SimGame();

    std::optional<std::string> Boot();
    // The consent and language questions of a new device, answered as a player would (accept,
    // English); nothing when they are not asked.
    void AnswerFirstStart();

    // Runs one console command; its JSON answer ({"ok": false, "error": ...} when refused).
    Json Do(const std::string& line);
    // Runs a command and tells whether it was done.
    bool Try(const std::string& line) { return Do(line).value("ok", false); }
    // The answer of a command that should not fail; an empty object when it did.
    Json Get(const std::string& line);
    // The names of the open windows, in opening order (the "opened" list of the windows command,
    // read without describing every window of the game).
    std::vector<std::string> OpenWindows() const;

    // Plays `seconds` of game time on the run's schedule: frames of 1/fps s until the game has
    // reached the scheduled moment (at most a frame past it). The schedule itself moves by exactly
    // `seconds`, so what a frame ran past one moment is not added to the next: the bot looks at the
    // game at the same game times whatever the frame rate.
    void Advance(double seconds);
    // The player leaves for `seconds`: the application goes to the background, the wall clock
    // moves on, and it comes back (offline income and timers see the time away). With `quit`
    // the game quits and starts again from its save instead.
    void Leave(double seconds, bool quit);

    // The run ends at this many wall-clock seconds; time away stops there.
    void SetEnd(double seconds) { end_ = seconds; }
    // Wall-clock seconds since the start of the run (frames and time away).
    double Elapsed() const;
    // The run's schedule: the game time the bot has asked for so far (its waits, time away, and
    // the frames commands ran themselves). Elapsed() is at most one frame past it. Decisions that
    // look at the time use this, so that they fall alike at any frame rate.
    double Now() const;
    double StartUnix() const { return startUnix_; }
    double Fps() const { return fps_; }
    // Seconds of the run spent away from the game.
    double AwaySeconds() const { return away_; }
    int64_t Frames() const { return frames_; }
    int64_t Commands() const { return commands_; }
    int64_t Refusals() const { return refusals_; }

    // Goods made by buildings and goods sold, per item id, since the start.
    const std::map<uint64_t, double>& Made() const { return made_; }
    const std::map<uint64_t, double>& Sold() const { return sold_; }
    // Coins earned by selling goods, since the start.
    double SaleIncome() const { return saleIncome_; }
    int64_t ExpeditionsCompleted() const { return expeditionsCompleted_; }
    // Coins the player gained (sales, rewards, offline income), spending left aside.
    double CoinsEarned() const { return coinsEarned_; }
    // Milestones in the order they happened; each name once.
    const std::vector<Milestone>& Milestones() const { return milestones_; }
    // Marks a milestone now, unless it was marked already.
    void Mark(const std::string& name);
    bool Marked(const std::string& name) const;

    Console& TheConsole() { return *console_; }

private:
    void Subscribe();

    HostOptions options_;
    double fps_;
    std::unique_ptr<Console> console_;
    double startUnix_ = 0.0;
    double away_ = 0.0;
    double end_ = 0.0;
    // The schedule at the end of the last Advance, and Elapsed() then.
    double scheduled_ = 0.0;
    double scheduledAt_ = 0.0;
    int64_t frames_ = 0;
    int64_t commands_ = 0;
    int64_t refusals_ = 0;
    std::map<uint64_t, double> made_;
    std::map<uint64_t, double> sold_;
    double saleIncome_ = 0.0;
    int64_t expeditionsCompleted_ = 0;
    double coinsEarned_ = 0.0;
    double lastCoins_ = -1.0;
    uint64_t coinsID_ = 0;
    int level_ = 0;
    std::vector<Milestone> milestones_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace archipel::sim
