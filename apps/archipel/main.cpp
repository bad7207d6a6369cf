#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/archipel/console/Console.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

using namespace archipel;

namespace {

int RunConsole(const std::optional<std::string>& dataDir, const std::optional<std::string>& contentDir,
               std::optional<uint64_t> seed, const std::optional<std::string>& script,
               const std::optional<std::string>& remote, bool echoLog) {
    HostOptions options;
    if (remote) options.remoteFile = std::filesystem::path(*remote);
    options.dataFolder =
        engine::ResolveDataFolder(dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt);
    options.contentFolder = contentDir ? std::filesystem::path(*contentDir) : engine::DefaultContentFolder();
    options.seed = seed;
    if (echoLog) {
        engine::EngineLog::SetSink([](const engine::LogLine& line) {
            std::cerr << "[" << engine::LogLevelName(line.level) << "] " << line.text << '\n';
        });
    }

    std::ifstream scriptFile;
    if (script) {
        scriptFile.open(*script);
        if (!scriptFile) {
            std::cout
                << nlohmann::json{{"ok", false}, {"error", "cannot read script '" + *script + "'"}}.dump()
                << std::endl;
            return 2;
        }
    }

    Console console(options);
    if (auto error = console.Boot()) {
        std::cout << nlohmann::json{{"ok", false}, {"error", "the game cannot start: " + *error}}.dump()
                  << std::endl;
        std::cerr << "archipel: the game cannot start: " << *error << '\n';
        return 2;
    }
    const int failed =
        console.RunLines(script ? static_cast<std::istream&>(scriptFile) : std::cin, std::cout);
    return (script && failed > 0) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Archipel: an idle economy game on a small archipelago"};
    app.require_subcommand(0, 1);

    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> script;
    std::optional<std::string> remote;
    bool echoLog = false;

    auto* console = app.add_subcommand("console", "run the game headless, driven by text commands");
    for (auto* target : {&app, console}) {
        target->add_option("--data-dir", dataDir, "folder of the save file and preferences");
        target->add_option("--content-dir", contentDir, "folder of the game content");
        target->add_option("--seed", seed, "seed of every random generator, so runs replay exactly");
        target->add_option("--remote", remote,
                           "remote-configuration values (JSON) instead of the data folder's");
    }
    console->add_option("--script", script, "read commands from FILE instead of standard input");
    console->add_flag("--echo-log", echoLog, "copy log lines to standard error");

    CLI11_PARSE(app, argc, argv);

    try {
        // The desktop front-end comes later; until then the console is the way to play.
        return RunConsole(dataDir, contentDir, seed, script, remote, echoLog);
    } catch (const std::exception& e) {
        std::cerr << "archipel: " << e.what() << '\n';
        return 2;
    }
}
