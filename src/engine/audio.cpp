#include "audio.hpp"

namespace eng {

void AudioSource::play() {
    if (!clip) return;
    audio_->record(clip->name);
    if (audio_->backend()) audio_->backend()->play(channel_, clip->name, loop || music_);
}

void AudioSource::setMute(bool m) {
    mute_ = m;
    if (audio_->backend()) audio_->backend()->setMute(channel_, m);
}

}  // namespace eng
