#pragma once
// Sound for the window: the fourteen cues and the music loop (sound/synth.hpp), played with
// SDL2_mixer. The music source is the music stream; every other source is the mixer channel of
// its number, so a cue cuts short only its own source. A muted source plays at volume 0.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "sound/synth.hpp"

namespace app {

class MixerAudio : public eng::AudioBackend {
public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio device and makes the sounds. False when there is no device: the game then
    // plays silent, which the log says once.
    bool open(eng::Log& log);
    void close();
    bool isOpen() const { return open_; }

    void play(int channel, const std::string& clip, bool loop) override;
    void setMute(int channel, bool mute) override;

private:
    static constexpr int kMusicChannel = 0;   // the game controller's Music source
    static constexpr int kMusicVolume = MIX_MAX_VOLUME * 55 / 100;
    bool open_ = false;
    eng::Log* log_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint8_t> musicWav_;
    Mix_Music* music_ = nullptr;
    bool muted_[8]{};
};

}  // namespace app
