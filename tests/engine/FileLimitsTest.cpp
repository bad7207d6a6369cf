/*
 * Holds the engine's readers and writers of local files to their limits, using real files in a
 * temporary folder. Input that is too large, too deeply nested, unreadable or not a regular file
 * has to come back as a status, an error text or an exception, without a hang or a crash.
 * ReadWholeFile and JsonText are checked directly first; LocalRemoteConfig and Prefs then show
 * what a caller sees when a file is refused. The last tests cover the size limit of a rotating log
 * and the range of times WallClock can hold.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "engine/DataFolder.h"
#include "engine/JsonText.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/WallClock.h"
#include "tests/support/TestHost.h"

namespace archipel::engine {
namespace file_limits_test {

using archipel::testing::TempFolder;
namespace fs = std::filesystem;

// Gives well-formed JSON made of arrays inside arrays: a depth of 2 gives [[]]. As the brackets
// balance, a refusal of the result comes from its depth and not from its syntax.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ReadWholeFile, ReadsOnlyRegularFilesAndSaysWhyNot) {
    TempFolder folder;
    const auto file = folder.Path() / "a.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read back.
    std::ofstream(file) << "{\"a\": 1}";
    auto read = ReadWholeFile(file);
    EXPECT_EQ(read.status, FileRead::Status::Ok);
    EXPECT_EQ(read.text, "{\"a\": 1}");

    // Absence has a status of its own, apart from NotRegular and Failed further down.
    EXPECT_EQ(ReadWholeFile(folder.Path() / "absent").status, FileRead::Status::Missing);
    fs::create_directories(folder.Path() / "dir");
    auto dir = ReadWholeFile(folder.Path() / "dir");
    EXPECT_EQ(dir.status, FileRead::Status::NotRegular);
    EXPECT_NE(dir.error.find("not a regular file"), std::string::npos) << dir.error;

    // A FIFO with no writer would block a plain open for ever; it is refused at once.
    const auto fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The read runs on its own thread so that the test can put a time limit on it; get() further
    // down has none.
    auto pending = std::async(std::launch::async, [&] { return ReadWholeFile(fifo).status; });
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "reading a FIFO blocked";
    EXPECT_EQ(pending.get(), FileRead::Status::NotRegular);
    EXPECT_FALSE(ReadFile(fifo).has_value());

    // Root may open a file whatever its mode bits say, so this refusal can be provoked only as
    // another user.
    if (::geteuid() != 0) {
        const auto locked = folder.Path() / "locked";
        std::ofstream(locked) << "x";
        // Takes the read right from the owner too. The folder can still be removed afterwards,
        // since deleting a file needs rights on its folder and not on the file.
        fs::permissions(locked, fs::perms::none);
        auto denied = ReadWholeFile(locked);
        EXPECT_EQ(denied.status, FileRead::Status::Failed);
        EXPECT_NE(denied.error.find("cannot open"), std::string::npos) << denied.error;
    }
}

TEST(ReadWholeFile, RefusesFilesBeyondTheLimitWithoutReadingThem) {
    TempFolder folder;
    const auto file = folder.Path() / "big";
    std::ofstream(file) << std::string(1000, 'x');
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999.
    EXPECT_EQ(ReadWholeFile(file, 1000).status, FileRead::Status::Ok);
    auto read = ReadWholeFile(file, 999);
    EXPECT_EQ(read.status, FileRead::Status::TooLarge);
    // A refused file yields no text at all, not its first 999 bytes.
    EXPECT_TRUE(read.text.empty());
    EXPECT_NE(read.error.find("1000 bytes"), std::string::npos) << read.error;
    // A sparse file past the default limit costs no disk and is refused by its size.
    const auto huge = folder.Path() / "huge";
    { std::ofstream(huge) << ""; }
    // One byte past kMaxReadBytes is the smallest size that has to be refused when the caller
    // names no limit.
    fs::resize_file(huge, kMaxReadBytes + 1);
    EXPECT_EQ(ReadWholeFile(huge).status, FileRead::Status::TooLarge);
}

TEST(JsonText, RefusesDeepNestingBeforeParsing) {
    // 100,000 brackets would overflow the stack in any recursive walk of the parsed document.
    const std::string deep = Nested(100000);
    // Check reports the refusal as a returned text, while Parse throws JsonTextError for the same
    // input.
    auto error = JsonText::Check(deep);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("deeper than 128"), std::string::npos) << *error;
    try {
        JsonText::Parse(deep);
        FAIL() << "parsed";
    } catch (const JsonTextError& e) {
        // The input is 200,000 characters long, so the message must not carry it whole.
        EXPECT_LT(std::string(e.what()).size(), 200u);
    }
    // Both sides of the boundary: 128 levels are still accepted, 129 are not.
    EXPECT_NO_THROW(JsonText::Parse(Nested(128)));
    EXPECT_THROW(JsonText::Parse(Nested(129)), JsonTextError);
    // Brackets inside texts are not nesting.
    EXPECT_NO_THROW(JsonText::Parse("[\"" + std::string(1000, '[') + "\\\"[\"]"));
    // This object is one level deep, well within the limit of 8 given here, so the missing closing
    // brace is what makes it throw.
    EXPECT_THROW(JsonText::Parse("{\"a\": 1", 8), JsonTextError);
}

TEST(JsonText, RefusesOversizedTextsAndQuotesOnlyAShortPrefix) {
    EXPECT_THROW(JsonText::Parse(std::string(101, ' '), 8, 100), JsonTextError);
    // A broken text of a megabyte gives a message of a line, not a megabyte.
    const std::string broken = "[\"" + std::string(1 << 20, 'x');
    try {
        JsonText::Parse(broken);
        FAIL() << "parsed";
    } catch (const JsonTextError& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u) << e.what();
    }
    EXPECT_EQ(JsonText::Clip("short"), "short");
    // A text over the limit keeps its first 10 bytes and is followed by its full length in bytes.
    // In the case below, byte 3 is the first half of a two-byte character, so the cut moves back
    // and only 2 bytes are kept.
    EXPECT_EQ(JsonText::Clip(std::string(50, 'a'), 10), "aaaaaaaaaa... (50 bytes)");
    // Never half a UTF-8 character.
    EXPECT_EQ(JsonText::Clip("ab\xc3\xa9z", 3), "ab... (5 bytes)");
}

TEST(LocalRemoteConfig, ADeeplyNestedFileIsAFailedFetchNotACrash) {
    TempFolder folder;
    const auto file = folder.Path() / "remote_config.json";
    // The object around the arrays is well formed and adds one more level, which leaves depth as
    // the only ground for the failure.
    std::ofstream(file) << "{\"210001\": " << Nested(100000) << "}";
    LocalRemoteConfig remote(file);
    // Starts at the opposite of the expected result, so the check also fails if the callback is
    // never run. Reading it straight after FetchAsync means the callback must have run before that
    // call returned.
    RemoteConfigService::TaskStatus status = RemoteConfigService::TaskStatus::Completed;
    remote.FetchAsync([&](RemoteConfigService::TaskStatus s) { status = s; });
    EXPECT_EQ(status, RemoteConfigService::TaskStatus::Faulted);
    EXPECT_NE(remote.Error().find("deeper than"), std::string::npos) << remote.Error();
    EXPECT_TRUE(remote.ActiveKeys().empty());
}

TEST(RemoveStaleTempFiles, RemovesWhatDeadWritersLeftAndNothingElse) {
    TempFolder folder;
    auto touch = [&](const std::string& name) { std::ofstream(folder.Path() / name) << "x"; };
    // A process number that cannot be running (above the kernel's pid limit).
    touch("prefs.json.tmp-2147483646");
    // Our own number counts as left over too. The parent's file, the one without a number and the
    // other file's leftover survive below, so this is the second of the two removals counted.
    touch("prefs.json.tmp-" + std::to_string(::getpid()));
    // A live writer: our parent (the test runner's shell or make) is running.
    touch("prefs.json.tmp-" + std::to_string(::getppid()));
    // A suffix that is not a number names no process, so the file is kept.
    touch("prefs.json.tmp-abc");
    touch("prefs.json");
    touch("sv2.data.tmp-2147483646");
    EXPECT_EQ(RemoveStaleTempFiles(folder.Path(), "prefs.json"), 2);
    EXPECT_FALSE(fs::exists(folder.Path() / "prefs.json.tmp-2147483646"));
    EXPECT_TRUE(fs::exists(folder.Path() / ("prefs.json.tmp-" + std::to_string(::getppid()))));
    EXPECT_TRUE(fs::exists(folder.Path() / "prefs.json.tmp-abc"));
    EXPECT_TRUE(fs::exists(folder.Path() / "prefs.json"));
    EXPECT_TRUE(fs::exists(folder.Path() / "sv2.data.tmp-2147483646")) << "another file's leftovers";
}

TEST(Prefs, StartRemovesStaleTempFilesAndAnUnreadableFileIsNeverReplaced) {
    TempFolder folder;
    std::ofstream(folder.Path() / "prefs.json.tmp-2147483646") << "{}";
    {
        // Opening the preferences is enough to clear the leftover; no Save is needed.
        Prefs prefs(folder.Path() / "prefs.json");
        EXPECT_FALSE(fs::exists(folder.Path() / "prefs.json.tmp-2147483646"));
    }
    // A folder in the place of the file: nothing is known of the preferences, so none are written.
    fs::create_directories(folder.Path() / "blocked.json");
    Prefs blocked(folder.Path() / "blocked.json");
    // Gives Save something to write, so its refusal is not just a case of nothing having changed.
    blocked.SetInt("x", 1);
    EXPECT_FALSE(blocked.Save());
    EXPECT_TRUE(fs::is_directory(folder.Path() / "blocked.json"));
}

TEST(JsonLinesFile, RotatesAtItsSizeLimit) {
    TempFolder folder;
    JsonLinesFile log(folder.Path() / "notifications.jsonl", 1000);
    // As compact JSON with its newline this takes 108 bytes, so nine lines (972 bytes) fit under
    // 1000 and a hundred must rotate many times. ordered_json compares keys in order, so the
    // equality check at the end covers their order as well.
    const nlohmann::ordered_json line = {{"op", "schedule"}, {"text", std::string(80, 'n')}};
    for (int i = 0; i < 100; ++i) log.Append(line);
    const auto size = fs::file_size(log.File());
    EXPECT_LE(size, 1000u);
    EXPECT_GT(size, 0u);
    ASSERT_TRUE(fs::exists(log.RotatedFile()));
    EXPECT_LE(fs::file_size(log.RotatedFile()), 1000u);
    // Every line stays whole.
    std::ifstream in(log.File());
    std::string text;
    while (std::getline(in, text)) EXPECT_EQ(nlohmann::ordered_json::parse(text), line);
}

TEST(WallClock, DatesFarAheadAndBefore1970ReadExactly) {
    // The values lie on both sides of the largest signed 32-bit number, far beyond it, and one day
    // before 1970, where the count is negative.
    for (const double unix :
         {2147483647.0, 2147483648.0, 10'000.0 * 365.25 * 86400.0, 1099511627776.0, -86400.0}) {
        auto frozen = WallClock::Frozen(unix);
        EXPECT_EQ(frozen.UnixSeconds(), static_cast<int64_t>(unix)) << unix;
        auto system = WallClock::System();
        system.Set(unix);
        // This clock keeps running after Set, so it gets 2 seconds of tolerance where the frozen
        // one must match exactly.
        EXPECT_NEAR(static_cast<double>(system.UnixSeconds()), unix, 2.0) << unix;
    }
    // The machine's own reading is seconds since 1970 (after 2020 on any machine running this).
    EXPECT_GT(WallClock::SystemNow(), 1.6e9);
}

}  // namespace
}  // namespace archipel::engine
