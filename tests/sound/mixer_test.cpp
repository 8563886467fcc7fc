// The window's sound: what the mixer plays is exactly what the audio model asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "sound/mixer.hpp"
#include "sound/synth.hpp"

namespace {

// The audio model's plays and mutes go straight to a mixer, as the window's device does.
struct MixerBackend : eng::AudioBackend {
    synth::Mixer mixer{4};
    void play(int channel, const std::string& clip, bool loop) override { mixer.play(channel, clip, loop); }
    void setMute(int channel, bool mute) override { mixer.setMute(channel, mute); }
};

// Adds `clip` into `out` from sample `at`, at `gain` (a channel's 1/256 volume steps).
void addInto(std::vector<int32_t>& out, const std::vector<int16_t>& clip, std::size_t at, int gain = 256, bool loop = false) {
    for (std::size_t i = at, k = 0; i < out.size(); ++i, ++k) {
        if (k >= clip.size()) {
            if (!loop) break;
            k = 0;
        }
        out[i] += clip[k] * gain / 256;
    }
}

TEST(Mixer, ACueSequenceMixesToWhatTheAudioModelAskedFor) {
    MixerBackend backend;
    for (const std::string& name : synth::cueNames()) backend.mixer.addClip(name, synth::cue(name));
    std::vector<int16_t> music(synth::kRate / 2);   // a short loop stands in for the music
    for (std::size_t i = 0; i < music.size(); ++i) music[i] = int16_t((i % 200) * 40 - 4000);
    backend.mixer.addClip("Music", music);
    backend.mixer.setVolume(0, 0.55f);

    eng::Audio audio;
    eng::AudioClip tap{"Tap"}, correct{"Correct"}, coins{"Coins"}, musicClip{"Music"};
    eng::AudioSource musicSrc(&audio, 0, true), fx1(&audio, 1), fx2(&audio, 2), fx3(&audio, 3);
    musicSrc.clip = &musicClip;
    musicSrc.loop = true;
    musicSrc.playBackground();
    fx1.setMute(false);
    audio.setBackend(&backend);   // arrives late: hears the music loop set up before it

    const std::size_t block = 735;   // one frame at 60 fps
    const std::size_t frames = 90;
    std::vector<int16_t> got(block * frames);
    std::vector<int32_t> want(got.size(), 0);
    addInto(want, music, 0, int(std::lround(0.55f * 256)), true);
    auto cue = [&](eng::AudioSource& s, eng::AudioClip& c) {
        s.clip = &c;
        s.play();
    };
    for (std::size_t f = 0; f < frames; ++f) {
        std::size_t at = f * block;
        if (f == 5) cue(fx1, tap), addInto(want, synth::cue("Tap"), at);
        if (f == 8) cue(fx2, correct), addInto(want, synth::cue("Correct"), at);
        if (f == 10) {
            // Tap again on its source: the first tap is cut short where the second starts.
            cue(fx1, tap);
            std::vector<int32_t> cut(want.size(), 0);
            addInto(cut, synth::cue("Tap"), 5 * block);
            for (std::size_t i = at; i < want.size(); ++i) want[i] -= cut[i];
            addInto(want, synth::cue("Tap"), at);
        }
        if (f == 20) {
            fx3.setMute(true);   // a muted source plays on without a sound
            cue(fx3, coins);
        }
        backend.mixer.mix(got.data() + at, block);
    }
    EXPECT_EQ(audio.takePlayed(), (std::vector<std::string>{"Tap", "Correct", "Tap", "Coins"}));
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], int16_t(std::clamp<int32_t>(want[i], INT16_MIN, INT16_MAX))) << "sample " << i;
}

TEST(Mixer, UnknownClipsAndChannelsChangeNothingAndAnEndedCueFallsSilent) {
    synth::Mixer m(2);
    m.addClip("Beep", std::vector<int16_t>(10, 1000));
    EXPECT_FALSE(m.play(0, "Nothing", false));
    EXPECT_FALSE(m.play(5, "Beep", false));
    EXPECT_TRUE(m.play(1, "Beep", false));
    std::vector<int16_t> out(16, -1);
    m.mix(out.data(), out.size());
    EXPECT_EQ(std::count(out.begin(), out.end(), 1000), 10);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 6);
    EXPECT_FALSE(m.playing(1));
    // Two loud sounds clip at the sample's limit instead of wrapping round.
    m.addClip("Loud", std::vector<int16_t>(4, 30000));
    m.play(0, "Loud", false);
    m.play(1, "Loud", false);
    m.mix(out.data(), 4);
    EXPECT_EQ(out[0], INT16_MAX);
    EXPECT_EQ(m.clipBytes(), (10 + 4) * sizeof(int16_t));
}

}  // namespace
