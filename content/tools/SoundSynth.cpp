// crawlspace_sounds: synthesises the game's sounds and writes them as 16-bit
// mono WAV files into a folder (the build writes them to content/sounds).
// Every sound is made from oscillators, noise and envelopes with a fixed seed,
// so the same build always ships the same sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

/// A small deterministic noise source (xorshift), one per sound.
class Noise {
public:
    // A xorshift state of zero would stay zero for good, so seed 0 is replaced by 1.
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
    float operator()() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t s_;
};

/// One-pole low-pass: a cutoff in hertz.
class LowPass {
public:
    // Turns the cutoff into the share of the gap to the input that is closed per sample: 600 Hz
    // gives 1 - exp(-0.171), about 0.157, and 4000 Hz about 0.68.
    explicit LowPass(double cutoff) : a_(1 - std::exp(-2 * kPi * cutoff / kRate)) {}
    float operator()(float x) { return y_ += static_cast<float>(a_) * (x - y_); }

private:
    double a_;
    float y_ = 0;
};

// Calls f once per sample in rising order. Callers rely on that, because their noise, filters and
// phase counters carry state from one sample to the next. A fractional length is cut: 0.05 s is
// 1102.5 samples and gives 1102.
Samples Make(double seconds, const std::function<float(double t, int i)>& f) {
    Samples out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / kRate, static_cast<int>(i));
    return out;
}

// Rises in a straight line to 1 at `attack`, then falls by a factor e per `decay` seconds. It is 0
// at t = 0 when attack is above 0, so callers delay an event by passing max(0, t - start), which
// stays silent until start.
float Env(double t, double attack, double decay) {
    return static_cast<float>(t < attack ? t / attack : std::exp(-(t - attack) / decay));
}

/// Scales to a peak of `peak` and fades the ends so loops and one-shots never click.
void Finish(Samples& s, float peak, bool loop) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent buffer is left alone, as scaling it would divide by zero.
    if (m > 0)
        for (float& v : s) v *= peak / m;
    // At 22050 Hz, 220 samples is about 10 ms and 64 about 3 ms. The cap of a quarter keeps the
    // two ramps of a very short sound from overlapping.
    const std::size_t fade = std::min<std::size_t>(s.size() / 4, loop ? 64 : 220);
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        if (!loop) s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.put(char(v)).put(char(v >> 8)).put(char(v >> 16)).put(char(v >> 24)); };
    auto u16 = [&](std::uint16_t v) { out.put(char(v)).put(char(v >> 8)); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // Size of what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data header,
    // then the samples. One second is 44100 bytes of samples, so 44136.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Clamping before the conversion keeps values within -32767 to 32767, so the cast to 16 bits
    // cannot wrap.
    for (float v : s)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return static_cast<bool>(out);
}

// Footsteps: a heel and a toe, coloured by the surface.
Samples Step(const std::string& surface, int variant) {
    // Mixes the variant and the length of the name into the seed: concrete 1 gives 1000 + 77 + 104
    // = 1181. Metal and water both have five letters, so they share their noise and differ in
    // filter, envelope and tone.
    Noise n(1000u + static_cast<std::uint32_t>(variant) * 77u + static_cast<std::uint32_t>(surface.size()) * 13u);
    const double toe = 0.07 + 0.015 * variant;
    if (surface == "concrete") {
        LowPass lp(1800 + 300 * variant);
        return Make(0.3, [&](double t, int) {
            return lp(n()) * (Env(t, 0.002, 0.025) + 0.6f * Env(std::max(0.0, t - toe), 0.002, 0.02));
        });
    }
    if (surface == "metal") {
        LowPass lp(3500);
        const double f = 420 + 60 * variant;
        return Make(0.45, [&](double t, int) {
            // The partials are not whole multiples of f, so the ring sounds like struck metal
            // rather than a clear note.
            const double ring = std::sin(2 * kPi * f * t) + 0.6 * std::sin(2 * kPi * f * 2.76 * t) +
                                0.3 * std::sin(2 * kPi * f * 5.4 * t);
            return lp(n()) * Env(t, 0.001, 0.02) + 0.35f * static_cast<float>(ring) * Env(t, 0.001, 0.12);
        });
    }
    if (surface == "water") {
        LowPass lp(900 + 200 * variant);
        return Make(0.5, [&](double t, int) {
            // With t inside the frequency too, the pitch heard is the slope of the phase, 700 +
            // 3600t: 880 Hz as the bubble starts at 0.05 s, and rising.
            const double bubble = std::sin(2 * kPi * (700 + 1800 * t) * t) * Env(std::max(0.0, t - 0.05), 0.005, 0.04);
            return lp(n()) * Env(t, 0.01, 0.09) + 0.3f * static_cast<float>(bubble);
        });
    }
    LowPass lp(600);  // wood: a hollow knock and a creak
    return Make(0.4, [&](double t, int) {
        const double knock = std::sin(2 * kPi * (140 - 40 * t) * t) * Env(t, 0.002, 0.05);
        const double creak =
            std::sin(2 * kPi * (260 + 30 * std::sin(2 * kPi * 19 * t)) * t) * Env(std::max(0.0, t - toe), 0.02, 0.06);
        return static_cast<float>(knock + 0.25 * creak) + 0.3f * lp(n()) * Env(t, 0.002, 0.03);
    });
}

