#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/archipel/console/Recorder.h"

namespace archipel {

struct ReplayOptions {
    // Compare the end with the hashes the record stores; a difference is a failure.
    bool check = false;
    // The content folder to use instead of the recorded one (a record made on another machine).
    std::optional<std::filesystem::path> contentDir;
    // Where to write the player record and the world description at the end, to compare two
    // replays line by line.
    std::optional<std::filesystem::path> stateOut;
    std::optional<std::filesystem::path> worldOut;
};

struct ReplayResult {
    // 0: replayed (and matched, with check); 1: the replay left the recording or does not match
    // it; 2: the record cannot be read or the game cannot start.
    int exitCode = 0;
    // What `archipel replay` prints: {"ok": true, "player": ..., "world": ..., ...} or
    // {"ok": false, "error": "...", ...}.
    nlohmann::ordered_json report;
    // Empty when the replay did not get to the end.
    std::optional<SessionDigest> digest;
};

// Runs a recorded session again headless: the same boot (seed, clock, options, a fresh data
// folder holding the recorded files), each command at the run and frame it was recorded at. A
// command recorded at a later frame than the replay has reached gets the frames between at 60
// per second (as a hand-made record may ask); one at an earlier frame, or in another run, means
// the replay has left the recording, and it stops there.
ReplayResult Replay(const SessionRecord& record, const ReplayOptions& options);
// Reads the record first; an unreadable or broken record is exit code 2 with the reason.
ReplayResult ReplayFile(const std::filesystem::path& file, const ReplayOptions& options);

}  // namespace archipel
