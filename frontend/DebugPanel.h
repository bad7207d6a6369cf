/*
 * Keeps a bounded log of commands with their answers and draws it over an input line; the commands
 * themselves are carried out by the runner given at construction.
 */
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace archipel::frontend {

// The testers' panel (F1): runs console commands and shows their answers, newest at the bottom.
class DebugPanel {
public:
    using Runner = std::function<std::optional<nlohmann::ordered_json>(const std::string& line)>;

    explicit DebugPanel(Runner runner) : runner_(std::move(runner)) {}

    bool Visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }
    void Hide() { visible_ = false; }
    void Draw();
    void Run(const std::string& line);

private:
    struct Entry {
        std::string command;
        std::string answer;
        bool ok = true;
    };

    Runner runner_;
    bool visible_ = false;
    bool focusInput_ = false;
    bool scrollDown_ = false;
    // The line being typed: up to 255 bytes and the closing zero.
    char input_[256] = {};
    std::deque<Entry> entries_;
    std::deque<std::string> history_;
};

}  // namespace archipel::frontend
