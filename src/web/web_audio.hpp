#pragma once
// Sound for the browser: the same synthesised cues and music as the window (sound/synth.hpp),
// played with Web Audio. Each source of the game is a channel with its own gain; a cue cuts short
// only its own channel's sound; a muted channel plays at gain 0. Browsers start sound only after
// the player's first touch or key: until then one-shot cues are dropped and a looping clip (the
// music) waits, and starts with that first touch.
#include <string>

#include "engine/audio.hpp"
#include "engine/log.hpp"

namespace web {

class WebAudio : public eng::AudioBackend {
public:
    // Makes the sounds (a few tens of milliseconds of work: done after the first frame is drawn)
    // and hands them to the page. False when the page has no Web Audio: the game then plays
    // silent, which the log says once.
    bool prepare(eng::Log& log);
    bool prepared() const { return prepared_; }

    void play(int channel, const std::string& clip, bool loop) override;
    void setMute(int channel, bool mute) override;

private:
    bool prepared_ = false;
    eng::Log* log_ = nullptr;
};

}  // namespace web
