/*
 * Gives audio tests a small running engine in which time passes only when a test steps it. The
 * constructor sets up fresh timers, the current registry and an application object that ticks the
 * timers. The audio manager is created at the first call of Manager() or Backend(), and entries
 * made with Entry() go into the registry.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/MonoBase.h"
#include "core/audio/AudioEntry.h"
#include "core/audio/AudioManager.h"
#include "core/audio/RecordingAudioBackend.h"
#include "core/configs/MasterConfig.h"
#include "core/timers/Epoch.h"
#include "core/timers/TimersManager.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel::audiotest {

// Ticks the application's timers each frame, as the application object does.
class TimersTicker : public engine::ComponentOf<TimersTicker, MonoBase> {
protected:
    void Update() override {
        if (App::Timers) App::Timers->Update();
    }
};

// A bare engine with the application's timers, a registry for audio entries and an audio
// manager on a recording backend. Frames of 1/16 s keep times exact.
class AudioTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 16;

    AudioTest() {
        // App::Timers is shared by the whole process, so each test replaces it and starts with no
        // countdown from the one before.
        App::Timers = std::make_unique<TimersManager>();
        MasterConfig::SetCurrent(&registry);
        app = &engine.CreateObject("App");
        app->AddComponent<TimersTicker>();
    }

    AudioManager& Manager() {
        if (!manager) {
            manager = &engine.CreateObject("Audio", app).AddComponent<AudioManager>();
            // The checks need the recorded history, so the manager must have come up with the
            // recording backend.
            backend = dynamic_cast<RecordingAudioBackend*>(&manager->Backend());
            EXPECT_NE(backend, nullptr);
        }
        return *manager;
    }
    RecordingAudioBackend& Backend() {
        // The backend pointer is set only while the manager is being created.
        Manager();
        return *backend;
    }

    // The registry takes ownership; the plain pointer returned is for use while the fixture lives.
    AudioEntry* Entry(uint64_t id, std::vector<std::string> clips, float volume = 0.5f, float pitchMin = 1.f,
                      float pitchMax = 1.f) {
        auto entry = std::make_unique<AudioEntry>();
        entry->id = id;
        entry->name = "entry_" + std::to_string(id);
        entry->clips = std::move(clips);
        entry->volume = volume;
        entry->pitch = {pitchMin, pitchMax};
        auto* raw = entry.get();
        auto error = registry.Add(std::move(entry));
        EXPECT_FALSE(error) << *error;
        return raw;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Step(kFrame);
    }
    // Rounds to the nearest whole frame: 0.25 s is 4 frames, and 0.2 s would be 3.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    bool MusicTimer() { return App::Timers->HasTimer(AudioManager::MUSIC_TIMER_ID); }

    engine::Engine engine{testing::EngineOptionsForTest()};
    MasterConfig registry;
    engine::GameObject* app = nullptr;
    AudioManager* manager = nullptr;
    RecordingAudioBackend* backend = nullptr;
};

}  // namespace archipel::audiotest
