/*
 * Checks how AudioManager hands out sound players for short effects. PlaySFX takes a free player
 * from sfxSources, or creates one, and puts it into sfxSourcesInUse; a periodic pool pass moves
 * finished ones back. The optional limit is compared with the players in use, whichever sound they
 * play, and an effect over the limit is dropped, not queued. Time moves only through Seconds or
 * the backend's Finish, so the tests decide when a clip ends and when a pass runs.
 */
#include <gtest/gtest.h>

#include "tests/core/audio/AudioTestFixture.h"

namespace archipel {
namespace audio_effects_test {

using audiotest::AudioTest;

class AudioEffectsTest : public AudioTest {
protected:
    AudioEffectsTest() { Backend().SetClipLength("fx.wav", 1.0); }
    // Counts every effect started so far, including finished ones, so a dropped effect shows as an
    // unchanged number.
    size_t Played() { return Backend().PlayedClips(AudioGroup::Sfx).size(); }
};

TEST_F(AudioEffectsTest, OverTheLimitEffectsAreDroppedUntilAPoolPassFreesAPlayer) {
    auto* fx = Entry(1, {"fx.wav"});
    auto& audio = Manager();
    for (int i = 0; i < 3; ++i) audio.PlaySFX(fx, 3);
    EXPECT_EQ(Played(), 3u);
    audio.PlaySFX(fx, 3);
    EXPECT_EQ(Played(), 3u) << "three effects still play";

    const AudioSourceId first = audio.sfxSourcesInUse.front();
    // Ends the clip early in the backend only; the manager's lists don't change until its next
    // pass.
    Backend().Finish(first);
    audio.PlaySFX(fx, 3);
    EXPECT_EQ(Played(), 3u) << "a finished player stays assigned until the pool pass";

    Seconds(0.25);  // one pool pass
    ASSERT_EQ(audio.sfxSources, std::vector<AudioSourceId>{first});
    audio.PlaySFX(fx, 3);
    EXPECT_EQ(Played(), 4u);
    EXPECT_EQ(Backend().SourceCount(), 3u) << "the freed player is reused";
    EXPECT_EQ(Backend().GetSource(first)->clip, "fx.wav");
    EXPECT_TRUE(Backend().IsPlaying(first));
}

TEST_F(AudioEffectsTest, TheLimitCountsEffectsOfAnySound) {
    auto* a = Entry(1, {"fx.wav"});
    auto* b = Entry(2, {"fx.wav"});
    auto& audio = Manager();
    audio.PlaySFX(a, 0);
    audio.PlaySFX(b, 0);
    // One a and one b are in use, which already makes two, so this a is dropped although only one
    // a is playing. With limit 3 the next call gets through.
    audio.PlaySFX(a, 2);
    EXPECT_EQ(Played(), 2u);
    audio.PlaySFX(a, 3);
    EXPECT_EQ(Played(), 3u);
    for (int i = 0; i < 5; ++i) audio.PlaySFX(b, 0);
    EXPECT_EQ(Played(), 8u) << "limit 0 is unlimited";
    EXPECT_EQ(Backend().SourceCount(), 8u);
}

TEST_F(AudioEffectsTest, FinishedPlayersReturnAfterTheirClipAndAreNeverDestroyed) {
    auto* fx = Entry(1, {"fx.wav"});
    auto& audio = Manager();
    for (int i = 0; i < 4; ++i) audio.PlaySFX(fx);
    Seconds(0.5);
    EXPECT_EQ(audio.sfxSourcesInUse.size(), 4u) << "the clips last a second";
    // 1.25 seconds have now passed: the clips ended at 1.0 and a pool pass has run since.
    Seconds(0.75);
    EXPECT_TRUE(audio.sfxSourcesInUse.empty());
    EXPECT_EQ(audio.sfxSources.size(), 4u);
    for (int i = 0; i < 4; ++i) audio.PlaySFX(fx);
    // The second round of four takes the four freed players, so no new source is created and the
    // free list runs empty.
    EXPECT_EQ(Backend().SourceCount(), 4u);
    EXPECT_TRUE(audio.sfxSources.empty());
}

TEST_F(AudioEffectsTest, AnEntryWithoutClipsPlaysNothingButHoldsAPlayerUntilThePass) {
    auto* silent = Entry(1, {});
    auto& audio = Manager();
    // The player is assigned before it turns out that there is no clip, so the limit of 1 is used
    // up without a sound.
    audio.PlaySFX(silent, 1);
    EXPECT_EQ(Played(), 0u);
    EXPECT_EQ(audio.sfxSourcesInUse.size(), 1u);
    audio.PlaySFX(Entry(2, {"fx.wav"}), 1);
    EXPECT_EQ(Played(), 0u) << "the silent effect counts against the limit";
    Seconds(0.25);
    EXPECT_TRUE(audio.sfxSourcesInUse.empty());
    audio.PlaySFX(nullptr);
    EXPECT_TRUE(audio.sfxSourcesInUse.empty()) << "no entry, no player";
}

TEST_F(AudioEffectsTest, AnEffectPlaysOneOfItsClipsWithItsVolumeAndAPitchInRange) {
    for (const char* clip : {"a.wav", "b.wav", "c.wav"}) Backend().SetClipLength(clip, 0.1);
    auto* pops = Entry(1, {"a.wav", "b.wav", "c.wav"}, 0.3f, 0.8f, 1.2f);
    auto& audio = Manager();
    std::set<std::string> heard;
    // No time passes inside the loop, so no pool pass runs and the last player in use is the one
    // just assigned. If the clips are drawn evenly, 60 draws practically can't miss one of the
    // three.
    for (int i = 0; i < 60; ++i) {
        audio.PlaySFX(pops);
        const auto* source = Backend().GetSource(audio.sfxSourcesInUse.back());
        heard.insert(source->clip);
        EXPECT_FLOAT_EQ(source->volume, 0.3f);
        EXPECT_GE(source->pitch, 0.8f);
        EXPECT_LE(source->pitch, 1.2f);
        EXPECT_FALSE(source->loop);
        EXPECT_EQ(source->group, AudioGroup::Sfx);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a.wav", "b.wav", "c.wav"}));
}

}  // namespace
}  // namespace archipel
