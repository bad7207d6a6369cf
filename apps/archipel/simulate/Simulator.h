#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/archipel/simulate/SimGame.h"

namespace archipel::sim {

struct SimulateOptions {
    double hours = 24.0;
    uint64_t seed = 1;
    // A Monte Carlo run over seeds firstSeed..lastSeed, each in a process of its own.
    std::optional<std::pair<uint64_t, uint64_t>> seeds;
    std::string policy = "sensible";
    // Frames per game second. 10 keeps every authored duration (cycles of 6 s and more, dispatch
    // every 0.8 s or more, workers walking about 1 unit a frame) many frames long, and plays a day
    // in seconds.
    double fps = 10.0;
    std::filesystem::path out = "simulation";
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> remote;
    // A save to start from (copied: the simulation never writes into it).
    std::optional<std::filesystem::path> dataDir;
    // Stall thresholds, in seconds of play.
    double stallNoInvestment = 45 * 60;
    double stallTutorialStep = 15 * 60;
    double stallQuest = 3 * 3600;
    // Stops early once every one of these milestones has been reached (names as in events.csv).
    std::vector<std::string> stopWhen;
    bool progress = true;
    // Worker processes of a Monte Carlo run (0: one per core).
    int jobs = 0;
    // The executable to start for each seed of a Monte Carlo run.
    std::filesystem::path executable;
    // Written by a seed's process every so often: game seconds played, for the parent's bar.
    std::optional<std::filesystem::path> progressFile;
};

struct Stall {
    std::string kind;  // no-investment, tutorial-step, quest
    double at = 0.0;   // wall-clock seconds of the run when it was found
    double lasted = 0.0;
    std::string state;
};

struct SimulationResult {
    std::vector<Milestone> milestones;
    std::vector<Stall> stalls;
    nlohmann::ordered_json final;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool stoppedEarly = false;
};

// Plays one game with a policy and writes timeline.csv, events.csv, summary.json and report.svg
// into the output folder. An error text when the game cannot start or the options are wrong.
std::optional<std::string> RunSimulation(const SimulateOptions& options, SimulationResult& result);

// Every seed of options.seeds in processes of their own, in parallel, then the spread of the
// milestones and final figures (summary.json, report.svg in the output folder).
std::optional<std::string> RunMonteCarlo(const SimulateOptions& options, nlohmann::ordered_json& summary);

// The command line's entry: a single run or a Monte Carlo run, a summary on `out`, the progress
// bar on standard error. Exit status: 0, 3 when a stall was found, 2 on an error.
int Simulate(const SimulateOptions& options, std::ostream& out);

// "1h 05m" style game times for people, from the game's own time format.
std::string GameTime(double seconds);

}  // namespace archipel::sim
