#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/app/GameHost.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"

namespace archipel::testing {

// A fresh, empty data folder that disappears with the test.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("archipel-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A device on which the player already consented and chose English, so the boot runs through.
inline void PresetDevicePrefs(const std::filesystem::path& dataFolder) {
    const auto file = dataFolder / "prefs.json";
    if (std::filesystem::exists(file)) return;
    std::ofstream(file) << R"({"gdpr": 1, "languageCode": "en", "playerChoosedLanguage": "true"})";
}

// 2026-12-23 12:00:00 UTC, a Wednesday.
constexpr double kTestUnix = 1'798'027'200.0;

// An engine on a frozen clock with no data folder: for engine-level tests.
inline engine::EngineOptions EngineOptionsForTest(double unix = kTestUnix, int32_t utcOffset = 0) {
    engine::EngineOptions options;
    options.clock = engine::WallClock::Frozen(unix, utcOffset);
    options.contentFolder = engine::DefaultContentFolder();
    options.seed = 1234;
    return options;
}

// The whole game on a frozen clock, booted from the shipped content, saving into a data folder:
// a fresh temporary one, or one the test prepared (to start from a given save file).
class TestGame {
public:
    explicit TestGame(double unix = kTestUnix, int32_t utcOffset = 0)
        : TestGame(std::filesystem::path(), unix, utcOffset) {}
    // With `tutorials` the initial tutorial runs as in the game; without, every tutorial counts as
    // completed, so that a test of one feature meets no tutorial.
    explicit TestGame(const std::filesystem::path& dataFolder, double unix = kTestUnix, int32_t utcOffset = 0,
                      uint64_t seed = 42, bool tutorials = false) {
        if (dataFolder.empty()) owned_ = std::make_unique<TempFolder>();
        dataFolder_ = dataFolder.empty() ? owned_->Path() : dataFolder;
        PresetDevicePrefs(dataFolder_);
        HostOptions options;
        options.dataFolder = dataFolder_;
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = seed;
        options.startUnix = unix;
        options.utcOffset = utcOffset;
        options.tutorials = tutorials;
        host_ = std::make_unique<GameHost>(options);
        auto error = host_->Boot();
        EXPECT_FALSE(error.has_value()) << *error;
    }
    engine::Engine& Engine() { return host_->Engine(); }
    GameHost& Host() { return *host_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Engine().Step(dt);
    }

private:
    std::unique_ptr<TempFolder> owned_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<GameHost> host_;
};

}  // namespace archipel::testing
