// Several seeds of the same simulation, each in a process of its own: the game keeps its
// services in process-wide singletons (App::Player, the window manager, the registry), so two
// games cannot share one process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "apps/archipel/simulate/Simulator.h"
#include "apps/archipel/simulate/Svg.h"
#include "core/common/NumberUtils.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that the
// children inherit this process's environment.
extern char** environ;

namespace archipel::sim {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

// One seed's run. pid stays 0 until Start succeeds, and since only positive pids are compared with
// it, a child that has not started is never taken for a finished one. status is meaningful once
// done is set.
struct Child {
    uint64_t seed = 0;
    fs::path folder;
    pid_t pid = 0;
    bool done = false;
    int status = 0;
};

// Rebuilds the command line for a single game: it passes --seed rather than --seeds, so a child
// does not start children of its own. The stall limits go back to minutes because main multiplies
// them by 60 again: 2700 seconds travel as 45. An option that affects play has to be added here
// too, or the children run without it.
std::vector<std::string> ChildArgs(const SimulateOptions& o, uint64_t seed, const fs::path& folder) {
    std::vector<std::string> args = {o.executable.string(),
                                     "simulate",
                                     "--seed",
                                     std::to_string(seed),
                                     "--hours",
                                     fmt::format("{}", o.hours),
                                     "--policy",
                                     o.policy,
                                     "--fps",
                                     fmt::format("{}", o.fps),
                                     "--out",
                                     folder.string(),
                                     "--no-progress",
                                     "--progress-file",
                                     (folder / "progress").string(),
                                     "--stall-invest",
                                     fmt::format("{}", o.stallNoInvestment / 60),
                                     "--stall-tutorial",
                                     fmt::format("{}", o.stallTutorialStep / 60),
                                     "--stall-quest",
                                     fmt::format("{}", o.stallQuest / 60)};
    // Options that were not given are left out, so each child falls back to the same default as a
    // single run would.
    if (o.content) args.insert(args.end(), {"--content", o.content->string()});
    if (o.remote) args.insert(args.end(), {"--remote", o.remote->string()});
    if (o.dataDir) args.insert(args.end(), {"--data-dir", o.dataDir->string()});
    for (const auto& m : o.stopWhen) args.insert(args.end(), {"--stop-when", m});
    return args;
}

// Returns nullopt once the process is running and its pid is stored in child, or the error text.
// It does not wait: RunMonteCarlo reaps the process.
std::optional<std::string> Start(const SimulateOptions& options, Child& child) {
    std::error_code ec;
    fs::create_directories(child.folder, ec);
    const auto args = ChildArgs(options, child.seed, child.folder);
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must stay alive and unchanged until
    // posix_spawn has returned. The closing null pointer marks the end of the list.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (child.folder / "stdout.txt").string();
    const std::string err = (child.folder / "stderr.txt").string();
    // Descriptors 1 and 2 of the child go to files in its own folder, which keeps its output off
    // the parent's progress bar and leaves something to read when a run fails. O_TRUNC drops what
    // an earlier run left there.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno, so the result is what
    // strerror needs.
    if (failed != 0) return fmt::format("cannot start {}: {}", args[0], std::strerror(failed));
    return std::nullopt;
}

// Gives 0 while the file does not exist yet or holds no number, so a child that has just started
// counts as not having played.
double Progress(const Child& child) {
    std::ifstream in(child.folder / "progress");
    double seconds = 0.0;
    in >> seconds;
    return seconds;
}

// Fields of one CSV line, quotes undone.
std::vector<std::string> CsvFields(const std::string& line) {
    // Begins with one empty field so that back() is valid from the first character; an empty line
    // therefore gives one empty field, and "a," gives two. As an example, a,"b,""c""" yields the
    // fields a and b,"c".
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one; otherwise the first quote
            // of a pair would end the field. The extra step of i skips the second quote.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Columns of a timeline by name: value per minute.
std::map<std::string, std::vector<double>> ReadTimeline(const fs::path& file,
                                                        const std::vector<std::string>& columns) {
    std::map<std::string, std::vector<double>> out;
    std::ifstream in(file);
    std::string line;
    // A file that is missing or empty gives an empty map. A requested column that the header lacks
    // gets no entry, so callers have to check before they use at().
    if (!std::getline(in, line)) return out;
    const auto header = CsvFields(line);
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < header.size(); ++i) index[header[i]] = i;
    while (std::getline(in, line)) {
        const auto fields = CsvFields(line);
        for (const auto& c : columns) {
            auto it = index.find(c);
            if (it == index.end() || it->second >= fields.size()) continue;
            out[c].push_back(std::strtod(fields[it->second].c_str(), nullptr));
        }
    }
    return out;
}

// Takes its argument by value because it sorts it. For 4, 1, 3, 2 the median is the mean of the
// two middle values, 2.5; for 5, 1, 9 it is 5. Without values the result holds only "runs": 0, so
// "min", "median" and "max" may be read only when at least one value went in.
OJson Spread(std::vector<double> values) {
    if (values.empty()) return OJson{{"runs", 0}};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return OJson{{"runs", n}, {"min", values.front()}, {"median", median}, {"max", values.back()}};
}

}  // namespace

