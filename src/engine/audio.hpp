#pragma once
// The audio model: clips and sources. Playing a source starts its current clip from the
// beginning and cuts short whatever that source was playing; a muted source plays silently.
// Every play is recorded by clip name (the `cues` of a script run). A backend, when one is set,
// turns plays into sound.
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;   // the cue's name, e.g. "Tap"
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(int channel, const std::string& clip, bool loop) = 0;
    virtual void setMute(int channel, bool mute) = 0;
};

class Audio;

class AudioSource {
public:
    AudioSource(Audio* audio, int channel, bool music = false) : audio_(audio), channel_(channel), music_(music) {}
    const AudioClip* clip = nullptr;
    bool loop = false;
    void play();
    bool mute() const { return mute_; }
    void setMute(bool m);
    int channel() const { return channel_; }

private:
    Audio* audio_;
    int channel_;
    bool music_;
    bool mute_ = false;
};

class Audio {
public:
    void setBackend(AudioBackend* b) { backend_ = b; }
    AudioBackend* backend() const { return backend_; }
    void record(const std::string& clip) { played_.push_back(clip); }
    std::vector<std::string> takePlayed() { auto v = std::move(played_); played_.clear(); return v; }
    const std::vector<std::string>& played() const { return played_; }

private:
    AudioBackend* backend_ = nullptr;
    std::vector<std::string> played_;
};

}  // namespace eng
