#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"

namespace archipel {

struct HostOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;
    std::optional<uint64_t> seed;
    // Frozen clocks move only with frames and by hand (console, tests, simulations); the desktop
    // game follows the system clock.
    bool systemClock = false;
    std::optional<double> startUnix;
    std::optional<int32_t> utcOffset;
    // A remote-configuration file to use instead of the data folder's "remote_config.json".
    std::optional<std::filesystem::path> remoteFile;
    // Tutorials run (the game); off, every tutorial counts as completed (tests and tools that
    // drive one feature of the game).
    bool tutorials = false;
};

// The game hosted on one engine: registers the component types, loads the gameplay scene and
// exposes the engine to whoever drives the frames (desktop loop, console, tests).
class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    // Starts the game. Returns an error text when the content cannot be loaded; the host is then
    // left without a game but in a sound state.
    std::optional<std::string> Boot();
    bool Booted() const { return booted_; }
    // Runs boot frames until the boot is done, fails or waits for the player (consent, the
    // language); an error text when it failed.
    std::optional<std::string> RunBoot(double maxSeconds = 30.0);
    // The loading screen has finished (or is gone).
    bool BootDone() const;

    engine::Engine& Engine() { return *engine_; }
    const HostOptions& Options() const { return options_; }

    // Every component type the content may name.
    static void RegisterComponents(engine::ComponentFactory& factory);

private:
    HostOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    bool booted_ = false;
};

}  // namespace archipel