Samples Heartbeat() {  // lub-dub, one beat a second (the pitch speeds it up)
    return Make(1.0, [](double t, int) {
        // The check for u < 0 silences a thump before its start; without it exp would grow to
        // about 39 for the second one at t = 0.
        auto thump = [](double u, double f) { return u < 0 ? 0.0 : std::sin(2 * kPi * f * u) * std::exp(-u / 0.06); };
        return static_cast<float>(thump(t, 55) + 0.7 * thump(t - 0.22, 48));
    });
}

Samples Breathing() {
    Noise n(7);
    LowPass lp(1200), lp2(500);
    return Make(3.2, [&](double t, int) {
        // Inhale until 1.3 s, pause, exhale from 1.5 to 3.1 s. Both half sines are 0 at their
        // ends, so the loop wraps in silence.
        const double phase = std::fmod(t, 3.2);
        const double in = phase < 1.3 ? std::sin(kPi * phase / 1.3) : 0;
        const double out = phase > 1.5 && phase < 3.1 ? std::sin(kPi * (phase - 1.5) / 1.6) : 0;
        return lp(n()) * static_cast<float>(0.6 * in) + lp2(n()) * static_cast<float>(out);
    });
}

Samples Scream(double seconds, double base, std::uint32_t seed) {
    Noise n(seed);
    LowPass lp(4000);
    double phase = 0;
    return Make(seconds, [&](double t, int) {
        // Climbs to 1.8 times base in 0.3 s with a 6% wobble, while sagging by a fifth over the
        // whole length: base 520 and 1.6 s reach about 900 Hz before the wobble.
        const double f = base * (1 + 0.8 * std::min(1.0, t / 0.3)) * (1 + 0.06 * std::sin(2 * kPi * 7 * t)) *
                         (1 - 0.2 * t / seconds);
        // Summing the cycles keeps the heard pitch equal to f while f moves, which f * t would
        // not.
        phase += f / kRate;
        const double saw = 2 * (phase - std::floor(phase)) - 1;
        const double rasp = std::tanh(3 * (saw + 0.4 * lp(n())));
        return static_cast<float>(rasp * Env(t, 0.05, seconds / 2.5));
    });
}

Samples Drone() {  // a loop of two beating low tones over rumbling air
    Noise n(11);
    LowPass lp(180);
    return Make(8.0, [&](double t, int) {
        // 55 and 55.5 Hz drift in and out of step every 2 s. The three tones complete whole cycles
        // in 8 s (440, 444 and 660), so they line up at the loop point.
        const double tones =
            std::sin(2 * kPi * 55 * t) + 0.7 * std::sin(2 * kPi * 55.5 * t) + 0.4 * std::sin(2 * kPi * 82.5 * t);
        return static_cast<float>(0.4 * tones) + 2.5f * lp(n());
    });
}

