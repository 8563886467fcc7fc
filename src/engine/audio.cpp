/*
 * Keeps a mute flag and a looping clip per channel whether or not a backend is set, and forwards
 * plays and mutes to the backend when there is one. Sources pass their channel number to the
 * shared Audio.
 */
#include "audio.hpp"

namespace eng {

void AudioSource::play() {
    if (clip) audio_->play(channel_, clip->name, loop || music_);
}

void AudioSource::playBackground() {
    if (clip) audio_->play(channel_, clip->name, true, false);
}

void AudioSource::setMute(bool m) {
    mute_ = m;
    audio_->setMute(channel_, m);
}

void Audio::setBackend(AudioBackend* b) {
    backend_ = b;
    if (!b) return;
    for (const auto& [channel, c] : channels_) {
        // Mute goes before play, so a muted channel's loop does not start audibly.
        b->setMute(channel, c.mute);
        if (!c.loop.empty()) b->play(channel, c.loop, true);
    }
}

void Audio::play(int channel, const std::string& clip, bool loop, bool cue) {
    if (cue) record(clip);
    // A single play clears the loop, so a backend set later does not bring it back.
    channels_[channel].loop = loop ? clip : std::string();
    if (backend_) backend_->play(channel, clip, loop);
}

void Audio::setMute(int channel, bool mute) {
    channels_[channel].mute = mute;
    if (backend_) backend_->setMute(channel, mute);
}

bool Audio::muted(int channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.mute;
}

std::string Audio::looping(int channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? std::string() : it->second.loop;
}

}  // namespace eng
