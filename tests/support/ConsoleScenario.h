#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apps/archipel/console/Console.h"
#include "tests/support/TestHost.h"

namespace archipel::testing {

// A console over the shipped game in a fresh data folder, booted on the test clock, for scenario
// tests that drive the game by its commands. A fixture that needs another seed, start clock or
// the tutorials sets them in its constructor (or calls Reboot with other options).
class ConsoleScenario : public ::testing::Test {
protected:
    using Json = Console::Json;

    uint64_t seed = 11;
    double startUnix = kTestUnix;
    bool tutorials = false;
    // A fixture that prepares its data folder first boots by calling Reboot itself.
    bool bootInSetUp = true;

    void SetUp() override {
        if (bootInSetUp) Reboot();
    }

    // Boots a new console with the fixture's options on its data folder (or on another one).
    void Reboot(const std::filesystem::path& dataFolder = {}) {
        console.reset();
        const auto& data = dataFolder.empty() ? folder.Path() : dataFolder;
        PresetDevicePrefs(data);
        HostOptions options;
        options.dataFolder = data;
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = seed;
        options.startUnix = startUnix;
        options.tutorials = tutorials;
        console = std::make_unique<Console>(options);
        const auto error = console->Boot();
        ASSERT_FALSE(error.has_value()) << *error;
    }

    // The answer to a command, whatever it is.
    Json Answer(const std::string& line) {
        auto answer = console->Execute(line);
        EXPECT_TRUE(answer.has_value()) << line;
        return answer ? *answer : Json();
    }
    // Runs a command that must succeed.
    Json Run(const std::string& line) {
        Json answer = Answer(line);
        EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
        return answer;
    }
    // Runs a command that must be refused; the reason it gives.
    std::string Refusal(const std::string& line) {
        const Json answer = Answer(line);
        EXPECT_EQ(answer.value("ok", true), false) << line << " -> " << answer.dump();
        return answer.contains("error") && answer["error"].is_string() ? answer["error"].get<std::string>()
                                                                       : "";
    }
    // The held amount of an item (by id); an entry that is gone holds 0.
    double Amount(uint64_t item) {
        const Json answer = Answer("state /inventory/items/" + std::to_string(item) + "/amount");
        return answer.value("ok", false) && answer["state"].is_number() ? answer["state"].get<double>() : 0.0;
    }

    TempFolder folder;
    std::unique_ptr<Console> console;
};

}  // namespace archipel::testing
