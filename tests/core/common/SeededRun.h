#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/Random.h"

namespace archipel::common_test {

// Runs each test under a fixed run seed and puts the previous seeding back afterwards, so the
// random helpers start fresh streams that a test can replay.
class SeededRun : public ::testing::Test {
protected:
    static constexpr uint64_t kRunSeed = 20240611;

    void SetUp() override {
        previous_ = engine::Seeds::RunSeed();
        engine::Seeds::SetRunSeed(kRunSeed);
    }
    void TearDown() override { engine::Seeds::SetRunSeed(previous_); }

private:
    std::optional<uint64_t> previous_;
};

}  // namespace archipel::common_test
