#pragma once
// Sound for the browser: the same synthesised cues and music as the window (sound/synth.hpp),
// played with Web Audio. Each source of the game is a channel with its own gain; a cue cuts short
// only its own channel's sound; a muted channel plays at gain 0. Browsers start sound only after
// the player's first touch or key: until then one-shot cues are dropped and a looping clip (the
// music) waits, and starts with that first touch.
#include <string>

#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "sound/synth.hpp"

namespace web {

class WebAudio : public eng::AudioBackend {
public:
    // Makes the next sound and hands it to the page: a cue at each call (a few milliseconds),
    // then, when `heavyOk`, the music (tens of milliseconds; the front end asks for it when
    // nothing moves on the screen, so no frame stutters for it). Without Web Audio in the page
    // nothing is made: the game plays silent, which the log says once.
    void prepareNext(eng::Log& log, bool heavyOk);
    bool prepared() const { return next_ > synth::cueNames().size() || silent_; }

    void play(int channel, const std::string& clip, bool loop) override;
    void setMute(int channel, bool mute) override;

private:
    std::size_t next_ = 0;   // the next cue to make; the music after the last
    bool silent_ = false;
};

}  // namespace web
