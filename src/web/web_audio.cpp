/*
 * Synthesises each clip as 16-bit samples and hands it to the page under a name, one clip per
 * prepareNext call. Later plays send only a channel number and that name, so the two must match.
 * Progress is kept in next_; playing and muting keep no state here.
 */
#include "web/web_audio.hpp"

#include <emscripten.h>

#include <cstdint>
#include <vector>


// The page's side lives in Module.bgAudio (shell/app.js creates the AudioContext on the first
// touch or key and calls bgAudio.unlock()).
// clang-format off
EM_JS(int, bg_js_audio_available, (), {
    return (typeof AudioContext !== "undefined" || typeof webkitAudioContext !== "undefined") ? 1 : 0;
});

// The shift turns a byte address into a HEAP16 index. Dividing by 32768 maps -32768 to -1 and
// 16384 to 0.5. The samples are copied, so the caller's buffer may go once this returns.
EM_JS(void, bg_js_audio_add, (const char* name, const int16_t* samples, int count, int rate), {
    var data = new Float32Array(count), base = samples >> 1;
    for (var i = 0; i < count; ++i) data[i] = HEAP16[base + i] / 32768;
    Module.bgAudio.add(UTF8ToString(name), data, rate);
});

EM_JS(void, bg_js_audio_play, (int channel, const char* name, int loop), {
    Module.bgAudio.play(channel, UTF8ToString(name), !!loop);
});

EM_JS(void, bg_js_audio_mute, (int channel, int mute), {
    Module.bgAudio.mute(channel, !!mute);
});
// clang-format on

namespace web {

void WebAudio::prepareNext(eng::Log& log, bool heavyOk) {
    if (prepared()) return;
    // Asked only before the first cue; silent_ then makes prepared() true, which ends the calls.
    if (next_ == 0 && !bg_js_audio_available()) {
        log.once("audio", "this browser has no Web Audio: the game plays silent");
        silent_ = true;
        return;
    }
    const auto& names = synth::cueNames();
    if (next_ < names.size()) {
        std::vector<int16_t> s = synth::cue(names[next_]);
        bg_js_audio_add(names[next_].c_str(), s.data(), int(s.size()), synth::kRate);
        ++next_;
    } else if (heavyOk) {
        // Reached with next_ equal to the cue count: with 3 cues, next_ goes from 3 to 4 and
        // prepared() turns true.
        std::vector<int16_t> m = synth::music();
        bg_js_audio_add("Music", m.data(), int(m.size()), synth::kRate);
        ++next_;
    }
}

void WebAudio::play(int channel, const std::string& clip, bool loop) {
    // Channels run from 0 to 7; others are dropped before reaching the page.
    if (channel < 0 || channel >= 8) return;
    bg_js_audio_play(channel, clip.c_str(), loop ? 1 : 0);
}

void WebAudio::setMute(int channel, bool mute) {
    if (channel < 0 || channel >= 8) return;
    bg_js_audio_mute(channel, mute ? 1 : 0);
}

}  // namespace web
