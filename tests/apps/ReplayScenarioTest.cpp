/*
 * Checks that a recorded console session can be replayed to the same player record and world, and
 * that records which cannot be replayed are reported with a reason. Record runs a script on a data
 * folder while a SessionRecorder writes a .jsonl file: a header line, one line per command and an
 * end line with the hashes. Replay feeds that file to ReplayFile, and the tests compare its report
 * with the record or with a second replay. Several tests rewrite the file by hand in between. The
 * last two run the built executable, so that recording and replay happen in separate processes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/archipel/console/Console.h"
#include "apps/archipel/console/Recorder.h"
#include "apps/archipel/console/Replayer.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace replay_scenario_test {

using Json = nlohmann::ordered_json;

// Binary mode keeps the bytes as they are on disk, which the byte for byte comparisons need. A
// file that cannot be opened reads as an empty text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text
// can be read back at once.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Records console sessions the way `archipel console --record` does, into one test folder.
class Replays : public ::testing::Test {
protected:
    // The tests fill this by position, as in {script, false, false, 21, remote}, so a new field
    // belongs at the end and the order must stay.
    struct Session {
        std::string script;
        bool tutorials = false;
        bool firstStart = false;  // no consent or language given yet
        // The broken-record test looks for this value as "seed":21 in the header; change both
        // together.
        uint64_t seed = 21;
        // The text of a --remote file, removed once the session is recorded.
        std::optional<std::string> remote = std::nullopt;
    };

    // Records `session` on the data folder `data` (fresh unless a session ran there before).
    std::filesystem::path Record(const Session& session, const std::string& name,
                                 const std::string& data = "data") {
        const auto dataFolder = folder.Path() / data;
        std::filesystem::create_directories(dataFolder);
        // A first start gets no preset, so the script itself has to give the consent and the
        // language.
        if (!session.firstStart) testing::PresetDevicePrefs(dataFolder);
        HostOptions options;
        options.dataFolder = dataFolder;
        options.contentFolder = engine::DefaultContentFolder();
        options.seed = session.seed;
        options.startUnix = testing::kTestUnix;
        options.tutorials = session.tutorials;
        if (session.remote) {
            options.remoteFile = folder.Path() / (name + "-remote.json");
            WriteText(*options.remoteFile, *session.remote);
        }
        // Pin comes before Capture and before the console is built, so that the header and the
        // console are given the same options.
        SessionRecord::Pin(options);
        const auto file = folder.Path() / (name + ".jsonl");
        // Created before the console, the recorder is also destroyed after it. It is attached
        // before Boot, so it is in place from the first frame.
        SessionRecorder recorder(file, SessionRecord::Capture(options));
        Console console(options);
        recorder.Attach(console);
        EXPECT_FALSE(console.Boot().has_value());
        std::istringstream in(session.script);
        std::ostringstream out;
        console.RunLines(in, out);
        // Called while the console is still alive, since the end line holds hashes of its final
        // state.
        recorder.End(console);
        answers = out.str();
        if (options.remoteFile) std::filesystem::remove(*options.remoteFile);
        return file;
    }

    // The exit code tells the outcomes apart: 0 for a completed replay, 1 when the check fails or
    // the replay leaves the recording, 2 when the record cannot be read.
    static ReplayResult Replay(const std::filesystem::path& file, bool check = true) {
        ReplayOptions options;
        options.check = check;
        return ReplayFile(file, options);
    }

    testing::TempFolder folder;
    std::string answers;
};

// Building, workers and selling; expeditions; chests and purchases; saves and restarts; the
// tutorial from a first start: each recorded once, then replayed twice, gives the recorded hashes
// and the same player record and world byte for byte.
TEST_F(Replays, RecordedSessionsReplayToTheirRecordedHashes) {
    const std::vector<std::pair<std::string, Session>> sessions = {
        {"production",
         {"run 5\ngrant soft 150\nslot buy 0\nbuild 0 Lumberyard\nrun 4\nworkers\nrun 60\n"
          "upgrade 0 ProductionTime\nwindow open StackPopup\nrun 0.5\npress StackPopup sell wood 2\n"
          "window close StackPopup\nmotivate 0\ntap -16 0\nrun 3.5\nsell 0\nrun 1\n"}},
        {"expedition",
         {"run 2\nexpedition start first_voyage sloop\nrun 30\nsave\nrestart\nrun 31\n"
          "expedition claim first_voyage\nrun 0.5\nexpeditions\n"}},
        {"chests and shop",
         {"run 2\nchest open worker_chest\nclock advance 21600\nchest open 255001\ngrant manager_key 1\n"
          "chest open manager_chest\nbuy gems_pouch\nstore pending\nbuy gems_hoard\nrun 2\nrestart\nrun 2\n"
          "state /offers/deliveredTransactions\n"}},
        {"restarts and offline income",
         {"run 2\ngrant soft 500\nslot buy 0\nbuild 0 lumberyard\nrun 20\nquit\n"}},
        {"tutorial from the first start",
         {"consent accept\nlang en\nrun 3\ntutorial\ntutorial click\ntutorial click\nrun 5\n"
          "build 1 lumberyard\nrun 20\ntutorial\n",
          true, true}},
    };
    for (const auto& [name, session] : sessions) {
        SCOPED_TRACE(name);
        // The name serves as the data folder too, so no session sees the save of the one before
        // it.
        const auto file = Record(session, name, name);
        const SessionRecord record = SessionRecord::Read(file);
        ASSERT_TRUE(record.end.has_value());
        // Each script line becomes one command in the record, a closing quit included. Counting
        // newlines works because every script ends with one.
        EXPECT_EQ(record.commands.size(),
                  static_cast<size_t>(std::count(session.script.begin(), session.script.end(), '\n')));

        ReplayOptions options;
        options.check = true;
        options.stateOut = folder.Path() / (name + "-state-1.json");
        options.worldOut = folder.Path() / (name + "-world-1.json");
        const ReplayResult first = ReplayFile(file, options);
        EXPECT_EQ(first.exitCode, 0) << first.report.dump();
        EXPECT_EQ(first.report["check"], "passed");
        // The second replay writes to its own files; with the first names it would overwrite what
        // it is compared with.
        options.stateOut = folder.Path() / (name + "-state-2.json");
        options.worldOut = folder.Path() / (name + "-world-2.json");
        const ReplayResult second = ReplayFile(file, options);
        EXPECT_EQ(second.exitCode, 0) << second.report.dump();
        EXPECT_EQ(ReadText(folder.Path() / (name + "-state-1.json")),
                  ReadText(folder.Path() / (name + "-state-2.json")));
        EXPECT_EQ(ReadText(folder.Path() / (name + "-world-1.json")),
                  ReadText(folder.Path() / (name + "-world-2.json")));
        // The two replays agreeing is not enough, as both could differ from the recording in the
        // same way; these lines tie them to the recorded hashes.
        EXPECT_EQ(first.report["player"], record.end->playerHash);
        EXPECT_EQ(first.report["world"], record.end->worldHash);
        // Commands refused while recording must be refused again, so the counts have to match.
        EXPECT_EQ(first.report["failed"], record.end->failed.size());
    }
}

// A second session on the data folder the first one left (its save, its store) is recorded with
// those files, and replays on its own; the first one still replays as well.
TEST_F(Replays, ASessionAfterASavedOneReplaysFromTheRecordedDataFolder) {
    const auto first =
        Record({"run 2\ngrant soft 300\nslot buy 0\nbuild 0 lumberyard\nbuy gems_pouch\nrun 10\n"}, "first");
    // Uses the same default data folder as the first session, so this one starts from the files
    // left there.
    const auto second = Record({"clock advance 7200\nrun 2\nbuildings\nbuy gems_pouch\nrun 5\n"}, "second");
    const SessionRecord record = SessionRecord::Read(second);
    std::vector<std::string> names;
    for (const auto& file : record.header.dataFiles) names.push_back(file.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "sv2.data"), names.end()) << "the first session's save";
    EXPECT_NE(std::find(names.begin(), names.end(), "store.json"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "analytics.jsonl"), names.end()) << "logs are not read";
    EXPECT_EQ(Replay(second).exitCode, 0) << Replay(second).report.dump();
    // The shared folder has moved on since this session ran, so a pass shows that the replay
    // starts from the files in the record.
    EXPECT_EQ(Replay(first).exitCode, 0);

    // A folder where the save belongs makes the game play without saving: the record keeps it.
    std::filesystem::create_directories(folder.Path() / "blocked" / "sv2.data");
    const auto blocked = Record({"run 2\ngrant soft 300\nrun 1\n"}, "blocked", "blocked");
    const auto files = SessionRecord::Read(blocked).header.dataFiles;
    // Stops here on a wrong count because files[0] is read next. The checks rely on the folder
    // entry being listed first.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].folder);
    EXPECT_EQ(files[0].name, "sv2.data");
    EXPECT_EQ(Replay(blocked).exitCode, 0) << Replay(blocked).report.dump();
}

// The --remote file's values are part of the boot: the record keeps its text, so the replay does
// not need the file, and the values show in the replay's player record.
TEST_F(Replays, TheRemoteFileIsRecordedWithTheSession) {
    const std::string script = "run 2\ngrant exp 150\nrun 1\n";
    const auto plain = Record({script}, "plain", "plain");
    // Same script and seed as the plain session; the remote text is the one setting that differs.
    const auto remote =
        Record({script, false, false, 21, R"({"210001":{"expMutliplier":2.5}})"}, "remote", "remote");
    ReplayOptions options;
    options.check = true;
    options.stateOut = folder.Path() / "remote-state.json";
    const ReplayResult replayed = ReplayFile(remote, options);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.report.dump();
    EXPECT_EQ(Json::parse(ReadText(folder.Path() / "remote-state.json"))["playerExperience"]["multiplier"],
              2.5);
    // With all else equal, a matching player hash would mean that the remote values had no effect.
    EXPECT_NE(replayed.report["player"], Replay(plain).report["player"]);
}

// One changed command gives other hashes, and --check says what differs.
TEST_F(Replays, AChangedCommandChangesTheHashesAndFailsTheCheck) {
    const auto file = Record({"run 2\ngrant soft 150\nslot buy 0\nrun 5\n"}, "session");
    // Replayed without the check to get a report of the unchanged record, the baseline for the
    // comparisons below.
    const ReplayResult recorded = Replay(file, false);
    std::string text = ReadText(file);
    const auto at = text.find("grant soft 150");
    // Replacing at npos would throw, so a missing command has to stop the test here.
    ASSERT_NE(at, std::string::npos);
    // 14 is the length of "grant soft 150".
    text.replace(at, 14, "grant soft 151");
    WriteText(file, text);

    const ReplayResult changed = Replay(file, false);
    EXPECT_EQ(changed.exitCode, 0) << "without --check a replay only reports";
    EXPECT_NE(changed.report["player"], recorded.report["player"]);
    EXPECT_EQ(changed.report["world"], recorded.report["world"]) << "the world does not hold the coins";
    const ReplayResult checked = Replay(file);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.report["ok"], false);
    EXPECT_NE(checked.report["error"].get<std::string>().find("the player record hashes to"),
              std::string::npos)
        << checked.report.dump();

    // A run a frame longer moves the world on: the frame counter, the clocks, walking workers.
    std::string longer = text;
    // The quotes belong to the search, so it matches the whole command, 7 characters with them. As
    // this is the last command, running longer leaves no later one behind the replay's frame. The
    // edit is made on a copy because the next step goes on from text.
    longer.replace(longer.find("\"run 5\""), 7, "\"run 5.1\"");
    WriteText(file, longer);
    const ReplayResult moved = Replay(file, false);
    EXPECT_NE(moved.report["world"], recorded.report["world"]);

    // A command that answered in the recording and fails now is named.
    text.replace(text.find("grant soft 151"), 14, "grant soft -15");
    WriteText(file, text);
    const std::string error = Replay(file).report["error"];
    EXPECT_NE(error.find("record line 3 (grant soft -15)"), std::string::npos) << error;
    EXPECT_NE(error.find("answered in the recording but failed in the replay"), std::string::npos) << error;
}

// A broken record is a clear error (exit 2), never a crash.
TEST_F(Replays, BrokenRecordsAreRefusedWithTheReason) {
    const auto file = Record({"run 2\ngrant soft 150\nrun 1\n"}, "good");
    const std::string good = ReadText(file);
    // Splits the good record once, in a lambda called on the spot so that the result can be const.
    const auto lines = [&] {
        std::vector<std::string> out;
        std::istringstream in(good);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }();
    // One header, three commands and one end line; the indexes and line numbers in the cases below
    // depend on this layout.
    ASSERT_EQ(lines.size(), 5u);
    // Ends each part with a newline, so a joined record is never cut off in its last line.
    auto join = [](const std::vector<std::string>& parts) {
        std::string out;
        for (const auto& part : parts) out += part + "\n";
        return out;
    };
    auto with = [&](size_t index, const std::string& line) {
        auto copy = lines;
        copy[index] = line;
        return join(copy);
    };
    const std::string header = lines[0];
    // Swaps one piece of the header and keeps the other lines. The piece must occur there, or
    // replace throws and the test fails.
    auto headerWith = [&](const std::string& from, const std::string& to) {
        std::string changed = header;
        changed.replace(changed.find(from), from.size(), to);
        return with(0, changed);
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the record is empty"},
        {good.substr(0, good.size() - 20), "line 5: the record is cut off in the middle of a line"},
        {good.substr(0, header.size() / 2), "line 1: the record is cut off"},
        {with(2, "{\"session\": 0, \"frame\": 12"), "line 3: not a JSON line"},
        {with(2, "[1, 2]"), "line 3: expected a JSON object"},
        {with(2, R"({"session": 0, "frame": -4, "line": "run 1"})"), "line 3: \"frame\" must be from 0"},
        {with(2, R"({"session": 0, "line": "run 1"})"), "line 3: \"frame\" is missing"},
        {with(2, R"({"session": 0, "frame": 1e30, "line": "run 1"})"),
         "line 3: \"frame\" must be a whole number"},
        {with(2, R"({"session": 0, "frame": 0, "line": 5})"), "line 3: \"line\" must be a text"},
        {with(3, R"({"session": 0, "frame": 1, "line": "run 1"})"), "line 4: a command cannot start before"},
        {join({lines[0], lines[1], lines[2], lines[4]}),
         "line 4: the end line counts 3 commands, but the record holds 2"},
        {join({lines[0], lines[1], lines[2], lines[3], lines[4], lines[3]}),
         "line 6: nothing may follow the end line"},
        {join({lines[1], lines[2]}), "line 1: this is not a session record"},
        {headerWith("\"version\":1", "\"version\":99"), "record version 99 is not one this build reads"},
        {headerWith("\"seed\":21", "\"seed\":\"21\""), "\"seed\" must be a whole number from 0"},
        {headerWith("\"dataFiles\":[{\"name\":\"prefs.json\"", "\"dataFiles\":[{\"name\":\"../prefs.json\""),
         "\"../prefs.json\" is not a plain file name"},
        {headerWith("\"dataFiles\":[{\"name\":\"prefs.json\",\"text\"",
                    "\"dataFiles\":[{\"name\":\"prefs.json\",\"base64\""),
         "\"base64\" is not base64"},
        {with(0, "{}"), "line 1: this is not a session record"},
        {headerWith("\"contentDir\":\"", "\"contentDir\":\"/nonexistent"),
         "is not here; give the content with --content-dir"},
        {std::string("\xff\xfe{}\n"), "line 1: not a JSON line"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(expected);
        WriteText(file, text);
        const ReplayResult result = Replay(file);
        EXPECT_EQ(result.exitCode, 2) << result.report.dump();
        EXPECT_EQ(result.report["ok"], false);
        // The default turns a missing error into an empty text, so the case fails at the search
        // below instead of throwing.
        const std::string error = result.report.value("error", "");
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // A record that is refused must not yield hashes that could be mistaken for a result.
        EXPECT_FALSE(result.digest.has_value());
    }
    const ReplayResult missing = Replay(folder.Path() / "nothing.jsonl");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.report["error"].get<std::string>().find("there is no such file"), std::string::npos);
}

// A session whose process died keeps its commands but no end: it replays, and --check says there
// is nothing to compare. A command at a frame the replay has passed means the replay left the
// recording; one at a later frame gets the frames between.
TEST_F(Replays, UnfinishedAndHandMadeRecords) {
    const auto file = Record({"run 2\ngrant soft 150\nrun 1\n"}, "session");
    std::string text = ReadText(file);
    // Searches from the back because the end line is the last one; the command lines before it
    // stay complete.
    const std::string withoutEnd = text.substr(0, text.rfind("{\"end\""));
    WriteText(file, withoutEnd);
    EXPECT_EQ(Replay(file, false).exitCode, 0);
    const ReplayResult unfinished = Replay(file);
    EXPECT_EQ(unfinished.exitCode, 1);
    EXPECT_NE(unfinished.report["error"].get<std::string>().find("never reached its end"), std::string::npos);

    const SessionRecord record = SessionRecord::Read(file);
    ASSERT_EQ(record.commands.size(), 3u);
    // Booting takes frames too, so the first command does not start at frame 0. The handmade
    // records below count from this frame.
    const int64_t bootFrames = record.commands[0].frame;
    // The + 1 keeps the newline, so the next command starts on its own line.
    const std::string header = withoutEnd.substr(0, withoutEnd.find('\n') + 1);
    // The leading 0 is the run the command belongs to, before any restart.
    auto line = [](int64_t frame, const std::string& command) {
        return SessionRecord::CommandJson({0, frame, command, 0}).dump() + "\n";
    };
    // The run of 2 seconds takes 120 frames at 60 a second, so the replay stands at bootFrames +
    // 120 when it meets a command recorded at bootFrames + 60. It cannot go back, so it must stop
    // with an error.
    WriteText(file, header + line(bootFrames, "run 2") + line(bootFrames + 60, "grant soft 1"));
    const ReplayResult early = Replay(file, false);
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.report["error"].get<std::string>().find(
                  "record line 3 (grant soft 1): recorded at frame " + std::to_string(bootFrames + 60) +
                  ", but the replay is at frame " + std::to_string(bootFrames + 120) + " already"),
              std::string::npos)
        << early.report.dump();

    // The replay adds 30 frames to reach the grant, which takes none itself, and 60 more to reach
    // the run: 90 inserted. The run then adds its own 60, which ends at bootFrames + 150.
    WriteText(file, header + line(bootFrames + 30, "grant soft 1") + line(bootFrames + 90, "run 1"));
    const ReplayResult gaps = Replay(file, false);
    EXPECT_EQ(gaps.exitCode, 0) << gaps.report.dump();
    EXPECT_EQ(gaps.report["insertedFrames"], 90);
    EXPECT_EQ(gaps.report["frame"], bootFrames + 150);

    // Run 1 would need a restart first, and this record has none, so the replay is still in run 0.
    WriteText(file, header + SessionRecord::CommandJson({1, bootFrames, "run 1", 0}).dump() + "\n");
    EXPECT_NE(Replay(file, false)
                  .report["error"]
                  .get<std::string>()
                  .find("recorded in run 1, but the replay is in run 0"),
              std::string::npos);
}

// The executable records and replays as testers use it, and a replay in another process gives the
// hashes of the recording.
TEST_F(Replays, TheExecutableRecordsAndReplaysAcrossProcesses) {
    const auto data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    testing::PresetDevicePrefs(data);
    WriteText(folder.Path() / "script.txt",
              "run 2\ngrant soft 150\nslot buy 0\nbuild 0 lumberyard\nrun 10\nsave\n"
              "restart\nrun 5\n");
    const auto file = folder.Path() / "session.jsonl";
    const std::string binary = ARCHIPEL_BINARY;
    const std::string record = binary + " console --no-tutorial --data-dir " + data.string() + " --script " +
                               (folder.Path() / "script.txt").string() + " --record " + file.string() +
                               " > /dev/null 2>&1";
    ASSERT_EQ(std::system(record.c_str()), 0);
    const SessionRecord recorded = SessionRecord::Read(file);
    ASSERT_TRUE(recorded.end.has_value());
    // One command for each of the eight script lines, with save and restart counted too.
    EXPECT_EQ(recorded.commands.size(), 8u);
    EXPECT_FALSE(recorded.header.tutorials);

    const auto out = folder.Path() / "replay.txt";
    // Standard output goes to a file of its own and standard error is dropped, so that the file
    // can be parsed as one JSON report.
    const std::string replay =
        binary + " replay --check " + file.string() + " > " + out.string() + " 2>/dev/null";
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code of the
    // process.
    EXPECT_EQ(WEXITSTATUS(std::system(replay.c_str())), 0) << ReadText(out);
    const Json report = Json::parse(ReadText(out));
    EXPECT_EQ(report["player"], recorded.end->playerHash);
    EXPECT_EQ(report["world"], recorded.end->worldHash);
    // The same record must also pass inside the test process, so both ways of replaying agree.
    const ReplayResult inProcess = Replay(file);
    EXPECT_EQ(inProcess.exitCode, 0) << inProcess.report.dump();

    // Forty characters end inside the header line. The same command string is run again, and its
    // redirection replaces the earlier report.
    WriteText(file, ReadText(file).substr(0, 40));
    EXPECT_EQ(WEXITSTATUS(std::system(replay.c_str())), 2);
    EXPECT_NE(ReadText(out).find("the record is cut off"), std::string::npos) << ReadText(out);
}

// A purchase the local store crashes in ends the recorded process at once: the record keeps the
// command it died in, and the replay ends the session at that command instead of dying.
TEST_F(Replays, ASessionThatDiedInAStoreCrashReplaysToThatPoint) {
    const auto data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    testing::PresetDevicePrefs(data);
    WriteText(folder.Path() / "script.txt", "run 2\nstore crash\nbuy gems_pouch\nrun 1\n");
    const auto file = folder.Path() / "session.jsonl";
    const std::string record = std::string(ARCHIPEL_BINARY) + " console --no-tutorial --seed 4 --data-dir " +
                               data.string() + " --script " + (folder.Path() / "script.txt").string() +
                               " --record " + file.string() + " > /dev/null 2>&1";
    // The result is not checked, because this process is expected to die before it finishes the
    // script.
    std::system(record.c_str());
    const SessionRecord recorded = SessionRecord::Read(file);
    EXPECT_FALSE(recorded.end.has_value()) << "the process died before the end";
    // Three of the four script lines: the final run is never reached.
    ASSERT_EQ(recorded.commands.size(), 3u);
    EXPECT_EQ(recorded.commands.back().line, "buy gems_pouch");

    // This replay runs inside the test process, so repeating the crash for real would take the
    // whole test down.
    const ReplayResult replayed = Replay(file, false);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.report.dump();
    EXPECT_EQ(replayed.report["storeCrash"], true);
    EXPECT_EQ(replayed.report["commands"], 3);
    // With no end line there are no recorded hashes, so a second replay is what shows that the
    // result is repeatable.
    const ReplayResult again = Replay(file, false);
    EXPECT_EQ(again.report["player"], replayed.report["player"]);
    EXPECT_EQ(again.report["world"], replayed.report["world"]);
    EXPECT_EQ(Replay(file).exitCode, 1) << "nothing to check against";
}

}  // namespace replay_scenario_test
}  // namespace archipel
