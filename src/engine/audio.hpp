#pragma once
// The audio model: clips and sources. Playing a source starts its current clip from the
// beginning and cuts short whatever that source was playing; a muted source plays silently.
// Every play is recorded by clip name (the `cues` of a script run), the latest kKeptCues of them,
// so that a long session that nobody asks keeps no more. A backend, when one is set, turns plays
// into sound. The model remembers each channel's mute state and the clip it loops, so a backend
// that arrives late (a device opened after the game set its sources up) is told both when it is set.
#include <cstddef>
#include <deque>
#include <iterator>
#include <map>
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
    // Plays the current clip from the start, as a cue (recorded by name).
    void play();
    // Starts the current clip looping as background (the music): not a cue, not recorded.
    void playBackground();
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
    // Sets the backend (null: none) and tells it every channel's mute state and looping clip.
    void setBackend(AudioBackend* b);
    AudioBackend* backend() const { return backend_; }

    // Plays `clip` on `channel`; a looping clip is remembered for the channel, a single play
    // ends the loop there. `cue` plays are recorded for takePlayed().
    void play(int channel, const std::string& clip, bool loop, bool cue = true);
    void setMute(int channel, bool mute);
    bool muted(int channel) const;
    // The clip looping on the channel, empty when none.
    std::string looping(int channel) const;

    static constexpr std::size_t kKeptCues = 10000;
    void record(const std::string& clip) {
        played_.push_back(clip);
        if (played_.size() > kKeptCues) played_.pop_front();
    }
    // The recorded plays, oldest first, and forgets them.
    std::vector<std::string> takePlayed() {
        std::vector<std::string> v(std::make_move_iterator(played_.begin()), std::make_move_iterator(played_.end()));
        played_.clear();
        return v;
    }
    const std::deque<std::string>& played() const { return played_; }

private:
    struct Channel {
        bool mute = false;
        std::string loop;
    };
    AudioBackend* backend_ = nullptr;
    std::map<int, Channel> channels_;
    std::deque<std::string> played_;
};

}  // namespace eng
