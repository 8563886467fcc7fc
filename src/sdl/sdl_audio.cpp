#include "sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace app {

MixerAudio::~MixerAudio() { close(); }

bool MixerAudio::open(eng::Log& log) {
    log_ = &log;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.once("audio", std::string("no audio device (") + SDL_GetError() + "): the game plays silent");
        return false;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 2048, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        log.once("audio", std::string("no audio device (") + Mix_GetError() + "): the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(8);
    for (const std::string& name : synth::cueNames()) {
        std::vector<uint8_t> file = synth::wav(synth::cue(name));
        if (Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1)) chunks_[name] = c;
        else log.once("cue " + name, "cannot make the sound \"" + name + "\": " + Mix_GetError());
    }
    musicWav_ = synth::wav(synth::music());
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicWav_.data(), int(musicWav_.size())), 1);
    if (!music_) log.once("music", std::string("cannot make the music: ") + Mix_GetError());
    Mix_VolumeMusic(muted_[kMusicChannel] ? 0 : kMusicVolume);
    for (int ch = 1; ch < 8; ++ch) Mix_Volume(ch, muted_[ch] ? 0 : MIX_MAX_VOLUME);
    return true;
}

void MixerAudio::close() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void MixerAudio::play(int channel, const std::string& clip, bool loop) {
    if (!open_ || channel < 0 || channel >= 8) return;
    if (channel == kMusicChannel) {
        if (clip != "Music" || !music_) return;
        Mix_PlayMusic(music_, -1);
        Mix_VolumeMusic(muted_[kMusicChannel] ? 0 : kMusicVolume);
        return;
    }
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) {
        if (log_) log_->once("cue " + clip, "no sound for the cue \"" + clip + "\"");
        return;
    }
    Mix_PlayChannel(channel, it->second, loop ? -1 : 0);
}

void MixerAudio::setMute(int channel, bool mute) {
    if (channel < 0 || channel >= 8) return;
    muted_[channel] = mute;
    if (!open_) return;
    if (channel == kMusicChannel) Mix_VolumeMusic(mute ? 0 : kMusicVolume);
    else Mix_Volume(channel, mute ? 0 : MIX_MAX_VOLUME);
}

}  // namespace app