// Starts one process per seed, waits for them all, then gathers their summary.json and
// timeline.csv files into a common summary.json, events.csv and report.svg in options.out. A
// returned text means that the runs could not be carried out, and summary is then left untouched.
// A seed that fails on its own is no such error: it is listed in the summary and counted in
// failedRuns.
std::optional<std::string> RunMonteCarlo(const SimulateOptions& options, OJson& summary) {
    if (!options.seeds) return "no seeds to run";
    const auto [first, last] = *options.seeds;
    // Has to come before the next test, whose unsigned subtraction would wrap round for a range
    // that runs backwards. The difference is one less than the number of seeds, so 1..1000 passes
    // and 1..1001 does not.
    if (last < first) return "--seeds A..B needs A <= B";
    if (last - first >= 1000) return "at most 1000 seeds in one run";
    std::error_code ec;
    fs::create_directories(options.out, ec);
    if (ec) return "cannot create " + options.out.string() + ": " + ec.message();
    std::vector<Child> children;
    for (uint64_t seed = first; seed <= last; ++seed)
        children.push_back(Child{seed, options.out / fmt::format("seed-{}", seed)});
    // hardware_concurrency() may return 0 when the number is unknown, and with no job allowed the
    // loop below would never start a child.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = options.jobs > 0 ? static_cast<size_t>(options.jobs) : cores;
    const auto start = std::chrono::steady_clock::now();
    size_t next = 0, running = 0, finished = 0;
    const double total = options.hours * 3600.0 * static_cast<double>(children.size());
    // Each pass fills the free slots, then reaps at most one child, and draws the bar and sleeps
    // only when none has ended. Children are started in the order of their seeds but may finish in
    // any order.
    while (finished < children.size()) {
        while (running < jobs && next < children.size()) {
            if (auto error = Start(options, children[next])) {
                // The seeds already running finish first: no process is left behind.
                for (; running > 0; --running) waitpid(-1, nullptr, 0);
                return error;
            }
            ++running;
            ++next;
        }
        int status = 0;
        // WNOHANG returns at once when no child has ended, which leaves time to draw the bar. The
        // -1 accepts any child of this process, so no other code may start processes while this
        // loop runs, or they would be counted as seeds.
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            for (auto& c : children)
                if (c.pid == pid) {
                    c.done = true;
                    // A child killed by a signal gets 128 plus the signal number, as in a shell:
                    // signal 9 gives 137. That keeps it apart from a normal exit with 0.
                    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                }
            --running;
            ++finished;
            // Goes round again without the pause, so the free slot is refilled and other finished
            // children are collected right away.
            continue;
        }
        if (options.progress) {
            double played = 0.0;
            // A finished child counts with its full hours even if it stopped early, so the bar can
            // still reach 100%.
            for (const auto& c : children) played += c.done ? options.hours * 3600.0 : Progress(c);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The clamp also keeps the bar's two parts from getting a negative length: a share of
            // 0.5 gives 15 filled cells and 15 dots. The leading \r redraws the same line, and the
            // trailing spaces cover the rest of a longer one before it.
            const double share = total > 0 ? std::clamp(played / total, 0.0, 1.0) : 1.0;
            const int filled = static_cast<int>(share * 30);
            std::cerr
                << fmt::format(
                       "\r[{}{}] {:3.0f}%  {} of {} seeds done, {} running  game {} played  wall {}  x{}   ",
                       std::string(filled, '#'), std::string(30 - filled, '.'), share * 100, finished,
                       children.size(), running, GameTime(played), GameTime(wall),
                       NumberUtils::Format(wall > 0 ? std::round(played / wall) : 0.0))
                << std::flush;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (options.progress) std::cerr << '\n';
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The spread of every milestone and final figure over the seeds.
    std::map<std::string, std::vector<double>> milestoneTimes;
    // The map alone would give the milestones in alphabetical order, so their names are also kept
    // here and sorted by time later.
    std::vector<std::string> milestoneOrder;
    std::map<std::string, std::vector<double>> finals;
    const std::vector<std::string> figures = {"coins",
                                              "gems",
                                              "level",
                                              "buildings",
                                              "coinsEarned",
                                              "expeditions",
                                              "researchCompleted",
                                              "questsCompleted",
                                              "tutorialStep",
                                              "arenaScenario"};
    OJson runs = OJson::array();
    OJson stalls = OJson::array();
    double gameSeconds = 0.0;
    int failedRuns = 0;
    for (const auto& c : children) {
        std::ifstream in(c.folder / "summary.json");
        // With exceptions turned off, a missing or broken file gives a discarded value, which is
        // not an object and so lands in the failed branch. Exit codes 0 and 3 both count as runs
        // with a usable summary.
        const auto s = OJson::parse(in, nullptr, false);
        if (!s.is_object() || (c.status != 0 && c.status != 3)) {
            ++failedRuns;
            runs.push_back(OJson{{"seed", c.seed},
                                 {"exit", c.status},
                                 {"error", "the run failed: see " + (c.folder / "stderr.txt").string()}});
            continue;
        }
        gameSeconds += s.value("gameSeconds", 0.0);
        // s is const, and reading a missing key from a const object is undefined, so each child's
        // summary must contain "milestones", "final" and "stalls". Single figures inside "final"
        // may be absent and are tested first.
        for (const auto& [name, at] : s["milestones"].items()) {
            // Tested before the next line, because operator[] creates the entry and the name would
            // then never be added to the order.
            if (!milestoneTimes.count(name)) milestoneOrder.push_back(name);
            milestoneTimes[name].push_back(at.get<double>());
        }
        for (const auto& f : figures)
            if (s["final"].contains(f) && s["final"][f].is_number())
                finals[f].push_back(s["final"][f].get<double>());
        for (const auto& stall : s["stalls"]) {
            // Copied so that the seed can be added; once the stalls of all runs share one list, it
            // is what tells them apart.
            OJson entry = stall;
            entry["seed"] = c.seed;
            stalls.push_back(entry);
        }
        runs.push_back(OJson{{"seed", c.seed},
                             {"exit", c.status},
                             {"folder", c.folder.string()},
                             {"milestones", s["milestones"]}});
    }
    // Milestones in the order of their median time.
    std::sort(milestoneOrder.begin(), milestoneOrder.end(), [&](const std::string& a, const std::string& b) {
        return Spread(milestoneTimes[a])["median"].get<double>() <
               Spread(milestoneTimes[b])["median"].get<double>();
    });
    OJson milestoneSpread = OJson::object();
    // A milestone that only some seeds reached is spread over those seeds alone; its "runs" says
    // how many there were.
    for (const auto& name : milestoneOrder) milestoneSpread[name] = Spread(milestoneTimes[name]);
    OJson finalSpread = OJson::object();
    // A figure that no run reported still gets an entry, with "runs": 0 and nothing else.
    for (const auto& f : figures) finalSpread[f] = Spread(finals[f]);
    // "jobs" is limited to the number of seeds: 4 seeds with 16 jobs allowed are reported as 4.
    // "speedUp" divides the game time of all usable runs together by the wall time, so it includes
    // the gain from running in parallel.
    summary = OJson{{"policy", options.policy},
                    {"seeds", {first, last}},
                    {"fps", options.fps},
                    {"hours", options.hours},
                    {"jobs", std::min(jobs, children.size())},
                    {"wallSeconds", wall},
                    {"gameSeconds", gameSeconds},
                    {"speedUp", wall > 0 ? gameSeconds / wall : 0.0},
                    {"failedRuns", failedRuns},
                    {"milestones", milestoneSpread},
                    {"final", finalSpread},
                    {"stalls", stalls},
                    {"runs", runs}};
    std::ofstream(options.out / "summary.json") << summary.dump(2) << '\n';
    {
        std::ofstream events(options.out / "events.csv");
        events << "milestone,runs,min_seconds,median_seconds,max_seconds,min,median,max\n";
        for (const auto& name : milestoneOrder) {
            const OJson s = Spread(milestoneTimes[name]);
            events << '"' << name << "\"," << s["runs"] << ',' << s["min"] << ',' << s["median"] << ','
                   << s["max"] << ',' << GameTime(s["min"]) << ',' << GameTime(s["median"]) << ','
                   << GameTime(s["max"]) << '\n';
        }
    }
    // The band plot: lowest, median and highest of each figure per minute over the seeds.
    const std::vector<std::string> columns = {"coins", "income_per_minute", "level", "buildings"};
    std::vector<std::map<std::string, std::vector<double>>> timelines;
    for (const auto& c : children) {
        auto timeline = ReadTimeline(c.folder / "timeline.csv", columns);
        // Income comes in bursts: each run's average of the last ten minutes, as in its own report.
        auto& income = timeline["income_per_minute"];
        std::vector<double> smooth(income.size());
        double window = 0.0;
        // Keeps a running sum of at most ten minutes. At i = 12 it adds minute 12, drops minute 2
        // and divides by 10; at i = 3 it divides by the 4 minutes there are. The results go into a
        // vector of their own because the subtraction still needs the raw values.
        for (size_t i = 0; i < income.size(); ++i) {
            window += income[i];
            if (i >= 10) window -= income[i - 10];
            smooth[i] = window / static_cast<double>(std::min<size_t>(i + 1, 10));
        }
        income = smooth;
        timelines.push_back(std::move(timeline));
    }
    // Lines the runs up by minute and takes the spread across the seeds. The longest run sets the
    // length; shorter ones drop out after their last minute, so the right end of a band may rest
    // on fewer seeds than its start.
    auto band = [&](const std::string& column, const std::string& label, const std::string& color) {
        Band b{label, color, {}, {}, {}, {}};
        size_t minutes = 0;
        for (const auto& t : timelines)
            if (t.count(column)) minutes = std::max(minutes, t.at(column).size());
        for (size_t m = 0; m < minutes; ++m) {
            std::vector<double> values;
            for (const auto& t : timelines)
                if (t.count(column) && m < t.at(column).size()) values.push_back(t.at(column)[m]);
            if (values.empty()) continue;
            const OJson s = Spread(values);
            // The row number is the minute, so row 90 is drawn at 1.5 hours.
            b.hours.push_back(m / 60.0);
            b.low.push_back(s["min"]);
            b.median.push_back(s["median"]);
            b.high.push_back(s["max"]);
        }
        return b;
    };
    std::vector<Marker> markers;
    // Times are in seconds and the axis is in hours: a median of 5400 puts the marker at 1.5.
    for (const auto& name : milestoneOrder)
        markers.push_back(
            Marker{Spread(milestoneTimes[name])["median"].get<double>() / 3600.0,
                   name + "  " + GameTime(Spread(milestoneTimes[name])["median"].get<double>())});
    // The axis ends where the longest run ended, not at options.hours. Rows are one minute apart
    // from minute 0, so 61 rows span one hour. A "coins" entry exists only once a value was
    // stored, so its size is at least 1 and the subtraction cannot wrap.
    double hours = 0.0;
    for (const auto& t : timelines)
        if (t.count("coins")) hours = std::max(hours, (t.at("coins").size() - 1) / 60.0);
    const std::vector<Panel> panels = {
        {"Coins held (band: lowest to highest of the seeds, line: median)",
         {},
         {band("coins", "coins", "#d4a017")}},
        {"Income: coins earned per minute (average of ten minutes)",
         {},
         {band("income_per_minute", "coins / min", "#2e8b57")}},
        {"Player level", {}, {band("level", "player level", "#1f77b4")}},
        {"Buildings", {}, {band("buildings", "buildings", "#444444")}},
    };
    std::ofstream(options.out / "report.svg") << DrawReport(
        "Archipel: simulated players",
        fmt::format("policy {}, seeds {}..{}, {} frames a second; milestones at their median time",
                    options.policy, first, last, options.fps),
        panels, markers, hours);
    return std::nullopt;
}

}  // namespace archipel::sim
