#pragma once
// The game's own small mixer: a few channels, each playing one clip from its start (a new play on
// a channel cuts its old sound short), once or looping, at its volume, muted or not; the channels
// are summed into mono 16-bit samples at synth::kRate, clipped at the sample's limits. It is what
// the window plays through SDL's audio device, and what the tests listen to. No platform code here,
// and no locking: the caller keeps the audio thread out while it plays or mutes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace synth {

class Mixer {
public:
    explicit Mixer(int channels);

    // Keeps a clip under a name (its samples at kRate); a later play of the name plays it.
    void addClip(const std::string& name, std::vector<int16_t> samples);
    bool hasClip(const std::string& name) const { return clips_.count(name) > 0; }
    // Plays the clip on the channel from its start. False (and nothing changes) for an unknown
    // clip or channel.
    bool play(int channel, const std::string& clip, bool loop);
    void stop(int channel);
    // A muted channel goes on playing, silently, as a muted source does.
    void setMute(int channel, bool mute);
    // The channel's loudness, 0 to 1 (1 unless set).
    void setVolume(int channel, float volume);
    bool playing(int channel) const;

    // Sums the next `frames` samples of every channel into `out`.
    void mix(int16_t* out, std::size_t frames);

    // The bytes the clips hold.
    std::size_t clipBytes() const;

private:
    struct Channel {
        const std::vector<int16_t>* clip = nullptr;
        std::size_t pos = 0;
        bool loop = false;
        bool mute = false;
        int gain = 256;   // volume in 1/256
    };
    bool valid(int channel) const { return channel >= 0 && std::size_t(channel) < channels_.size(); }
    std::map<std::string, std::vector<int16_t>> clips_;
    std::vector<Channel> channels_;
    std::vector<int32_t> sum_;
};

}  // namespace synth
