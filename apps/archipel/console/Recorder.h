#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/archipel/console/Console.h"

namespace archipel {

// A recorded console session, kept as JSON lines: a header with everything the boot depends on,
// one line per command with the run and frame it started at, and an end line with the hashes of
// the player record and the world when the session ended.
//
//   {"record": "archipel session", "version": 1, "seed": 7, "clock": 1798027200, ...}
//   {"session": 0, "frame": 212, "line": "grant soft 150"}
//   {"end": true, "session": 0, "frame": 812, "commands": 2, "failed": [], "player": "…", "world": "…"}
struct SessionRecord {
    static constexpr int kVersion = 1;
    static constexpr const char* kKind = "archipel session";

    // A file of the data folder as it was before the boot; a folder where the game expects a file
    // (the save, say) is recorded as such, since the game treats it otherwise than a missing one.
    struct DataFile {
        std::string name;
        std::string bytes;
        bool folder = false;
    };
    struct Header {
        uint64_t seed = 0;
        // The wall clock at the boot (Unix seconds) and its offset from UTC (seconds east).
        double clock = 0.0;
        int32_t utcOffset = 0;
        bool tutorials = true;
        std::string contentDir;
        // A digest of every content file, to tell that the content changed since the recording.
        std::string contentHash;
        // The remote-configuration file given instead of the data folder's: its text, or nothing
        // when the file did not exist.
        bool remoteGiven = false;
        std::optional<std::string> remoteText;
        // The environment variables the game reads, as they were (nothing: not set).
        std::map<std::string, std::optional<std::string>> environment;
        std::vector<DataFile> dataFiles;
    };
    struct Command {
        int session = 0;
        int64_t frame = 0;
        std::string line;
        // The line of the record file it was read from (1-based), for messages.
        size_t recordLine = 0;
    };
    struct End {
        int session = 0;
        int64_t frame = 0;
        size_t commands = 0;
        // The indices of the commands that answered "ok": false.
        std::vector<size_t> failed;
        std::string playerHash;
        std::string worldHash;
    };

    Header header;
    std::vector<Command> commands;
    std::optional<End> end;

    // Reads a record; throws RecordError naming the file, the line and what is wrong.
    static SessionRecord Read(const std::filesystem::path& file);
    static SessionRecord Parse(const std::string& text, const std::string& origin);

    // The environment variables a session records and a replay sets again. The advertisement and
    // attribution keys are credentials and stay out of records.
    static const std::vector<std::string>& EnvironmentNames();
    // Fixes what a boot would otherwise take from the machine, so the session can be recorded:
    // a seed when none is given, the wall clock and its offset from UTC.
    static void Pin(HostOptions& options);
    // Takes the data folder's files (every file but the service logs and temporary files), the
    // remote file, the environment and the content digest, as the boot is about to read them.
    static Header Capture(const HostOptions& options);
    // A digest of every file under the content folder, in path order.
    static std::string ContentHash(const std::filesystem::path& contentFolder);

    // The record as the recorder writes it, line by line.
    std::string Text() const;

    static nlohmann::ordered_json HeaderJson(const Header& header);
    static nlohmann::ordered_json CommandJson(const Command& command);
    static nlohmann::ordered_json EndJson(const End& end);
};

// A record file that cannot be read, or that says something a record cannot say.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 64-bit FNV-1a of `text`, as 16 hex digits.
std::string HashText(std::string_view text);

// What the end of a session is compared by: the player record (the save JSON) and a canonical
// description of the live world (see WorldState.h), each with its hash.
struct SessionDigest {
    nlohmann::ordered_json player;
    nlohmann::ordered_json world;
    std::string playerHash;
    std::string worldHash;
};
SessionDigest DigestSession(Console& console);

// Writes a session record as the console runs: the header at once, each command before it runs
// (flushed, so a session that dies keeps what it did), the end line when the session ends.
class SessionRecorder {
public:
    // Throws RecordError when the file cannot be written. Later write failures do not stop the
    // game: the recorder says so once on standard error and records nothing more.
    SessionRecorder(const std::filesystem::path& file, const SessionRecord::Header& header);

    // Records every command `console` runs from now on.
    void Attach(Console& console);
    // Writes the end line with the digest of the session (call once the game has quit).
    void End(Console& console);
    // Whether every line so far reached the file.
    bool Intact() const { return !broken_; }

private:
    void WriteLine(const nlohmann::ordered_json& line);

    std::filesystem::path file_;
    std::ofstream out_;
    size_t commands_ = 0;
    std::vector<size_t> failed_;
    bool broken_ = false;
};

}  // namespace archipel
