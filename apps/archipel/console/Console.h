#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/GameHost.h"
#include "core/common/CommandArgs.h"
#include "core/configs/ScriptableConfig.h"
#include "core/timers/Epoch.h"

namespace archipel {

// The game hosted headless and driven by text commands, one per line. Every command answers with
// one JSON object: {"ok": true, ...result} or {"ok": false, "error": "..."}; every refusal says
// why. A bad command never stops the game.
class Console {
public:
    using Json = nlohmann::ordered_json;
    using Args = CommandArgs::Words;

    // The latest wall clock the game keeps (Unix seconds), for `clock set` and `--clock`.
    static constexpr int64_t kLatestUnix = Epoch::kMaxUnix;
    // How long `press` lets a window finish opening before it gives up.
    static constexpr double kOpeningWaitSeconds = 5.0;

    explicit Console(HostOptions options);
    ~Console();

    // Boots the game; an error text when it cannot start.
    std::optional<std::string> Boot();

    // Runs one command line and returns its answer. Blank lines and lines starting with '#' are
    // not commands: they answer nothing (an empty optional).
    std::optional<Json> Execute(const std::string& line);

    // Runs every line of `in`, writing one answer line each to `out`. Once the game has quit, the
    // commands that follow are not run, and each answers so. At the end of the input the game
    // quits the way the application does, unless `quitAtEnd` is false (a desktop game goes on).
    // Returns the number of failed or unrun commands.
    int RunLines(std::istream& in, std::ostream& out, bool quitAtEnd = true);

    bool QuitRequested() const { return quitRequested_; }
    GameHost& Host() { return *host_; }
    // Quits the way the application does when the input ends; nothing once the game has quit.
    void Finish();

    // The run the console is in: 0 from the boot, one more after every restart.
    int Session() const { return restarts_; }
    // The frame counter of the current run's game loop.
    int64_t Frame() const { return host_->Engine().Time().frameCount; }

    // A command about to run: its line, and the run and frame it starts at. Called for every line
    // that is a command, before it runs, so a recorder keeps even a command the process dies in.
    struct CommandStart {
        const std::string& line;
        int session;
        int64_t frame;
    };
    std::function<void(const CommandStart&)> onCommand;
    // The answer of a command announced to onCommand, once it has run.
    std::function<void(const Json&)> onAnswer;

    // Longer lines are refused, and never held whole in memory.
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    // Reads one line of at most kMaxLineBytes + 1 bytes (enough for Execute to refuse it); the rest
    // of a longer line is skipped. False at the end of the input.
    static bool ReadLine(std::istream& in, std::string& line);

private:
    std::optional<Json> ExecuteLine(const std::string& line);

    struct Command {
        std::string usage;
        std::string help;
        std::function<Json(const Args&)> run;
    };

    void AddCommand(const std::string& name, std::string usage, std::string help,
                    std::function<Json(const Args&)> run);
    void RegisterCommands();
    // slots, build, sell, upgrade, taps and holds, buildings, workers, stack.
    void RegisterProductionCommands();
    // expeditions, ships, dock, expedition start|skip|claim|reset.
    void RegisterExpeditionCommands();
    void RegisterChestCommands();
    // research and its add, fill and upgrade.
    void RegisterResearchCommands();
    // analytics, notifications, rateus, links.
    void RegisterAnalyticsCommands();
    // lands, land pay, worldmap, monster start|tap|button.
    void RegisterLandCommands();
    // ad and its ready, fail, watch and close.
    void RegisterAdCommands();
    // quests, quest claim|go, achievements, achievement claim, avatars, avatar buy|select.
    void RegisterQuestCommands();
    // units, train, unit upgrade|resurrect|skip, arena open|deploy|leave and the battle's state.
    void RegisterArenaCommands();
    // Runs frames until `done` holds, for at most `seconds`; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // shop, buy, store.
    void RegisterShopCommands();
    // tutorial and its skip, click and complete.
    void RegisterTutorialCommands();
    Json PauseBuilding(const std::string& slotIndex);
    void QuitGame();
    void Restart();
    // Runs the boot on after an answer to one of its questions.
    void ContinueBoot();
    Json ClockState();
    // An item by id, content name or title, or one of the words soft, hard, exp and research.
    uint64_t ResolveItem(const std::string& text);
    // Presses a window button; a window that is still opening gets frames to finish first.
    Json Press(const Args& args);
    // The journal's events, with the content name of every configuration they are about.
    static Json DescribeEvents(size_t count);

    HostOptions options_;
    std::unique_ptr<GameHost> host_;
    std::map<std::string, Command> commands_;
    bool quitRequested_ = false;
    int restarts_ = 0;
};

// A command's refusal: the message becomes the answer's "error". Argument errors of the shared
// reader (ArgumentError) answer the same way.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace archipel
