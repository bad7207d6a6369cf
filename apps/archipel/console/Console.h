#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/GameHost.h"
#include "core/configs/ScriptableConfig.h"

namespace archipel {

// The game hosted headless and driven by text commands, one per line. Every command answers with
// one JSON object: {"ok": true, ...result} or {"ok": false, "error": "..."}. A bad command never
// stops the game.
class Console {
public:
    using Json = nlohmann::ordered_json;
    using Args = std::vector<std::string>;

    explicit Console(HostOptions options);
    ~Console();

    // Boots the game; an error text when it cannot start.
    std::optional<std::string> Boot();

    // Runs one command line and returns its answer. Blank lines and lines starting with '#' are
    // not commands: they answer nothing (an empty optional).
    std::optional<Json> Execute(const std::string& line);

    // Runs every line of `in`, writing one answer line each to `out`. Stops after `quit`; at the
    // end of the input the game quits the way the application does. Returns the number of failed
    // commands.
    int RunLines(std::istream& in, std::ostream& out);

    bool QuitRequested() const { return quitRequested_; }
    GameHost& Host() { return *host_; }

    // Splits a command line into words; double quotes group words, backslash escapes in quotes.
    static std::optional<Args> Tokenize(const std::string& line, std::string& error);

    // Longer lines are refused, and never held whole in memory.
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    // Reads one line of at most kMaxLineBytes + 1 bytes (enough for Execute to refuse it); the rest
    // of a longer line is skipped. False at the end of the input.
    static bool ReadLine(std::istream& in, std::string& line);

private:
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
    Json PauseBuilding(const std::string& slotIndex);
    void QuitGame();
    void Restart();
    // Runs the boot on after an answer to one of its questions.
    void ContinueBoot();
    Json ClockState();
    // An item by id, content name, or one of the words soft, hard, exp and research.
    uint64_t ResolveItem(const std::string& text);
    ScriptableConfig* ResolveConfig(const std::string& text);

    HostOptions options_;
    std::unique_ptr<GameHost> host_;
    std::map<std::string, Command> commands_;
    bool quitRequested_ = false;
    int restarts_ = 0;
};

// A command's refusal: the message becomes the answer's "error".
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace archipel
