/*
 * Keeps clips by name and sums the playing ones into an output buffer. play() points a channel at
 * a clip inside the map and mix() moves it along, so channels own no samples. A null clip pointer
 * marks a channel as idle.
 */
#include "mixer.hpp"

#include <algorithm>
#include <cmath>

namespace synth {

Mixer::Mixer(int channels) : channels_(std::size_t(std::max(0, channels))) {}

void Mixer::addClip(const std::string& name, std::vector<int16_t> samples) {
    // A clip that is replaced must not be read any more by a channel playing it.
    auto it = clips_.find(name);
    if (it != clips_.end())
        for (Channel& c : channels_)
            if (c.clip == &it->second) c.clip = nullptr;
    clips_[name] = std::move(samples);
}

bool Mixer::play(int channel, const std::string& clip, bool loop) {
    auto it = clips_.find(clip);
    if (!valid(channel) || it == clips_.end()) return false;
    Channel& c = channels_[std::size_t(channel)];
    // The address holds while other clips are added, as std::map does not move its elements.
    c.clip = &it->second;
    c.pos = 0;
    c.loop = loop;
    return true;
}

void Mixer::stop(int channel) {
    if (valid(channel)) channels_[std::size_t(channel)].clip = nullptr;
}

void Mixer::setMute(int channel, bool mute) {
    if (valid(channel)) channels_[std::size_t(channel)].mute = mute;
}

void Mixer::setVolume(int channel, float volume) {
    if (valid(channel)) channels_[std::size_t(channel)].gain = int(std::lround(std::clamp(volume, 0.f, 1.f) * 256));
}

bool Mixer::playing(int channel) const { return valid(channel) && channels_[std::size_t(channel)].clip; }

void Mixer::mix(int16_t* out, std::size_t frames) {
    sum_.assign(frames, 0);
    for (Channel& c : channels_) {
        if (!c.clip) continue;
        const std::vector<int16_t>& s = *c.clip;
        if (s.empty()) {
            c.clip = nullptr;
            continue;
        }
        int gain = c.mute ? 0 : c.gain;
        for (std::size_t i = 0; i < frames; ++i) {
            // The end is noticed only when a further sample is wanted: a 100-sample one-shot mixed
            // by exactly 100 frames still counts as playing until the next mix().
            if (c.pos >= s.size()) {
                if (!c.loop) {
                    c.clip = nullptr;
                    break;
                }
                c.pos = 0;
            }
            // Gain 256 gives the sample back; volume 0.5 is gain 128, so 1000 adds 500. pos moves
            // on under mute too.
            sum_[i] += s[c.pos++] * gain / 256;
        }
    }
    for (std::size_t i = 0; i < frames; ++i) out[i] = int16_t(std::clamp<int32_t>(sum_[i], INT16_MIN, INT16_MAX));
}

std::size_t Mixer::clipBytes() const {
    std::size_t n = 0;
    for (const auto& [name, s] : clips_) n += s.size() * sizeof(int16_t);
    return n;
}

}  // namespace synth
