/*
 * Synthesises a set of sound effects entirely from arithmetic, with no recorded input. make_sounds
 * builds each effect in a buffer of doubles at SOUND_RATE, and layers of filtered noise and
 * decaying sines are summed into it at chosen times. finish then turns the mix into floats at a
 * set level, so it has to come after the last layer. Noise comes from generators started with
 * fixed seeds, which makes the sounds repeatable from run to run. The gun reports share one
 * recipe, gunshot, driven by a Shot; the other effects are layered by hand.
 */
#include "tools/datagen/sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/formats.h"
#include "tools/datagen/image.h"

namespace korvane::datagen {

namespace {

const double PI = 3.14159265358979323846;
// Held as a double so that i / RATE, with an integer sample index, gives fractional seconds.
const double RATE = SOUND_RATE;

using Buf = std::vector<double>;

// The length is fixed here. The helpers below stop at the end of the buffer, so a layer that runs
// past it is cut off.
Buf silence(double seconds) {
    return Buf(static_cast<size_t>(seconds * RATE), 0.0);
}

struct Noise {
    Rng rng;
    explicit Noise(uint64_t seed) : rng(seed) {}
    // A uniform() value of 0 becomes -1 and 0.5 becomes 0, so the noise swings both ways around
    // silence.
    double next() { return static_cast<double>(rng.uniform()) * 2.0 - 1.0; }
};

// RBJ biquad filters.
struct Biquad {
    // The b and a values are coefficients, and the x and y values are the last two inputs and
    // outputs. The defaults pass the signal through unchanged.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad make(int type, double f, double q) {
        Biquad b;
        // The clamp keeps the corner above zero and below half the sample rate, where these
        // formulas stop being usable. q is a divisor and must not be zero.
        double w = 2 * PI * std::clamp(f, 10.0, RATE * 0.45) / RATE, c = std::cos(w), s = std::sin(w);
        double alpha = s / (2 * q), a0 = 1 + alpha;
        if (type == 0) {  // low-pass
            b.b0 = (1 - c) / 2 / a0;
            b.b1 = (1 - c) / a0;
            b.b2 = (1 - c) / 2 / a0;
        } else if (type == 1) {  // high-pass
            b.b0 = (1 + c) / 2 / a0;
            b.b1 = -(1 + c) / a0;
            b.b2 = (1 + c) / 2 / a0;
        } else {  // band-pass, peak gain 1
            b.b0 = alpha / a0;
            b.b1 = 0;
            b.b2 = -alpha / a0;
        }
        b.a1 = -2 * c / a0;
        b.a2 = (1 - alpha) / a0;
        return b;
    }
    // Must be called once per sample in time order, since each result depends on the two before
    // it.
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Copies only the coefficients and keeps the sample history, so a filter can be swept while
    // running without restarting from silence.
    void retune(int type, double f, double q) {
        Biquad n = make(type, f, q);
        b0 = n.b0;
        b1 = n.b1;
        b2 = n.b2;
        a1 = n.a1;
        a2 = n.a2;
    }
};

// Rises linearly over attack while decaying with time constant tau; an attack of 0 starts at full
// level. Negative t gives 0, which matters because callers truncate the start to a whole sample
// and the first t can fall just before it.
double env(double t, double attack, double tau) {
    if (t < 0) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return a * std::exp(-t / tau);
}

// Filtered noise with an envelope, added into out from time `start`.
void noise_burst(Buf& out, uint64_t seed, double start, double attack, double tau, int type, double f,
                 double q, double gain) {
    Noise n(seed);
    Biquad bq = Biquad::make(type, f, q);
    // start must not be negative, as it is converted to an unsigned index. A start beyond the
    // buffer adds nothing.
    for (size_t i = static_cast<size_t>(start * RATE); i < out.size(); ++i) {
        double t = i / RATE - start;
        double e = env(t, attack, tau);
        double s = bq.run(n.next());
        // The envelope is applied after the filter, so the filter's own ringing does not stretch
        // the decay.
        out[i] += gain * e * s;
        // After 12 time constants the level is about 0.000006 of full, so the rest is skipped.
        if (t > tau * 12) break;
    }
}

// A sine whose frequency glides from f0 to f1 with time constant glide.
void tone(Buf& out, double start, double f0, double f1, double glide, double attack, double tau, double gain,
          double phase = 0) {
    double ph = phase;
    for (size_t i = static_cast<size_t>(start * RATE); i < out.size(); ++i) {
        double t = i / RATE - start;
        double f = f1 + (f0 - f1) * std::exp(-t / glide);
        // Phase is accumulated because the frequency changes every sample; sin(2 * PI * f * t)
        // would give the wrong pitch during a glide. With f0 132, f1 60 and glide 0.012, the pitch
        // is about 86 Hz after 12 ms.
        ph += 2 * PI * f / RATE;
        out[i] += gain * env(t, attack, tau) * std::sin(ph);
        if (t > tau * 12) break;
    }
}

std::vector<float> finish(Buf b, double peak) {
    // DC blocking, a short fade at the end, then scale to the wanted peak.
    Biquad hp = Biquad::make(1, 25, 0.707);
    for (double& s : b) s = hp.run(s);
    size_t fade = static_cast<size_t>(0.006 * RATE);
    // Works backwards from the last sample, which is multiplied by 0, so the sound does not end in
    // a click.
    for (size_t i = 0; i < fade && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / fade;
    // The peak is measured after filtering and fading because both change it. An all-zero buffer
    // stays silent instead of dividing by zero.
    double m = 0;
    for (double s : b) m = std::max(m, std::abs(s));
    std::vector<float> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        double s = m > 0 ? b[i] / m * peak : 0;
        // Dividing by tanh(1.2) maps 1 to 1, so a peak of up to 1 cannot clip. A peak of 0.95
        // comes out near 0.977.
        out[i] = static_cast<float>(std::tanh(s * 1.2) / std::tanh(1.2));  // gentle saturation
    }
    return out;
}

// Filled by position in make_sounds, so field order matters: ring_f and ring_gain must be given,
// even as 0, to reach seed. Zero in ring_f, echo_delay or clack_time leaves that layer out.
struct Shot {
    double length, crack_f, body_f, body_q, body_tau, thump_f, thump_tau, thump_gain, tail_f, tail_tau,
        tail_gain;
    double ring_f = 0, ring_gain = 0;
    uint64_t seed;
    double echo_delay = 0, echo_gain = 0;  // a rolling echo of the report
    double clack_time = 0;                 // the action cycling after the shot
};

std::vector<float> gunshot(const Shot& s) {
    // Each noise layer takes its own offset from s.seed, so the layers within a shot are not
    // copies of one noise stream.
    Buf b = silence(s.length);
    noise_burst(b, s.seed, 0.0, 0.0, 0.0025, 1, s.crack_f, 0.7, 1.4);                    // the crack
    noise_burst(b, s.seed + 1, 0.0005, 0.0008, s.body_tau, 2, s.body_f, s.body_q, 2.2);  // the report
    tone(b, 0.0, s.thump_f * 2.2, s.thump_f, 0.012, 0.001, s.thump_tau, s.thump_gain);   // the thump
    noise_burst(b, s.seed + 2, 0.01, 0.01, s.tail_tau, 0, s.tail_f, 0.7, s.tail_gain);   // the room
    // Equal start and end frequencies hold the pitch steady; glide then only has to be nonzero.
    if (s.ring_f > 0) tone(b, 0.0, s.ring_f, s.ring_f, 1.0, 0.001, 0.05, s.ring_gain);
    // Two repeats, each lower and longer than the report. A delay of 0.13 puts them at 0.13 s and
    // 0.273 s, the second at half the gain.
    if (s.echo_delay > 0) {
        noise_burst(b, s.seed + 3, s.echo_delay, 0.01, s.body_tau * 2.5, 2, s.body_f * 0.8, s.body_q,
                    s.echo_gain);
        noise_burst(b, s.seed + 4, s.echo_delay * 2.1, 0.015, s.body_tau * 3, 2, s.body_f * 0.7, s.body_q,
                    s.echo_gain * 0.5);
    }
    if (s.clack_time > 0) noise_burst(b, s.seed + 5, s.clack_time, 0.0, 0.004, 2, 3400, 4, 0.5);
    return finish(b, 0.95);
}

}  // namespace

