#pragma once
// Sound for the window: the fourteen cues and the music loop (sound/synth.hpp), mixed by the
// game's own mixer (sound/mixer.hpp) and played through SDL's audio device, which converts the
// mono 22 050 Hz samples to whatever the device takes. Each source is the mixer channel of its
// number, so a cue cuts short only its own source; the music (source 0) loops at a softer volume.
// A muted source plays on at volume 0.
#include <SDL.h>

#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "sound/mixer.hpp"

namespace app {

class DeviceAudio : public eng::AudioBackend {
public:
    DeviceAudio() = default;
    ~DeviceAudio() override;
    DeviceAudio(const DeviceAudio&) = delete;
    DeviceAudio& operator=(const DeviceAudio&) = delete;

    // Opens the audio device and makes the sounds. False when there is no device: the game then
    // plays silent, which the log says once.
    bool open(eng::Log& log);
    void close();
    bool isOpen() const { return device_ != 0; }

    void play(int channel, const std::string& clip, bool loop) override;
    void setMute(int channel, bool mute) override;

    static constexpr int kChannels = 8;
    static constexpr float kMusicVolume = 0.55f;

private:
    static void callback(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    eng::Log* log_ = nullptr;
    synth::Mixer mixer_{kChannels};
    bool muted_[kChannels]{};
};

}  // namespace app
