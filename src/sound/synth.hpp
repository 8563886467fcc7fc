#pragma once
// The game's sounds, synthesised at start-up (no sound files ship with the game): the fourteen
// cues and the gentle music loop, as mono 16-bit samples. Both front ends play these same samples
// (the window through SDL's audio device and our mixer, sound/mixer.hpp; the browser with Web Audio). No platform code here.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
// The names of the fourteen cues, in the game controller's order.
const std::vector<std::string>& cueNames();
// One cue as mono 16-bit samples at kRate; empty for an unknown name.
std::vector<int16_t> cue(const std::string& name);
// The gentle music loop: a whole number of bars that joins its end to its start.
std::vector<int16_t> music();
// A mono 16-bit PCM WAV file holding the samples.
std::vector<uint8_t> wav(const std::vector<int16_t>& samples, int rate = kRate);

}  // namespace synth
