/*
 * Renders short stretches of constant-valued clips and checks the mixed samples, so each expected
 * level is plain arithmetic. A source is created in a group, given a clip by Play and then
 * advanced by Render, which also moves snapshot transitions on. No real clock is involved: at the
 * rate used here a thousand rendered frames make one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "frontend/model/SoundMixer.h"

namespace archipel::frontend {
namespace sound_mixer_test {

constexpr uint32_t kRate = 1000;

// Two interleaved channels need two samples a frame. With a constant value the result does not
// depend on where in the clip the mixer reads.
std::shared_ptr<const SoundClip> Constant(float value, size_t frames) {
    auto clip = std::make_shared<SoundClip>();
    clip->rate = kRate;
    clip->samples.assign(frames * 2, value);
    return clip;
}

std::vector<float> Render(SoundMixer& mixer, size_t frames) {
    // The buffer starts at 99, so a sample that Render leaves unwritten or merely adds to shows up
    // in the checks.
    std::vector<float> out(frames * 2, 99.f);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(SoundMixer, MixesPlayersAtTheirVolumeAndChannelLevels) {
    SoundMixer mixer(kRate);
    const auto effect = mixer.CreateSource(AudioGroup::Sfx);
    const auto music = mixer.CreateSource(AudioGroup::Music);
    mixer.Play(effect, Constant(0.5f, 100), 1.f, 1.f, false);
    mixer.Play(music, Constant(0.2f, 100), 0.5f, 1.f, false);
    // The music contributes 0.2 * 0.5 = 0.1 on top of the effect's 0.5.
    EXPECT_NEAR(Render(mixer, 10)[0], 0.5f + 0.1f, 1e-5f);

    // -6 dB on the effects halves them; the music stays.
    mixer.SetMixerVolume(AudioMixer::Sfx, -6.0206f);
    // Index 1 is the second channel of the first frame. A gain of 10^(-6.0206/20) is about 0.5, so
    // the effect drops from 0.5 to 0.25.
    EXPECT_NEAR(Render(mixer, 10)[1], 0.25f + 0.1f, 1e-4f);
    // The master channel at -80 dB is silence.
    mixer.SetMixerVolume(AudioMixer::Master, -80.f);
    EXPECT_EQ(Render(mixer, 10)[0], 0.f);
}

TEST(SoundMixer, ClipsEndLoopAndFollowTheirPitch) {
    SoundMixer mixer(kRate);
    const auto once = mixer.CreateSource(AudioGroup::Sfx);
    const auto fast = mixer.CreateSource(AudioGroup::Sfx);
    const auto looped = mixer.CreateSource(AudioGroup::Sfx);
    mixer.Play(once, Constant(0.1f, 100), 1.f, 1.f, false);
    mixer.Play(fast, Constant(0.1f, 100), 1.f, 2.f, false);
    mixer.Play(looped, Constant(0.1f, 100), 1.f, 1.f, true);

    // In 60 frames the clip at pitch 2 would use up 120 of its 100 frames, while the one at pitch
    // 1 still has 40 left.
    Render(mixer, 60);
    EXPECT_TRUE(mixer.IsPlaying(once));
    EXPECT_FALSE(mixer.IsPlaying(fast)) << "twice the pitch plays 100 frames in 50";
    Render(mixer, 60);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_NEAR(Render(mixer, 10)[0], 0.1f, 1e-5f) << "only the looping clip is still heard";

    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    EXPECT_EQ(Render(mixer, 10)[0], 0.f);
}

TEST(SoundMixer, SnapshotSoftensTheMusicOverItsTransition) {
    SoundMixer mixer(kRate);
    mixer.TransitionTo(MusicSnapshot::InPanels, 0.1);
    // The transition lasts 0.1 s, or 100 frames, so 50 frames bring it halfway in decibels. The
    // next 60 overrun its end and must stop exactly at the target.
    Render(mixer, 50);
    EXPECT_NEAR(mixer.SnapshotDecibels(), SoundMixer::kInPanelsMusicDecibels * 0.5f, 0.01f);
    Render(mixer, 60);
    EXPECT_FLOAT_EQ(mixer.SnapshotDecibels(), SoundMixer::kInPanelsMusicDecibels);

    const auto music = mixer.CreateSource(AudioGroup::Music);
    mixer.Play(music, Constant(0.5f, 1000), 1.f, 1.f, false);
    EXPECT_NEAR(Render(mixer, 1)[0], 0.5f * SoundMixer::DecibelsToGain(SoundMixer::kInPanelsMusicDecibels),
                1e-5f);
    // A transition of zero length applies from the very next frame.
    mixer.TransitionTo(MusicSnapshot::Normal, 0.0);
    EXPECT_NEAR(Render(mixer, 1)[0], 0.5f, 1e-5f);
}

TEST(SoundMixer, BadInputChangesNothing) {
    SoundMixer mixer(kRate);
    // These ids were never handed out by CreateSource.
    mixer.Play(7, Constant(0.5f, 10), 1.f, 1.f, false);
    mixer.Stop(0);
    mixer.SetVolume(42, 1.f);
    EXPECT_FALSE(mixer.IsPlaying(7));
    EXPECT_EQ(mixer.Volume(42), 0.f);

    const auto source = mixer.CreateSource(AudioGroup::Sfx);
    mixer.Play(source, nullptr, 1.f, 1.f, false);
    EXPECT_FALSE(mixer.IsPlaying(source)) << "no clip, nothing plays";
    // A pitch that is not a number must not stop the clip, and such a channel volume must leave
    // the level at full, so 0.5 comes out unchanged.
    mixer.Play(source, Constant(0.5f, 10), 1.f, std::nanf(""), false);
    mixer.SetMixerVolume(AudioMixer::Sfx, std::nanf(""));
    const auto out = Render(mixer, 5);
    EXPECT_TRUE(std::isfinite(out[0]));
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);
}

}  // namespace
}  // namespace archipel::frontend
