/*
 * Turns the command line into one set of options and hands it to a single runner, whose return
 * value becomes the exit status. A simulation is dispatched first, then the console, then a
 * replay; when none of them is named the desktop runs, or the console in a build without
 * ARCHIPEL_FRONTEND. The console and desktop runners both go through MakeHostOptions, build a
 * Console from the result, boot it and only then feed it lines. In these two, status 2 stands for
 * a run that could not start and 1 for script commands that failed.
 */
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include <CLI/CLI.hpp>

#include "apps/archipel/console/Console.h"
#include "apps/archipel/console/Recorder.h"
#include "apps/archipel/console/Replayer.h"
#include "apps/archipel/simulate/Policy.h"
#include "apps/archipel/simulate/Simulator.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#ifdef ARCHIPEL_FRONTEND
#include "frontend/DesktopApp.h"
#endif

using namespace archipel;

namespace {

// An empty optional means that the option was not given, so the runners can tell "absent" from a
// real value and pick a default themselves. The parser writes into these fields through
// references, so the object has to outlive the parse; plain fields keep the values below when
// their option is absent.
struct Settings {
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> script;
    std::optional<std::string> remote;
    // The wall clock at the start, Unix seconds.
    std::optional<int64_t> clock;
    bool echoLog = false;
    // Every tutorial counts as completed.
    bool noTutorial = false;
    // The desktop's.
    std::optional<std::string> screenshot;
    // The console's session record, written as it runs.
    std::optional<std::string> record;
    // The replay's.
    std::string replayFile;
    bool check = false;
    std::optional<std::string> stateOut;
    std::optional<std::string> worldOut;
    // At 1/60 s a frame, the default of 120 frames covers two seconds of game time.
    int frames = 120;
    int width = 1280;
    int height = 720;
};

// A dataFolder passed in wins over --data-dir: RunDesktop uses that for its throw-away folder,
// while RunConsole passes nullopt. With --echo-log this also installs the log sink as a side
// effect, so it has to run before the Console is built and booted if their log lines are to be
// echoed.
HostOptions MakeHostOptions(const Settings& settings,
                            const std::optional<std::filesystem::path>& dataFolder) {
    HostOptions options;
    if (settings.remote) options.remoteFile = std::filesystem::path(*settings.remote);
    options.dataFolder =
        dataFolder
            ? *dataFolder
            : engine::ResolveDataFolder(
                  settings.dataDir ? std::optional<std::filesystem::path>(*settings.dataDir) : std::nullopt);
    options.contentFolder =
        settings.contentDir ? std::filesystem::path(*settings.contentDir) : engine::DefaultContentFolder();
    options.seed = settings.seed;
    options.tutorials = !settings.noTutorial;
    // Set before the boot, so the loaded save, offline income and timers all see it.
    if (settings.clock) options.startUnix = static_cast<double>(*settings.clock);
    if (settings.echoLog) {
        // Log lines go to standard error so that they do not mix with the console's replies on
        // standard output.
        engine::EngineLog::SetSink([](const engine::LogLine& line) {
            std::cerr << "[" << engine::LogLevelName(line.level) << "] " << line.text << '\n';
        });
    }
    return options;
}

// Prints a failure as one line of JSON, such as {"error":"cannot read script 'a.txt'","ok":false},
// so a program reading standard output can parse it like any other line. std::endl flushes it at
// once, before the process goes on to exit. The text has to be valid UTF-8, because dump() throws
// on anything else.
void PrintError(const std::string& text) {
    std::cout << nlohmann::json{{"ok", false}, {"error", text}}.dump() << std::endl;
}

// The steps depend on their order: the script is opened first, so an unreadable one ends the run
// before a recorder or a game exists; the options are pinned, then captured into the record, and
// the same pinned options build the Console. Changing options after Capture would make the record
// describe another session than the one played.
int RunConsole(const Settings& settings) {
    std::ifstream scriptFile;
    if (settings.script) {
        scriptFile.open(*settings.script);
        if (!scriptFile) {
            PrintError("cannot read script '" + *settings.script + "'");
            return 2;
        }
    }
    HostOptions options = MakeHostOptions(settings, std::nullopt);
    // Declared before the Console so that it is destroyed after it: the console never outlives the
    // recorder attached to it.
    std::unique_ptr<SessionRecorder> recorder;
    if (settings.record) {
        // The seed and the clock are fixed and the data folder taken before anything reads them.
        SessionRecord::Pin(options);
        try {
            recorder = std::make_unique<SessionRecorder>(*settings.record, SessionRecord::Capture(options));
        } catch (const RecordError& e) {
            PrintError(e.what());
            std::cerr << "archipel: " << e.what() << '\n';
            return 2;
        }
    }
    Console console(options);
    // Attached before the boot, so the recorder is already in place when the game starts.
    if (recorder) recorder->Attach(console);
    if (auto error = console.Boot()) {
        PrintError("the game cannot start: " + *error);
        std::cerr << "archipel: the game cannot start: " << *error << '\n';
        return 2;
    }
    const int failed =
        console.RunLines(settings.script ? static_cast<std::istream&>(scriptFile) : std::cin, std::cout);
    if (recorder) recorder->End(console);
    // Only a script turns failed commands into status 1. Commands typed or piped through standard
    // input report their failures in the output, and the status stays 0.
    return (settings.script && failed > 0) ? 1 : 0;
}

// Builds no HostOptions of its own: ReplayFile gets the record and the few overrides, and anything
// not given stays unset in ReplayOptions. Because MakeHostOptions is not used on this path, the
// log sink has to be installed here as well.
int RunReplay(const Settings& settings) {
    if (settings.echoLog) {
        engine::EngineLog::SetSink([](const engine::LogLine& line) {
            std::cerr << "[" << engine::LogLevelName(line.level) << "] " << line.text << '\n';
        });
    }
    ReplayOptions options;
    options.check = settings.check;
    if (settings.contentDir) options.contentDir = std::filesystem::path(*settings.contentDir);
    if (settings.stateOut) options.stateOut = std::filesystem::path(*settings.stateOut);
    if (settings.worldOut) options.worldOut = std::filesystem::path(*settings.worldOut);
    const ReplayResult result = ReplayFile(settings.replayFile, options);
    // An indent of -1 keeps the report on one line, and the replace handler writes U+FFFD for
    // invalid UTF-8 where the default handler would throw and lose the whole report.
    std::cout << result.report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    // A nonzero exit code may come without an "error" entry, so the key is tested before it is
    // read; the JSON report is printed in either case.
    if (result.exitCode != 0 && result.report.contains("error"))
        std::cerr << "archipel replay: " << result.report["error"].get<std::string>() << '\n';
    return result.exitCode;
}

#ifdef ARCHIPEL_FRONTEND

// A fresh data folder that is removed when the run ends.
class ThrowAwayFolder {
public:
    // Two random numbers in the name keep runs that share the temporary directory apart.
    ThrowAwayFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("archipel-shot-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    // The error_code overload is used because an exception must not leave a destructor; if the
    // removal fails, the folder simply stays behind. An object owns its folder alone: a copy would
    // delete it as soon as either of the two is destroyed.
    ~ThrowAwayFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs in two modes. With --screenshot it renders a fixed number of frames on the frozen clock,
// without the sound device; otherwise it plays live. The script, if there is one, runs to its end
// before the window is opened, and its failure count is kept for the exit status.
int RunDesktop(const Settings& settings) {
    std::ifstream scriptFile;
    if (settings.script) {
        scriptFile.open(*settings.script);
        if (!scriptFile) {
            std::cerr << "archipel: cannot read script '" << *settings.script << "'\n";
            return 2;
        }
    }
    const bool screenshot = settings.screenshot.has_value();
    // A screenshot never touches a real save: without --data-dir it plays in a throw-away folder,
    // where the first start's questions are answered unless a script answers them.
    std::unique_ptr<ThrowAwayFolder> throwAway;
    if (screenshot && !settings.dataDir) throwAway = std::make_unique<ThrowAwayFolder>();
    HostOptions options = MakeHostOptions(
        settings, throwAway ? std::optional<std::filesystem::path>(throwAway->Path()) : std::nullopt);
    // Play follows the system clock; a screenshot runs on the frozen clock, frame by frame.
    options.systemClock = !screenshot;
    if (!screenshot) frontend::DesktopApp::UseSoundDevice();

    Console console(options);
    if (auto error = console.Boot()) {
        std::cerr << "archipel: the game cannot start: " << *error << '\n';
        return 2;
    }
    // The game goes on after the script.
    const int failed = settings.script ? console.RunLines(scriptFile, std::cout, false) : 0;

    frontend::DesktopOptions desktop;
    desktop.width = settings.width;
    desktop.height = settings.height;
    desktop.frames = settings.frames;
    if (screenshot) desktop.screenshot = std::filesystem::path(*settings.screenshot);
    // True only for a screenshot without --data-dir and without --script; a script is expected to
    // answer the first start's questions itself.
    desktop.answerFirstStart = throwAway && !settings.script;
    // The hooks capture the local console by reference. The app is declared after it and is
    // therefore destroyed first, so the hooks stay valid for as long as the app exists.
    frontend::DesktopHooks hooks;
    hooks.host = [&console]() -> GameHost& { return console.Host(); };
    hooks.execute = [&console](const std::string& line) { return console.Execute(line); };
    hooks.quitRequested = [&console] { return console.QuitRequested(); };

    frontend::DesktopApp app(desktop, hooks);
    if (auto error = app.Open()) {
        std::cerr << "archipel: " << *error << '\n';
        // A screenshot cannot fall back to the text console, since the picture was the purpose of
        // the run: the game is told to quit and the status is 2. Live play goes on with the same
        // booted Console, so whatever the script did is still in effect.
        if (screenshot) {
            console.Execute("quit");
            return 2;
        }
        std::cerr << "archipel: no window can open here; the game runs in the console instead "
                     "(type 'help' for the commands, 'quit' to leave).\n";
        return console.RunLines(std::cin, std::cout) > 0 && settings.script ? 1 : 0;
    }
    const int status = app.Run();
    // When the app stops without a quit command having been given, the command is issued here, so
    // both ways of ending go through the same "quit". The test avoids sending it twice.
    if (!console.QuitRequested()) console.Execute("quit");
    // The app's own status takes precedence; failed script commands count only when the app ended
    // with 0.
    if (status != 0) return status;
    return failed > 0 ? 1 : 0;
}

#endif

}  // namespace

// Every option is bound by reference to a local variable, so these locals have to be declared
// before CLI11_PARSE and hold their defaults by then. Values are converted from the form the user
// types to the form the runners need only after the parse.
int main(int argc, char** argv) {
    CLI::App app{"Archipel: an idle economy game on a small archipelago"};
    // Zero subcommands is allowed because the bare command starts the game itself; two at once are
    // refused.
    app.require_subcommand(0, 1);
    Settings settings;

    auto* console = app.add_subcommand("console", "run the game headless, driven by text commands");
    // The same options are registered on the bare command and on "console", bound to the same
    // fields, so "archipel --seed 5" and "archipel console --seed 5" both set settings.seed. An
    // option added in this loop appears in both places.
    for (auto* target : {&app, console}) {
        target->add_option("--data-dir", settings.dataDir, "folder of the save file and preferences");
        target->add_option("--content-dir", settings.contentDir, "folder of the game content");
        target->add_option("--seed", settings.seed, "seed of every random generator, so runs replay exactly");
        target->add_option("--remote", settings.remote,
                           "remote-configuration values (JSON) instead of the data folder's");
        target->add_option("--script", settings.script,
                           target == console ? "read commands from FILE instead of standard input"
                                             : "run the console commands of FILE before the window opens");
        target
            ->add_option("--clock", settings.clock,
                         "start with the wall clock at UNIX seconds, set before the boot (any start)")
            ->check(CLI::Range(int64_t{0}, Console::kLatestUnix));
        target->add_flag("--echo-log", settings.echoLog, "copy log lines to standard error");
        target->add_flag("--no-tutorial", settings.noTutorial,
                         "start with every tutorial completed (a tester's shortcut to the free game)");
    }
    console->add_option("--record", settings.record,
                        "record the session to FILE (JSON lines): the boot, every command with its frame, "
                        "and the hashes of the end, for `archipel replay`");

    auto* replay = app.add_subcommand(
        "replay", "run a recorded console session again headless and print the hashes of its end");
    replay->add_option("FILE", settings.replayFile, "the record written by `archipel console --record`")
        ->required();
    replay->add_flag(
        "--check", settings.check,
        "compare with the hashes stored in the record; exit 1 with the difference when they differ");
    replay->add_option("--content-dir", settings.contentDir,
                       "the content folder instead of the recorded one");
    replay->add_option("--state", settings.stateOut, "write the player record at the end to FILE (JSON)");
    replay->add_option("--world", settings.worldOut, "write the world description at the end to FILE (JSON)");
    replay->add_flag("--echo-log", settings.echoLog, "copy log lines to standard error");

    app.add_option("--screenshot", settings.screenshot,
                   "render --frames frames, write the last one to FILE (PNG) and exit");
    app.add_option("--frames", settings.frames, "frames to render before the screenshot (1/60 s each)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--width", settings.width, "window width")->check(CLI::Range(320, 7680));
    app.add_option("--height", settings.height, "window height")->check(CLI::Range(240, 4320));

    sim::SimulateOptions simulate;
    std::string simulateSeeds;
    auto* simulateCommand = app.add_subcommand(
        "simulate", "plays the game with a scripted player for some game hours and reports its progress");
    simulateCommand->add_option("--hours", simulate.hours, "game hours to play (default 24)")
        ->check(CLI::Range(0.001, 24.0 * 365));
    simulateCommand->add_option("--seed", simulate.seed, "seed of the game's random generators (default 1)");
    simulateCommand->add_option("--seeds", simulateSeeds,
                                "A..B: every seed from A to B, in parallel processes, and their spread");
    std::string policies;
    // Built before --policy is registered, so that the help text lists whatever sim::Policies()
    // returns.
    for (const auto& info : sim::Policies()) policies += "\n  " + info.name + ": " + info.description;
    simulateCommand->add_option("--policy", simulate.policy,
                                "the scripted player (default sensible):" + policies);
    simulateCommand->add_option("--fps", simulate.fps, "frames a game second (default 10)")
        ->check(CLI::Range(1.0, 1000.0));
    simulateCommand->add_option("--out", simulate.out, "folder of the results (default ./simulation)");
    simulateCommand->add_option("--content", simulate.content, "folder of the game content");
    simulateCommand->add_option("--remote", simulate.remote, "remote-configuration values (JSON)");
    simulateCommand->add_option("--data-dir", simulate.dataDir,
                                "start from the save in this folder (copied; the save itself is left alone)");
    simulateCommand->add_option("--stop-when", simulate.stopWhen,
                                "stop once every milestone named is reached (as in events.csv; repeatable)");
    simulateCommand
        ->add_option("--jobs", simulate.jobs, "processes at once for --seeds (default: one per core)")
        ->check(CLI::Range(0, 1024));
    // The command line speaks in minutes and SimulateOptions in seconds. The defaults are divided
    // by 60 here and the result is multiplied by 60 after the parse: --stall-invest 45 becomes
    // 2700 seconds.
    double stallInvest = simulate.stallNoInvestment / 60, stallTutorial = simulate.stallTutorialStep / 60,
           stallQuest = simulate.stallQuest / 60;
    simulateCommand->add_option("--stall-invest", stallInvest,
                                "minutes of play without buying anything that count as a stall (45)");
    simulateCommand->add_option("--stall-tutorial", stallTutorial,
                                "minutes on one tutorial step that count as a stall (15)");
    simulateCommand->add_option("--stall-quest", stallQuest,
                                "minutes without quest progress that count as a stall (180)");
    bool noProgress = false;
    simulateCommand->add_flag("--no-progress", noProgress, "no progress bar on standard error");
    // An empty group name hides the option from the help. It is meant for the child processes of a
    // --seeds run, whose parent passes it in ChildArgs and reads the file for its progress bar.
    std::optional<std::string> progressFile;
    simulateCommand
        ->add_option("--progress-file", progressFile, "game seconds played, rewritten as the run goes")
        ->group("");

    // On a parse error or a request for help this macro returns from main, so the code below sees
    // only a command line that passed every check.
    CLI11_PARSE(app, argc, argv);

    if (simulateCommand->parsed()) {
        if (!simulateSeeds.empty()) {
            // "1..8" has its dots at index 1, so the first number is read from "1" and the second
            // from index 3, "8". Text without "..", without digits or too large for 64 bits
            // throws, and all of these end in the one message below. The order of the two numbers
            // is not tested here; RunMonteCarlo refuses a range that runs backwards.
            const auto dots = simulateSeeds.find("..");
            try {
                if (dots == std::string::npos) throw std::invalid_argument(simulateSeeds);
                simulate.seeds = std::make_pair(std::stoull(simulateSeeds.substr(0, dots)),
                                                std::stoull(simulateSeeds.substr(dots + 2)));
            } catch (const std::exception&) {
                std::cerr << "archipel simulate: --seeds takes A..B, as 1..8\n";
                return 2;
            }
        }
        simulate.stallNoInvestment = stallInvest * 60;
        simulate.stallTutorialStep = stallTutorial * 60;
        simulate.stallQuest = stallQuest * 60;
        simulate.progress = !noProgress;
        if (progressFile) simulate.progressFile = std::filesystem::path(*progressFile);
        std::error_code ec;
        // A --seeds run starts this same program again and needs its real path, because
        // posix_spawn does not search PATH. Where /proc does not provide it, argv[0] is resolved
        // against the current directory.
        simulate.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) simulate.executable = std::filesystem::absolute(argv[0]);
        try {
            return sim::Simulate(simulate, std::cout);
        } catch (const std::exception& e) {
            std::cerr << "archipel simulate: " << e.what() << '\n';
            return 2;
        }
    }

    // Last stop for exceptions from the runners: the message goes to standard error and the status
    // is 2, as for a game that cannot start.
    try {
        if (console->parsed()) return RunConsole(settings);
        if (replay->parsed()) return RunReplay(settings);
#ifdef ARCHIPEL_FRONTEND
        return RunDesktop(settings);
#else
        // Starting the text console would leave the caller waiting for a picture that never comes,
        // so this ends with status 2 instead.
        if (settings.screenshot) {
            std::cerr << "archipel: this build has no desktop front-end, so it takes no screenshots\n";
            return 2;
        }
        std::cerr << "archipel: this build has no desktop front-end; the game runs in the console "
                     "(type 'help' for the commands, 'quit' to leave).\n";
        return RunConsole(settings);
#endif
    } catch (const std::exception& e) {
        std::cerr << "archipel: " << e.what() << '\n';
        return 2;
    }
}
