#include "sound/synth.hpp"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

enum class Wave { Sine, Triangle, Square, Bell };

// A float sample buffer that sounds are added into. With `loop`, writes past the end wrap to the
// start, so a note that rings over the end of a loop is heard at its beginning.
struct Buf {
    std::vector<float> s;
    bool loop = false;

    void add(std::size_t i, float v) {
        if (loop) s[i % s.size()] += v;
        else {
            if (i >= s.size()) s.resize(i + 1, 0.f);
            s[i] += v;
        }
    }

    // A note from t0 for dur seconds, gliding from f0 to f1; `decay` (per second) fades it after
    // the attack, and a short release at the end keeps it from clicking.
    void tone(double t0, double dur, double f0, double f1, Wave w, double amp, double attack = 0.004,
              double decay = 0, double release = 0.02) {
        std::size_t start = std::size_t(t0 * kRate), n = std::size_t(dur * kRate);
        double phase = 0;
        release = std::min(release, dur / 2);
        for (std::size_t k = 0; k < n; ++k) {
            double t = double(k) / kRate;
            double f = f0 * std::pow(f1 / f0, t / dur);
            phase += 2 * kPi * f / kRate;
            double env = t < attack ? t / attack : std::exp(-decay * (t - attack));
            if (t > dur - release) env *= std::max(0.0, (dur - t) / release);
            double v = 0;
            switch (w) {
            case Wave::Sine: v = std::sin(phase); break;
            case Wave::Triangle: v = 2 / kPi * std::asin(std::sin(phase)); break;
            case Wave::Square:   // soft: the first odd harmonics only
                v = 0.8 * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7);
                break;
            case Wave::Bell:
                v = std::sin(phase) + 0.45 * std::sin(2.76 * phase) * std::exp(-6 * t) + 0.2 * std::sin(5.4 * phase) * std::exp(-12 * t);
                break;
            }
            add(start + k, float(amp * env * v));
        }
    }

    // Noise through a one-pole low-pass whose cut-off glides from c0 to c1 Hz.
    void noise(double t0, double dur, double amp, double c0, double c1, double decay = 0) {
        std::size_t start = std::size_t(t0 * kRate), n = std::size_t(dur * kRate);
        uint32_t seed = 0x9E3779B9u;
        double y = 0;
        for (std::size_t k = 0; k < n; ++k) {
            double t = double(k) / kRate;
            seed = seed * 1664525u + 1013904223u;
            double x = double(seed >> 8) / double(1u << 23) - 1.0;
            double c = c0 * std::pow(c1 / c0, t / dur);
            double alpha = 1 - std::exp(-2 * kPi * c / kRate);
            y += alpha * (x - y);
            double env = std::exp(-decay * t) * std::min(1.0, std::min(t, dur - t) / 0.01);
            add(start + k, float(amp * env * y));
        }
    }

    std::vector<int16_t> finish(double peak) const {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        float g = m > 0 ? float(peak) / m : 0.f;
        std::vector<int16_t> out(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) out[i] = int16_t(std::lround(std::clamp(s[i] * g, -1.f, 1.f) * 32767));
        return out;
    }
};

}  // namespace

const std::vector<std::string>& cueNames() {
    static const std::vector<std::string> names{"Tap",  "Correct",  "Erase", "Error", "Pass", "Coins",  "Help",
                                                "Lose", "Time", "GameOver", "Win",   "Stop",  "Remove", "Click"};
    return names;
}

