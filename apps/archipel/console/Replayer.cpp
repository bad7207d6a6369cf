/*
 * Replays a recorded session by rebuilding its boot in a throwaway folder, running its commands at
 * their recorded frames and turning the outcome into a report with an exit code. Data files,
 * options and environment must be in place before the console boots, because the boot reads them.
 * The command loop stops at the first sign that the replay has left the recording; the end state
 * is digested either way, and with the check option it is compared with the record's end line.
 * Failures found inside the replay become results, while exceptions pass through it and are turned
 * into exit code 2 by the file-reading entry point.
 */
#include "apps/archipel/console/Replayer.h"

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

#include "engine/DataFolder.h"
#include "engine/JsonText.h"
#include "engine/PurchaseService.h"

namespace archipel {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The most frames a replay inserts before one command, as the console's `run` allows.
constexpr int64_t kMaxInsertedFrames = 20'000'000;

// A fresh folder holding the replay's data folder and its remote file, removed with the replay.
class ReplayFolder {
public:
    ReplayFolder() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and the real path can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "archipel-replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw RecordError("cannot make a data folder for the replay");
        root_ = pattern;
        std::error_code ec;
        fs::create_directory(Data(), ec);
        if (ec) throw RecordError("cannot make a data folder for the replay: " + ec.message());
    }
    ~ReplayFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A copy would be a second owner of the same folder, and whichever went first would delete it
    // under the other.
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    fs::path Data() const { return root_ / "data"; }
    fs::path Remote() const { return root_ / "remote.json"; }

private:
    fs::path root_;
};

// The recorded environment for the length of the replay; the one before comes back after it.
class EnvironmentScope {
public:
    // Goes through the fixed list of names, not the record's map: a variable the record lacks is
    // unset instead of keeping this machine's value, and a name outside the list is left alone.
    // The old value is copied into a string before Set runs, since the pointer from getenv may not
    // outlive a change to the variable.
    explicit EnvironmentScope(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& name : SessionRecord::EnvironmentNames()) {
            const char* before = std::getenv(name.c_str());
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            const auto it = values.find(name);
            Set(name, it == values.end() ? std::nullopt : it->second);
        }
    }
    ~EnvironmentScope() {
        // A variable that was unset before the replay is unset again, not left as an empty string.
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    // An empty string and no value are different here: the first sets the variable to nothing, the
    // second removes it. The 1 lets setenv overwrite an existing value.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

void WriteOut(const fs::path& file, const Json& doc) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // With the replace handler, bytes that are not valid UTF-8 come out as the replacement
    // character; the default handler would throw in the middle of the dump.
    out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) throw RecordError("cannot write '" + file.string() + "'");
}

std::string Quote(const std::string& line) {
    return engine::JsonText::Clip(line, 60);
}

ReplayResult Failure(int exitCode, const std::string& error, Json details = Json::object()) {
    ReplayResult result;
    result.exitCode = exitCode;
    result.report = Json{{"ok", false}, {"error", error}};
    // Details are merged last, so one named "ok" or "error" would overwrite the fields set above.
    for (auto& [key, value] : details.items()) result.report[key] = value;
    return result;
}

// The first command that failed in one run and answered in the other, or nothing.
std::optional<size_t> FirstDifference(const std::vector<size_t>& recorded,
                                      const std::vector<size_t>& replayed) {
    // Expects both lists in ascending order. After the common prefix, the smaller of the two next
    // indices is the one missing from the other list. With {1, 4} and {1, 3, 4} the walk stops at
    // position 1 and compares 4 with 3, so the answer is 3: only the second run failed there.
    size_t i = 0;
    while (i < recorded.size() && i < replayed.size() && recorded[i] == replayed[i]) ++i;
    if (i == recorded.size() && i == replayed.size()) return std::nullopt;
    // One list is a prefix of the other, so the first extra index is the difference: {1} against
    // {1, 5} gives 5.
    if (i == recorded.size()) return replayed[i];
    if (i == replayed.size()) return recorded[i];
    return std::min(recorded[i], replayed[i]);
}

}  // namespace

