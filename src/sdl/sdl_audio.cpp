/*
 * Feeds the mixer's samples to SDL's audio device. Once the device runs, SDL calls callback() from
 * its own audio thread, so play() and setMute() touch mixer_ only between SDL_LockAudioDevice and
 * SDL_UnlockAudioDevice. open() fills the mixer while the device is still paused and needs no
 * lock. A device_ of 0 means closed: play() then does nothing, while setMute() still stores the
 * value for a later open().
 */
#include "sdl_audio.hpp"

#include "sound/synth.hpp"

namespace app {

namespace {
constexpr int kMusicChannel = 0;   // the game controller's Music source
}

DeviceAudio::~DeviceAudio() { close(); }

void DeviceAudio::callback(void* self, Uint8* stream, int bytes) {
    // SDL counts bytes, the mixer 16-bit samples: 2048 bytes are 1024 samples.
    static_cast<DeviceAudio*>(self)->mixer_.mix(reinterpret_cast<int16_t*>(stream), std::size_t(bytes) / 2);
}

bool DeviceAudio::open(eng::Log& log) {
    log_ = &log;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.once("audio", std::string("no audio device (") + SDL_GetError() + "): the game plays silent");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = synth::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;   // about 46 ms: a cue starts within a frame or three
    want.callback = &DeviceAudio::callback;
    want.userdata = this;
    // No changes allowed: SDL converts our mono 22 050 Hz to what the device plays.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.once("audio", std::string("no audio device (") + SDL_GetError() + "): the game plays silent");
        // Undone here because close() returns at once while device_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    for (const std::string& name : synth::cueNames()) mixer_.addClip(name, synth::cue(name));
    mixer_.addClip("Music", synth::music());
    mixer_.setVolume(kMusicChannel, kMusicVolume);
    // Mutes set before the device existed are only in muted_; they must reach the mixer before
    // sound starts.
    for (int ch = 0; ch < kChannels; ++ch) mixer_.setMute(ch, muted_[ch]);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void DeviceAudio::close() {
    if (device_ == 0) return;
    // Closing the device ends the callbacks, so none can reach mixer_ once it is destroyed.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceAudio::play(int channel, const std::string& clip, bool loop) {
    if (device_ == 0 || channel < 0 || channel >= kChannels) return;
    if (channel == kMusicChannel && clip != "Music") return;
    SDL_LockAudioDevice(device_);
    bool known = mixer_.play(channel, clip, loop);
    SDL_UnlockAudioDevice(device_);
    // Logged after the unlock, so the audio thread does not wait for the log.
    if (!known && log_) log_->once("cue " + clip, "no sound for the cue \"" + clip + "\"");
}

void DeviceAudio::setMute(int channel, bool mute) {
    if (channel < 0 || channel >= kChannels) return;
    muted_[channel] = mute;
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.setMute(channel, mute);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace app