std::vector<int16_t> cue(const std::string& name) {
    Buf b;
    if (name == "Tap") {                 // a soft round blip
        b.tone(0, 0.07, midi(81), midi(76), Wave::Sine, 0.6, 0.002, 40);
    } else if (name == "Click") {        // a dry tick
        b.noise(0, 0.025, 0.5, 6000, 2500, 120);
        b.tone(0, 0.03, 2200, 2000, Wave::Square, 0.25, 0.001, 150);
    } else if (name == "Correct") {      // two rising bell notes
        b.tone(0, 0.16, midi(76), midi(76), Wave::Bell, 0.45, 0.003, 10);
        b.tone(0.11, 0.5, midi(83), midi(83), Wave::Bell, 0.5, 0.003, 6);
    } else if (name == "Error") {        // a low buzz that sags
        b.tone(0, 0.38, 220, 150, Wave::Square, 0.35, 0.005, 3);
        b.tone(0, 0.38, 208, 142, Wave::Square, 0.3, 0.005, 3);
    } else if (name == "Erase") {        // a short swish
        b.noise(0, 0.2, 0.8, 5000, 500, 8);
    } else if (name == "Pass") {         // a quick upward run
        b.tone(0, 0.08, midi(72), midi(72), Wave::Triangle, 0.45, 0.003, 8);
        b.tone(0.07, 0.08, midi(76), midi(76), Wave::Triangle, 0.45, 0.003, 8);
        b.tone(0.14, 0.25, midi(79), midi(79), Wave::Triangle, 0.5, 0.003, 7);
    } else if (name == "Coins") {        // the classic coin: a high step up
        b.tone(0, 0.08, midi(83), midi(83), Wave::Square, 0.35, 0.002, 4);
        b.tone(0.075, 0.32, midi(88), midi(88), Wave::Square, 0.35, 0.002, 9);
    } else if (name == "Help") {         // a shimmering rise
        for (int i = 0; i < 6; ++i)
            b.tone(i * 0.06, 0.22, midi(79 + 2 * i), midi(79 + 2 * i), Wave::Bell, 0.3, 0.002, 12);
        b.tone(0, 0.45, 600, 1500, Wave::Sine, 0.12, 0.05, 2);
    } else if (name == "Lose") {         // three sad steps down
        b.tone(0, 0.22, midi(67), midi(67), Wave::Triangle, 0.5, 0.005, 2);
        b.tone(0.22, 0.22, midi(66), midi(66), Wave::Triangle, 0.5, 0.005, 2);
        b.tone(0.44, 0.6, midi(65), midi(63), Wave::Triangle, 0.5, 0.005, 2.5);
    } else if (name == "Time") {         // the alarm: four fast beeps
        for (int i = 0; i < 4; ++i) b.tone(i * 0.14, 0.08, 1046, 1046, Wave::Square, 0.3, 0.002, 5);
    } else if (name == "GameOver") {     // a slow minor fall
        const int notes[] = {72, 67, 63, 60};
        for (int i = 0; i < 4; ++i)
            b.tone(i * 0.28, i == 3 ? 0.9 : 0.3, midi(notes[i]), midi(notes[i]), Wave::Triangle, 0.5, 0.005, i == 3 ? 2 : 4);
    } else if (name == "Win") {          // a little fanfare
        const int notes[] = {72, 76, 79};
        for (int i = 0; i < 3; ++i) b.tone(i * 0.1, 0.12, midi(notes[i]), midi(notes[i]), Wave::Square, 0.3, 0.003, 4);
        for (int n : {72, 76, 79, 84}) b.tone(0.3, 0.9, midi(n), midi(n), Wave::Triangle, 0.25, 0.01, 2.2);
    } else if (name == "Stop") {         // a low two-note close
        b.tone(0, 0.16, midi(55), midi(55), Wave::Bell, 0.5, 0.003, 6);
        b.tone(0.15, 0.45, midi(60), midi(60), Wave::Bell, 0.55, 0.003, 4);
        b.noise(0.15, 0.06, 0.3, 800, 300, 30);
    } else if (name == "Remove") {       // a falling zap
        b.tone(0, 0.28, 1400, 220, Wave::Sine, 0.55, 0.002, 4);
        b.noise(0, 0.1, 0.2, 3000, 1000, 20);
    } else {
        return {};
    }
    return b.finish(0.7);
}

std::vector<int16_t> music() {
    // 80 beats a minute, four chords of four beats: C, Am, F, G. A soft pad, a bass on beats one
    // and three, and a gentle plucked arpeggio in eighths.
    constexpr double beat = 0.75, bar = 4 * beat;
    Buf b;
    b.s.assign(std::size_t(4 * bar * kRate), 0.f);
    b.loop = true;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int c = 0; c < 4; ++c) {
        double t0 = c * bar;
        for (int n : chords[c]) {
            b.tone(t0, bar + 0.9, midi(n), midi(n), Wave::Sine, 0.07, 0.7, 0.15, 0.9);
            b.tone(t0, bar + 0.9, midi(n + 12), midi(n + 12), Wave::Sine, 0.018, 0.9, 0.3, 0.9);
        }
        for (int k = 0; k < 2; ++k)
            b.tone(t0 + k * 2 * beat, 1.4, midi(chords[c][0] - 12), midi(chords[c][0] - 12), Wave::Sine, 0.16, 0.01, 1.8, 0.3);
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k) {
            int n = chords[c][pattern[k]] + 12;
            b.tone(t0 + k * beat / 2, 0.6, midi(n), midi(n), Wave::Triangle, 0.05, 0.004, 5, 0.1);
        }
    }
    return b.finish(0.5);
}

std::vector<uint8_t> wav(const std::vector<int16_t>& samples, int rate) {
    uint32_t bytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out(44 + bytes);
    std::size_t at = 0;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { out[at++] = uint8_t(v); out[at++] = uint8_t(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out[at++] = uint8_t(t[i]); };
    tag("RIFF"); u32(36 + bytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(uint32_t(rate)); u32(uint32_t(rate) * 2); u16(2); u16(16);
    tag("data"); u32(bytes);
    for (int16_t s : samples) u16(uint16_t(s));
    return out;
}

}  // namespace synth
