/*
 * Plays music through an AudioManager whose backend records what it is asked to play, and compares
 * the clips started, the volume and the music timer with what is expected. A test starts a track
 * and then steps the engine with Frames or Seconds, because fades and countdowns only move on with
 * frames. The timer decides when a playlist goes on: it ends about a second before the clip does,
 * the old track is faded out over 0.2 s, and then the next one starts. Checks made directly after
 * a call, with no frame between, show what happens at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/timers/Timer.h"
#include "engine/Log.h"
#include "tests/core/audio/AudioTestFixture.h"

namespace archipel {
namespace audio_music_test {

using audiotest::AudioTest;

class AudioMusicTest : public AudioTest {
protected:
    // Lengths are set by clip name before any test plays them, since the countdown is worked out
    // from them. The first Backend() call also creates the manager.
    AudioMusicTest() {
        Backend().SetClipLength("one.wav", 3.0);
        Backend().SetClipLength("two.wav", 3.0);
        Backend().SetClipLength("arena.wav", 10.0);
    }
    // A history of starts in order, with repeats, not a list of what is playing now.
    std::vector<std::string> Music() { return Backend().PlayedClips(AudioGroup::Music); }
    // Meaningful only after music has been started, because musicSource is 0 until then.
    float MusicVolume() { return Backend().Volume(Manager().musicSource); }
    // Matches a whole line, not a part of it, among the last 200 logged.
    bool LogHas(const std::string& text) {
        auto lines = engine::EngineLog::Last(200);
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
    }
};

TEST_F(AudioMusicTest, ThePlaylistPlaysInOrderAndMovesOnASecondBeforeEachClipEnds) {
    auto* playlist = Entry(10, {"one.wav", "two.wav"});
    auto& audio = Manager();
    audio.musicEntry = ConfigRef<AudioEntry>(playlist);
    audio.PlayNextMusicTrack(0);
    EXPECT_EQ(Music(), std::vector<std::string>{"one.wav"});
    EXPECT_TRUE(LogHas("Playing next music tack with index: 0"));

    // 1.9375 s is 31 frames of 1/16 s, one frame short of the 2 s countdown (3 s less one).
    Seconds(1.9375);
    EXPECT_EQ(Music().size(), 1u) << "the 3 s clip switches after 2 s";
    Seconds(0.0625);  // the timer ends: the track fades out over 0.2 s
    EXPECT_TRUE(LogHas("Music track completed"));
    EXPECT_TRUE(LogHas("Fading current music track to play next track"));
    EXPECT_EQ(Music().size(), 1u);
    // Four frames are the least that cover the 0.2 s fade: three give only 0.1875 s.
    Seconds(0.25);
    EXPECT_EQ(Music(), (std::vector<std::string>{"one.wav", "two.wav"}));
    // Two seconds of countdown for the second clip and four more frames for its fade-out.
    Seconds(2.25);
    EXPECT_EQ(Music(), (std::vector<std::string>{"one.wav", "two.wav", "one.wav"})) << "the index wraps";
    // The index names the clip to play next: the starts ran 0, 1, 0, so 1 is now due.
    EXPECT_EQ(audio.currentMusicClipIndex, 1);
    EXPECT_TRUE(MusicTimer());
}

TEST_F(AudioMusicTest, ATrackThatEndedBeforeItsTimerStillLeadsToTheNextOne) {
    // Played at double speed, the 3 s clips are over after 1.5 s: at the timer's end nothing plays,
    // so the next track starts at once and its countdown must survive the end of the old one.
    auto* playlist = Entry(10, {"one.wav", "two.wav"}, 0.5f, 2.f, 2.f);
    auto& audio = Manager();
    audio.musicEntry = ConfigRef<AudioEntry>(playlist);
    audio.PlayNextMusicTrack(0);
    Seconds(2.0);
    EXPECT_EQ(Music(), (std::vector<std::string>{"one.wav", "two.wav"}));
    Frames(1);
    EXPECT_TRUE(MusicTimer());
    // The second clip started on frame 32 and its countdown ends on frame 64; this wait runs to
    // frame 65.
    Seconds(2.0);
    EXPECT_EQ(Music(), (std::vector<std::string>{"one.wav", "two.wav", "one.wav"}));
}

// The two volumes differ so that a reading shows which track's level is in force.
TEST_F(AudioMusicTest, PlayingOverMusicFadesTheOldTrackOutBeforeTheNewOneFadesIn) {
    auto* island = Entry(10, {"one.wav"}, 0.4f);
    auto* arena = Entry(11, {"arena.wav"}, 0.8f);
    auto& audio = Manager();
    audio.PlayMusic(island, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);
    ASSERT_TRUE(MusicTimer());

    // The 1 s given here is the fade-in of the new track; the old one still leaves in 0.2 s.
    audio.PlayMusic(arena, 1.0);
    Frames(1);
    EXPECT_EQ(Music(), std::vector<std::string>{"one.wav"}) << "the old track fades first";
    EXPECT_FALSE(MusicTimer()) << "no end is awaited while switching";
    EXPECT_LT(MusicVolume(), 0.4f);
    Frames(3);  // 0.25 s: the fade-out of 0.2 s is over
    ASSERT_EQ(Music(), (std::vector<std::string>{"one.wav", "arena.wav"}));
    EXPECT_LT(MusicVolume(), 0.2f) << "the new track starts silent";
    Seconds(1.0);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
    EXPECT_TRUE(MusicTimer());
    // The new clip starts about 0.3 s into the test, still within the first whole second, so its
    // end is 10 - 1 = 9 s after kTestUnix.
    EXPECT_EQ(App::Timers->Get(AudioManager::MUSIC_TIMER_ID)->timestampEnd,
              static_cast<int32_t>(testing::kTestUnix) + 9);
}

// The second and third calls both fall within the 0.2 s fade-out of the first track. The waiting
// track is replaced, not queued, so arena.wav never starts.
TEST_F(AudioMusicTest, TheLastOfTwoQuickCallsWins) {
    auto* island = Entry(10, {"one.wav"});
    auto* arena = Entry(11, {"arena.wav"});
    auto* fight = Entry(12, {"two.wav"});
    auto& audio = Manager();
    audio.PlayMusic(island, 0);
    Frames(1);
    audio.PlayMusic(arena, 0);
    Frames(1);
    audio.PlayMusic(fight, 0);
    Seconds(0.5);
    EXPECT_EQ(Music(), (std::vector<std::string>{"one.wav", "two.wav"}));
    EXPECT_TRUE(MusicTimer());
}

// A clip length and the countdown it should give, counted in whole seconds from the start of the
// test.
struct LengthCase {
    double seconds;
    int32_t timerSeconds;
};

class AudioMusicTimerTest : public AudioMusicTest, public ::testing::WithParamInterface<LengthCase> {};

// The length is rounded first and then shortened by one: 3.4 gives 3 - 1 = 2, 3.6 gives 4 - 1 = 3,
// and 2.5 goes to the even 2 and gives 1.
TEST_P(AudioMusicTimerTest, TheTimerEndsAtTheRoundedLengthLessOneSecond) {
    Backend().SetClipLength("clip.wav", GetParam().seconds);
    Manager().PlayMusic(Entry(10, {"clip.wav"}), 0);
    Frames(1);
    auto* timer = App::Timers->Get(AudioManager::MUSIC_TIMER_ID);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->timestampEnd - static_cast<int32_t>(testing::kTestUnix), GetParam().timerSeconds);
    // One-shot: each track that starts sets a countdown of its own.
    EXPECT_FALSE(timer->repeat);
}

// Halves go to the even whole second.
INSTANTIATE_TEST_SUITE_P(Lengths, AudioMusicTimerTest,
                         ::testing::Values(LengthCase{3.0, 2}, LengthCase{3.4, 2}, LengthCase{3.6, 3},
                                           LengthCase{2.5, 1}, LengthCase{3.5, 3}, LengthCase{120.2, 119}));

// Both ways of starting music must refuse, and each logs the error once, hence the count of two.
TEST_F(AudioMusicTest, AnEntryWithoutClipsRefusesWithAnError) {
    auto& audio = Manager();
    audio.PlayMusic(Entry(10, {}), 1);
    audio.PlayNextMusicTrack(1);  // no playlist either
    EXPECT_TRUE(Music().empty());
    EXPECT_FALSE(MusicTimer());
    auto lines = engine::EngineLog::Last(5);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) {
                                return l.level == engine::LogLevel::Error &&
                                       l.text == "Audio entry has no clips!";
                            }),
              2);
}

TEST_F(AudioMusicTest, AClipThatCannotBeLoadedStaysSilentInsteadOfSkipping) {
    // An absent length stands for a clip that cannot be loaded. Without a timer nothing moves the
    // music on.
    Backend().SetClipLength("broken.wav", std::nullopt);
    Manager().PlayMusic(Entry(10, {"broken.wav"}), 0);
    Seconds(2);
    EXPECT_TRUE(Music().empty());
    EXPECT_FALSE(MusicTimer());
}

TEST_F(AudioMusicTest, FadingOutStopsTheMusicAndTheCountdown) {
    auto* playlist = Entry(10, {"one.wav", "two.wav"}, 0.6f);
    auto& audio = Manager();
    audio.musicEntry = ConfigRef<AudioEntry>(playlist);
    audio.PlayNextMusicTrack(0);
    Frames(1);
    audio.FadeOutMusicAndPause(0.5);
    // Halfway through the 0.5 s fade, the volume must lie strictly between silence and the entry's
    // 0.6.
    Seconds(0.25);
    EXPECT_GT(MusicVolume(), 0.f);
    EXPECT_LT(MusicVolume(), 0.6f);
    Seconds(0.5);
    EXPECT_FALSE(Backend().IsPlaying(audio.musicSource));
    // Far longer than the 2 s countdown, so a timer left running would have started two.wav by
    // now.
    Seconds(5);
    EXPECT_EQ(Music(), std::vector<std::string>{"one.wav"}) << "a paused playlist does not move on";
    audio.PlayNextMusicTrack(0);
    EXPECT_EQ(Music(), (std::vector<std::string>{"one.wav", "two.wav"})) << "and resumes where it was";
}

TEST_F(AudioMusicTest, TheMusicPlayerIsCreatedOnceIntoTheMusicGroup) {
    auto& audio = Manager();
    // Zero means that no source exists yet; the first PlayMusic creates it.
    EXPECT_EQ(audio.musicSource, 0u);
    audio.PlayMusic(Entry(10, {"one.wav"}), 0);
    const AudioSourceId source = audio.musicSource;
    ASSERT_NE(source, 0u);
    EXPECT_EQ(Backend().GetSource(source)->group, AudioGroup::Music);
    audio.PlayMusic(Entry(11, {"two.wav"}), 0);
    // Long enough for the switch to finish, so the second track has had its chance to ask for
    // another source.
    Seconds(0.5);
    EXPECT_EQ(audio.musicSource, source);
    EXPECT_EQ(Backend().SourceCount(), 1u);
}

}  // namespace
}  // namespace archipel