Samples Drips() {
    Noise n(13);
    LowPass lp(300);
    const double drips[] = {0.4, 1.3, 1.9, 3.1, 3.6, 4.8, 5.5};
    return Make(6.0, [&](double t, int) {
        double v = 0;
        // A drip starts at 1500 Hz and falls by 5000 Hz per second, so it is at 1350 Hz after 0.03
        // s, when it has decayed to about 37%.
        for (double d : drips)
            if (t > d) v += std::sin(2 * kPi * (1500 - 2500 * (t - d)) * (t - d)) * std::exp(-(t - d) / 0.03);
        return static_cast<float>(0.6 * v) + 0.8f * lp(n());
    });
}

Samples DoorCreak() {
    Noise n(17);
    double phase = 0;
    return Make(1.6, [&](double t, int) {
        const double f = 180 + 140 * std::sin(kPi * t / 1.6) + 25 * n();
        phase += f / kRate;
        const double stick = std::pow(std::fabs(std::sin(2 * kPi * phase)), 8);
        return static_cast<float>(stick * std::sin(kPi * t / 1.6));
    });
}

Samples Thud(double seconds, double f, std::uint32_t seed) {
    Noise n(seed);
    LowPass lp(400);
    return Make(seconds, [&](double t, int) {
        // The heard pitch falls from f to 0.2f, twice as far as the factor 0.4 suggests, because t
        // also multiplies the frequency: 70 Hz ends at 14 Hz.
        return static_cast<float>(std::sin(2 * kPi * (f - f * 0.4 * t / seconds) * t) * Env(t, 0.002, seconds / 5)) +
               lp(n()) * Env(t, 0.001, 0.05);
    });
}

Samples ChaseMusic() {  // a driving ostinato at 140 beats a minute under a shrill cluster
    const double beat = 60.0 / 140;
    return Make(beat * 16, [&](double t, int) {
        const double b = std::fmod(t, beat);
        // Steps run 0 to 3, the last on the higher root. The loop is 16 beats, four full rounds,
        // so it restarts on step 0.
        const int step = static_cast<int>(t / beat) % 4;
        const double root = step == 3 ? 116.5 : 110;
        const double bass = std::sin(2 * kPi * root * t) * std::exp(-b / 0.15) +
                            0.5 * std::sin(2 * kPi * root * 2 * t) * std::exp(-b / 0.08);
        const double strings =
            std::sin(2 * kPi * 880 * t) + std::sin(2 * kPi * 932.3 * t) + std::sin(2 * kPi * 987.8 * t);
        return static_cast<float>(0.8 * bass + 0.08 * strings * (0.6 + 0.4 * std::sin(2 * kPi * t / (beat * 4))));
    });
}

Samples DeathMusic() {  // a low cluster sliding down into silence
    return Make(6.0, [](double t, int) {
        const double slide = 1 - 0.3 * t / 6;
        double v = 0;
        for (double f : {65.4, 69.3, 98.0, 103.8}) v += std::sin(2 * kPi * f * slide * t);
        return static_cast<float>(v * Env(t, 0.3, 2.5));
    });
}

Samples MenuMusic() {  // a slow minor pad, A minor to F
    return Make(10.0, [](double t, int) {
        const bool second = t >= 5;
        const double chord[2][3] = {{220, 261.6, 329.6}, {174.6, 220, 261.6}};
        double v = 0;
        for (double f : chord[second]) v += std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 2.001 * t);
        // Each chord fades in and out over 1 s, so the change at 5 s and the loop point both fall
        // on silence.
        const double u = std::fmod(t, 5.0);
        return static_cast<float>(v * std::min(1.0, u / 1.0) * std::min(1.0, (5 - u) / 1.0));
    });
}

Samples Click() {
    return Make(0.05,
                [](double t, int) { return static_cast<float>(std::sin(2 * kPi * 2200 * t) * std::exp(-t / 0.006)); });
}

Samples Typing() {  // a loop of keys, one every 60 ms
    Noise n(19);
    return Make(0.6, [&](double t, int) {
        const double u = std::fmod(t, 0.06);
        return static_cast<float>(n() * std::exp(-u / 0.004) + std::sin(2 * kPi * 1400 * u) * std::exp(-u / 0.003));
    });
}