ReplayResult Replay(const SessionRecord& record, const ReplayOptions& replayOptions) {
    const auto& header = record.header;
    ReplayFolder folder;
    for (const auto& file : header.dataFiles) {
        if (file.folder) {
            std::error_code ec;
            fs::create_directory(folder.Data() / file.name, ec);
            if (ec) return Failure(2, "cannot make '" + file.name + "' in the replay's data folder");
            continue;
        }
        std::ofstream out(folder.Data() / file.name, std::ios::binary | std::ios::trunc);
        out << file.bytes;
        if (!out) return Failure(2, "cannot write '" + file.name + "' into the replay's data folder");
    }

    HostOptions options;
    options.dataFolder = folder.Data();
    options.contentFolder =
        replayOptions.contentDir ? *replayOptions.contentDir : fs::path(header.contentDir);
    options.seed = header.seed;
    options.startUnix = header.clock;
    options.utcOffset = header.utcOffset;
    options.tutorials = header.tutorials;
    if (header.remoteGiven) {
        // A recorded remote file that did not exist stays missing.
        options.remoteFile = folder.Remote();
        if (header.remoteText) {
            std::ofstream out(folder.Remote(), std::ios::binary | std::ios::trunc);
            out << *header.remoteText;
            if (!out) return Failure(2, "cannot write the remote file of the replay");
        }
    }
    std::error_code missing;
    // The error_code form answers false for a path that cannot be examined, so that case gets this
    // message too instead of an exception.
    if (!fs::is_directory(options.contentFolder, missing))
        return Failure(2, "the content folder '" + options.contentFolder.string() +
                              "' is not here; give the content with --content-dir");
    // Changed content does not stop the replay. It is reported, and added to later failure
    // messages as a possible cause of the difference.
    const bool contentChanged = SessionRecord::ContentHash(options.contentFolder) != header.contentHash;

    // The declaration order matters: locals are destroyed in reverse, so the console goes first,
    // then the old environment returns, and the folder is deleted last, on early returns as well.
    EnvironmentScope environment(header.environment);
    Console console(options);
    if (auto error = console.Boot())
        return Failure(2, "the game cannot start: " + *error, Json{{"contentChanged", contentChanged}});

    // These two lists run in parallel: failed holds indices into record.commands, and errors holds
    // the message at the same position.
    std::vector<size_t> failed;
    std::vector<std::string> errors;
    int64_t inserted = 0;
    bool crashed = false;
    size_t ran = 0;
    auto where = [](const SessionRecord::Command& command) {
        return fmt::format("record line {} ({})", command.recordLine, Quote(command.line));
    };
    std::optional<std::string> divergence;
    for (const auto& command : record.commands) {
        // The flag was set while an earlier command ran. A further command in the record means the
        // recorded process survived that point, so the two runs have parted.
        if (crashed) {
            divergence =
                fmt::format("{}: the recorded session went on after the store's crash", where(command));
            break;
        }
        if (console.QuitRequested()) {
            divergence =
                fmt::format("{}: the game has quit in the replay before this command", where(command));
            break;
        }
        if (command.session != console.Session()) {
            divergence = fmt::format("{}: recorded in run {}, but the replay is in run {}", where(command),
                                     command.session, console.Session());
            break;
        }
        // The replay can only step forward, so a frame already passed cannot be reached again.
        // This test also keeps the difference below from being negative.
        if (console.Frame() > command.frame) {
            divergence = fmt::format("{}: recorded at frame {}, but the replay is at frame {} already",
                                     where(command), command.frame, console.Frame());
            break;
        }
        // Tested before any stepping, so a huge frame number in a hand-made record is refused at
        // once instead of being simulated.
        if (command.frame - console.Frame() > kMaxInsertedFrames) {
            divergence = fmt::format("{}: recorded at frame {}, more than {} frames after the replay's {}",
                                     where(command), command.frame, kMaxInsertedFrames, console.Frame());
            break;
        }
        // A command recorded at frame 212 with the replay at 200 gets 12 steps of 1/60 second, 0.2
        // seconds of game time, and adds 12 to the inserted count.
        while (console.Frame() < command.frame) {
            console.Host().Engine().Step(1.0 / 60.0);
            ++inserted;
        }
        // A store that crashes ends the recorded process; in the replay it ends the session.
        auto& services = console.Host().Engine().Services();
        // The store is looked up again for each command, so the hook lands on the one the
        // console's current engine holds. Other kinds of purchase service are left as they are.
        if (auto* store = dynamic_cast<engine::LocalStore*>(services.purchases.get()))
            store->onCrash = [&crashed] { crashed = true; };
        const auto answer = console.Execute(command.line);
        // A command without an answer counts as run but not as failed. An answer that lacks "ok"
        // counts as failed.
        if (answer && answer->value("ok", false) != true) {
            // The counter goes up only at the end of the loop body, so here it is still this
            // command's index.
            failed.push_back(ran);
            const auto error = answer->find("error");
            // A missing or non-text error is stored as an empty string to keep both lists the same
            // length.
            errors.push_back(error != answer->end() && error->is_string() ? error->get<std::string>() : "");
        }
        ++ran;
    }
    // After a store crash the normal ending is left out, because the recorded process stopped
    // there without one.
    if (!crashed) console.Finish();

    ReplayResult result;
    // Taken after the ending and also when the replay stopped early, so a failed result still
    // carries hashes, and the files written below can be used to look for the difference.
    result.digest = DigestSession(console);
    const auto& digest = *result.digest;
    if (replayOptions.stateOut) WriteOut(*replayOptions.stateOut, digest.player);
    if (replayOptions.worldOut) WriteOut(*replayOptions.worldOut, digest.world);

    Json& report = result.report;
    report = Json{{"ok", true},
                  {"commands", ran},
                  {"failed", failed.size()},
                  {"session", console.Session()},
                  {"frame", console.Frame()},
                  {"player", digest.playerHash},
                  {"world", digest.worldHash}};
    if (inserted > 0) report["insertedFrames"] = inserted;
    if (crashed) report["storeCrash"] = true;
    if (contentChanged) report["contentChanged"] = true;
    const std::string contentNote =
        contentChanged ? " (the content has changed since the recording)" : std::string();

    // Keeps the counts and hashes already in the report, which is a reference into the result, and
    // returns a copy of the whole.
    auto fail = [&](const std::string& error) {
        report["ok"] = false;
        report["error"] = error + contentNote;
        result.exitCode = 1;
        return result;
    };
    // Leaving the recording is a failure even when no check was asked for.
    if (divergence) return fail("the replay left the recording at " + *divergence);
    if (!replayOptions.check) return result;

    if (!record.end)
        return fail(
            "the record stores no hashes to check: the recorded session never reached its end (its process "
            "stopped, or the file is cut short)");
    const auto& end = *record.end;
    // Compared before the hashes, since naming the first command that behaved differently tells
    // more than two unequal hashes.
    if (auto index = FirstDifference(end.failed, failed)) {
        const auto& command = record.commands[*index];
        const bool failedNow = std::find(failed.begin(), failed.end(), *index) != failed.end();
        std::string why;
        if (failedNow) {
            // The position within failed is also the position in errors: with failed at {1, 3} and
            // index 3, the message is errors[1].
            const auto at =
                static_cast<size_t>(std::find(failed.begin(), failed.end(), *index) - failed.begin());
            why = fmt::format("answered in the recording but failed in the replay: {}", errors[at]);
        } else {
            why = "failed in the recording but answered in the replay";
        }
        return fail(fmt::format("the replay does not match the record: {} {}", where(command), why));
    }
    // The remaining differences are collected and reported together, joined with semicolons.
    std::vector<std::string> differences;
    if (end.session != console.Session() || end.frame != console.Frame())
        differences.push_back(
            fmt::format("the recording ended in run {} at frame {}, the replay in run {} at "
                        "frame {}",
                        end.session, end.frame, console.Session(), console.Frame()));
    if (end.playerHash != digest.playerHash)
        differences.push_back(fmt::format("the player record hashes to {}, the recorded one to {}",
                                          digest.playerHash, end.playerHash));
    if (end.worldHash != digest.worldHash)
        differences.push_back(
            fmt::format("the world hashes to {}, the recorded one to {}", digest.worldHash, end.worldHash));
    if (!differences.empty()) {
        std::string text = "the replay does not match the record: ";
        for (size_t i = 0; i < differences.size(); ++i) text += (i ? "; " : "") + differences[i];
        return fail(text);
    }
    // Reached only when everything compared equal, so a report without this key was either not
    // checked or did not pass.
    report["check"] = "passed";
    return result;
}

ReplayResult ReplayFile(const fs::path& file, const ReplayOptions& options) {
    // RecordError must be caught first: it derives from std::exception, and the general handler
    // would put its own prefix before a message that already states the reason.
    try {
        const SessionRecord record = SessionRecord::Read(file);
        return Replay(record, options);
    } catch (const RecordError& e) {
        return Failure(2, e.what());
    } catch (const std::exception& e) {
        return Failure(2, std::string("the replay failed: ") + e.what());
    }
}

}  // namespace archipel