// Entries are appended in the order of the numbers in the comments, so inserting one shifts the
// index of those after it.
std::vector<NamedSound> make_sounds() {
    std::vector<NamedSound> out;
    // 0: sub-machine guns and light pistols: bright and quick.
    out.push_back({"sound/bang1.wav",
                   gunshot({0.32, 2200, 760, 0.9, 0.032, 150, 0.045, 0.8, 1400, 0.09, 0.3, 0, 0, 11})});
    // 1: rifles and the sniper rifle: a hard crack and a long tail.
    out.push_back({"sound/bang2.wav", gunshot({0.7, 2500, 520, 0.6, 0.06, 90, 0.09, 1.1, 1100, 0.2, 0.45, 0,
                                               0, 12, 0.13, 0.9})});
    // 2: the heavy pistol and the bigger carbines: a deep boom.
    out.push_back(
        {"sound/bang3.wav", gunshot({0.55, 1500, 280, 0.7, 0.075, 60, 0.14, 1.8, 600, 0.2, 0.5, 0, 0, 13})});
    // 3: automatic weapons: snappy, with a metallic ring.
    out.push_back({"sound/bang4.wav", gunshot({0.42, 4200, 1300, 0.9, 0.028, 120, 0.045, 0.7, 2200, 0.11, 0.3,
                                               2300, 0.4, 14, 0, 0, 0.06})});
    {  // 4: a bullet striking stone: a click and grit.
        Buf b = silence(0.2);
        noise_burst(b, 21, 0.0, 0.0, 0.0015, 1, 5000, 0.7, 1.5);
        noise_burst(b, 22, 0.0, 0.0005, 0.018, 2, 2600, 1.2, 2.0);
        tone(b, 0.0, 260, 180, 0.01, 0.0005, 0.02, 0.5);
        Rng r(23);
        for (int k = 0; k < 7; ++k) {
            // The draws sit in separate statements to fix their order; as arguments of one call
            // they could be evaluated either way round and change the sound.
            double at = 0.02 + static_cast<double>(r.range(0, 0.11f));
            double gain = 0.35 * static_cast<double>(r.range(0.3f, 1.0f));
            noise_burst(b, 24 + k, at, 0.0, 0.002, 1, 3000, 0.7, gain);
        }
        out.push_back({"sound/hit1.wav", finish(b, 0.85)});
    }
    {  // 5: a bullet in flesh: a dull wet thwack.
        Buf b = silence(0.24);
        noise_burst(b, 31, 0.0, 0.002, 0.035, 0, 700, 0.9, 2.0);
        tone(b, 0.0, 160, 85, 0.02, 0.002, 0.05, 0.9);
        noise_burst(b, 32, 0.004, 0.004, 0.02, 2, 1400, 2.0, 0.6);
        out.push_back({"sound/hit2.wav", finish(b, 0.85)});
    }
    {  // 6: a ricochet: impact, then a falling whine.
        Buf b = silence(0.7);
        noise_burst(b, 41, 0.0, 0.0, 0.002, 1, 4500, 0.7, 1.2);
        noise_burst(b, 42, 0.0, 0.0005, 0.012, 2, 2800, 1.5, 1.2);
        double ph = 0;
        Noise n(43);
        Biquad bp = Biquad::make(2, 3000, 6);
        for (size_t i = static_cast<size_t>(0.008 * RATE); i < b.size(); ++i) {
            double t = i / RATE - 0.008;
            // Starts near 3400 Hz and falls towards 1100, with a wobble of 40 Hz either way 23
            // times a second. The same f drives the sine and the band-pass, so the hiss follows
            // the whine.
            double f = 1100 + 2300 * std::exp(-t / 0.22) + 40 * std::sin(2 * PI * 23 * t);
            ph += 2 * PI * f / RATE;
            double e = env(t, 0.01, 0.2);
            bp.retune(2, f, 6);
            b[i] += e * (0.7 * std::sin(ph) + 1.6 * bp.run(n.next()));
        }
        out.push_back({"sound/hit3.wav", finish(b, 0.8)});
    }
    {  // 7: the grenade: crack, a deep roar and falling debris.
        Buf b = silence(1.0);
        noise_burst(b, 51, 0.0, 0.0, 0.004, 1, 2500, 0.7, 1.2);
        noise_burst(b, 52, 0.0, 0.004, 0.32, 0, 420, 0.7, 3.0);
        noise_burst(b, 53, 0.0, 0.002, 0.09, 0, 1400, 0.7, 1.0);
        tone(b, 0.0, 90, 42, 0.05, 0.003, 0.22, 1.6);
        Rng r(54);
        for (int k = 0; k < 18; ++k) {
            // Debris starts from 0.15 s, once the first crack has died away but while the roar is
            // still sounding.
            double at = 0.15 + static_cast<double>(r.range(0, 0.6f));
            double f = static_cast<double>(r.range(1500, 4000));
            double gain = 0.25 * static_cast<double>(r.range(0.2f, 1.0f));
            noise_burst(b, 55 + k, at, 0.0, 0.004, 2, f, 2, gain);
        }
        out.push_back({"sound/bang.wav", finish(b, 0.97)});
    }
    {  // 8: a bullet passing close: a hiss that swells and falls in pitch.
        Buf b = silence(0.3);
        Noise n(61);
        Biquad bp = Biquad::make(2, 4000, 3);
        for (size_t i = 0; i < b.size(); ++i) {
            double t = i / RATE;
            // An S-shaped fall from about 4270 Hz through 2900 at 0.11 s towards 1500. The
            // loudness below peaks at that same moment, so pitch drops fastest when the sound is
            // loudest.
            double f = 1500 + 2800 / (1 + std::exp((t - 0.11) / 0.025));
            bp.retune(2, f, 3);
            double e = std::exp(-std::pow((t - 0.11) / 0.05, 2));
            b[i] = e * bp.run(n.next());
        }
        out.push_back({"sound/hyu.wav", finish(b, 0.7)});
    }
    {  // 9: the suppressed shot: a soft thup and the action's clack.
        Buf b = silence(0.22);
        noise_burst(b, 71, 0.0, 0.001, 0.018, 0, 900, 0.8, 2.0);
        tone(b, 0.0, 200, 110, 0.01, 0.001, 0.03, 0.6);
        noise_burst(b, 72, 0.028, 0.0, 0.004, 2, 3200, 3, 1.0);
        noise_burst(b, 73, 0.07, 0.0, 0.005, 2, 2400, 3, 0.8);
        out.push_back({"sound/ka.wav", finish(b, 0.8)});
    }
    {  // 10: a tin can or a computer case struck: inharmonic ringing.
        Buf b = silence(0.55);
        noise_burst(b, 81, 0.0, 0.0, 0.003, 1, 3000, 0.7, 1.0);
        const double ratios[4] = {1.0, 2.76, 5.40, 8.93}, taus[4] = {0.16, 0.11, 0.06, 0.035},
                     gains[4] = {0.9, 0.6, 0.4, 0.25};
        // Higher partials are quieter and die sooner. The last argument starts each one at a phase
        // of k radians, so they do not all rise from zero together.
        for (int k = 0; k < 4; ++k)
            tone(b, 0.0, 640 * ratios[k], 640 * ratios[k], 1.0, 0.0005, taus[k], gains[k], k);
        out.push_back({"sound/can.wav", finish(b, 0.85)});
    }
    {  // 11: the grenade bouncing: a small clink and clonk.
        Buf b = silence(0.26);
        noise_burst(b, 91, 0.0, 0.0, 0.002, 1, 3500, 0.7, 0.8);
        tone(b, 0.0, 1850, 1850, 1.0, 0.0003, 0.04, 0.7);
        tone(b, 0.0, 3950, 3950, 1.0, 0.0003, 0.025, 0.4, 1);
        tone(b, 0.0, 240, 170, 0.01, 0.0005, 0.025, 0.8);
        // A second, weaker contact 60 ms after the first, made of a noise click and a short tone.
        noise_burst(b, 92, 0.06, 0.0, 0.002, 2, 2500, 2, 0.35);
        tone(b, 0.06, 1700, 1700, 1.0, 0.0003, 0.02, 0.25);
        out.push_back({"sound/cco.wav", finish(b, 0.8)});
    }
    {  // 12: a chair or a cardboard box hit: a hollow wooden thud.
        Buf b = silence(0.3);
        noise_burst(b, 101, 0.0, 0.001, 0.03, 0, 450, 0.8, 2.0);
        tone(b, 0.0, 170, 150, 0.02, 0.001, 0.045, 0.9);
        // Roughly twice the pitch of the tone above, but shorter and offset in phase by one
        // radian.
        tone(b, 0.0, 340, 330, 0.02, 0.001, 0.03, 0.5, 1);
        noise_burst(b, 102, 0.035, 0.0, 0.01, 2, 900, 1.5, 0.4);
        out.push_back({"sound/dan.wav", finish(b, 0.85)});
    }
    return out;
}

}  // namespace korvane::datagen