Samples Slide() {
    Noise n(23);
    LowPass lp(1500), lp2(300);
    return Make(2.0, [&](double, int) { return lp(n()) - 0.7f * lp2(n()); });
}

Samples Bleeding() {
    Noise n(29);
    LowPass lp(500);
    return Make(3.0, [&](double t, int) {
        // The inner sine shifts the rate between 1.9 and 4.7 Hz (3.3 plus or minus 2 * 0.7), so
        // the gurgle is uneven, while its level stays within 0 to 1.
        const double gurgle = 0.5 + 0.5 * std::sin(2 * kPi * 3.3 * t + 2 * std::sin(2 * kPi * 0.7 * t));
        return lp(n()) * static_cast<float>(gurgle);
    });
}

Samples LampHum() {
    return Make(2.0, [](double t, int) {
        return static_cast<float>(std::sin(2 * kPi * 110 * t) + 0.5 * std::sin(2 * kPi * 220 * t) +
                                  0.25 * std::sin(2 * kPi * 330 * t));
    });
}

Samples Stab() {
    Noise n(31);
    LowPass lp(2500);
    return Make(0.35, [&](double t, int) {
        return lp(n()) * Env(t, 0.002, 0.05) +
               static_cast<float>(0.5 * std::sin(2 * kPi * 90 * t) * Env(t, 0.002, 0.08));
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crawlspace_sounds FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "crawlspace_sounds: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    struct Sound {
        std::string name;
        Samples samples;
        float peak;
        // Picks the fades in Finish; it is not written to the WAV.
        bool loop;
    };
    std::vector<Sound> sounds;
    // Twelve files, step_concrete_1 to step_wood_3. A new name added here sounds like wood until
    // Step gets a branch for it.
    for (const char* surface : {"concrete", "metal", "water", "wood"})
        for (int v = 1; v <= 3; ++v)
            sounds.push_back({std::string("step_") + surface + "_" + std::to_string(v), Step(surface, v), 0.7f, false});
    sounds.push_back({"heartbeat", Heartbeat(), 0.9f, true});
    sounds.push_back({"breathing", Breathing(), 0.5f, true});
    sounds.push_back({"scream", Scream(1.6, 520, 37), 0.95f, false});
    sounds.push_back({"scream_low", Scream(2.2, 260, 41), 0.8f, false});
    sounds.push_back({"drone", Drone(), 0.5f, true});
    sounds.push_back({"drips", Drips(), 0.5f, true});
    sounds.push_back({"door_creak", DoorCreak(), 0.7f, false});
    sounds.push_back({"door_slam", Thud(0.8, 70, 43), 0.9f, false});
    sounds.push_back({"chase_music", ChaseMusic(), 0.7f, true});
    sounds.push_back({"death_music", DeathMusic(), 0.8f, false});
    sounds.push_back({"menu_music", MenuMusic(), 0.5f, true});
    sounds.push_back({"ui_click", Click(), 0.6f, false});
    sounds.push_back({"ui_typing", Typing(), 0.3f, true});
    sounds.push_back({"slide", Slide(), 0.6f, true});
    sounds.push_back({"body_drop", Thud(0.6, 60, 47), 0.9f, false});
    sounds.push_back({"thud", Thud(0.4, 90, 53), 0.8f, false});
    sounds.push_back({"bleeding", Bleeding(), 0.4f, true});
    sounds.push_back({"lamp_hum", LampHum(), 0.3f, true});
    sounds.push_back({"stab", Stab(), 0.9f, false});
    // Stops at the first failure, leaving the files already written in place.
    for (Sound& s : sounds) {
        Finish(s.samples, s.peak, s.loop);
        if (!WriteWav(dir / (s.name + ".wav"), s.samples)) {
            std::fprintf(stderr, "crawlspace_sounds: cannot write %s\n", (dir / (s.name + ".wav")).string().c_str());
            return 1;
        }
    }
    return 0;
}
