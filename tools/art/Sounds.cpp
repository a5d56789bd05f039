// Sounds synthesised per use, so a player tells a click from a hit or a win by ear.
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace art {

namespace {

// Builds a whole WAV file in memory from formulas of time. soundWav finds a voice by the entry's
// kind, or falls back to the looping music, asks it for one value per sample, scales the buffer to
// a common peak and packs it behind a header. Voices are sums of sines, decays, notes and noise.
// The noise generator belongs to one soundWav call and is drawn in sample order, so calls on
// several threads share just the voice table.
const int kRate = 22050;

double sine(double frequency, double t) {
    return std::sin(2 * M_PI * frequency * t);
}

// Decays from 1 by e every `time` seconds.
double decay(double t, double time) {
    return std::exp(-t / time);
}

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    double next() {
        // Unsigned overflow wraps, which the generator relies on. Dropping the low 8 bits leaves
        // 24, and dividing by 2^23 gives 0 to just under 2 before the shift down by 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / (1u << 23) - 1.0;
    }

  private:
    uint32_t state_ = 12345;
};

// A note with a fast attack and a decay, a little brighter than a sine.
double note(double frequency, double t, double length) {
    // Silence outside the note lets callers add up notes at shifted times: one that has not begun
    // gets a negative t and adds nothing.
    if (t < 0 || t > length) {
        return 0;
    }
    // Rises over 5 ms so the start does not click; at the end the decay is down to e^-3, about
    // 0.05.
    const double envelope = std::min(1.0, t / 0.005) * decay(t, length / 3);
    return envelope * (sine(frequency, t) + 0.3 * sine(2 * frequency, t));
}

using Voice = std::function<double(double t, double length, Noise& noise)>;

// Built on the first call, which C++ makes thread-safe for a local static. The voices capture
// nothing, so threads can run them at once, each with its own Noise.
const std::map<std::string, Voice>& voices() {
    static const std::map<std::string, Voice> table = {
        {"click",
         [](double t, double, Noise& noise) {
             return decay(t, 0.008) * (sine(1900, t) + 0.4 * noise.next());
         }},
        {"confirm",
         [](double t, double length, Noise&) {
             const double half = length * 0.4;
             return note(660, t, half) + note(990, t - half, length - half);
         }},
        {"notice",
         [](double t, double length, Noise&) {
             return decay(t, length / 3) * (sine(880, t) + 0.4 * sine(880 * 2.76, t));
         }},
        {"purchase",
         [](double t, double length, Noise&) {
             const double second = length * 0.25;
             auto chime = [](double f, double at) {
                 // Before its start a chime must be cut off, as decay of a negative time grows
                 // above 1.
                 return at < 0 ? 0.0
                               : decay(at, 0.12) * (sine(f, at) + 0.5 * sine(f * 2.4, at) +
                                                    0.25 * sine(f * 3.9, at));
             };
             return chime(1318, t) + chime(1760, t - second);
         }},
        {"hit",
         [](double t, double, Noise& noise) {
             const double pitch = 60 + 100 * decay(t, 0.03);
             return decay(t, 0.06) * sine(pitch, t) + 0.6 * decay(t, 0.02) * noise.next();
         }},
        {"shoot",
         [](double t, double length, Noise& noise) {
             const double x = t / length;
             return std::sin(M_PI * x) * std::sin(M_PI * x) * noise.next() * 0.7 +
                    0.2 * decay(t, 0.05) * sine(400 - 200 * x, t);
         }},
        {"skill",
         [](double t, double length, Noise& noise) {
             const double x = t / length;
             const double frequency = 300 + 900 * x * x;
             const double tremolo = 0.7 + 0.3 * sine(18, t);
             return std::sin(M_PI * x) * tremolo *
                    (std::sin(2 * M_PI * (300 * t + 300 * x * x * length)) * 0.8 +
                     0.1 * noise.next() + 0.2 * sine(frequency * 1.5, t));
         }},
        {"alarm",
         [](double t, double length, Noise&) {
             const double envelope = std::min(1.0, t / 0.04) * std::min(1.0, (length - t) / 0.1);
             // A phase in cycles, not a frequency: its slope swings about 12.6 Hz either side of
             // 220, five times a second. Multiplying it by n keeps the harmonics in step.
             const double vibrato = 220 * t + 0.4 * std::sin(2 * M_PI * 5 * t);
             double wave = 0;
             for (int n = 1; n <= 6; ++n) {
                 wave += std::sin(2 * M_PI * n * vibrato) / n;
             }
             return envelope * wave * 0.6;
         }},
        {"death",
         [](double t, double length, Noise& noise) {
             const double x = t / length;
             // The slope of the phase is 420 - 330 * x, so the factor is 165, half the drop.
             const double phase = 420 * t - 165 * x * x * length;  // 420 Hz gliding to 90 Hz
             return (1 - x) * (std::sin(2 * M_PI * phase) > 0 ? 0.5 : -0.5) +
                    0.2 * decay(t, 0.05) * noise.next();
         }},
        {"win",
         [](double t, double length, Noise&) {
             const double step = length / 5;
             return note(523, t, step) + note(659, t - step, step) + note(784, t - 2 * step, step) +
                    note(1047, t - 3 * step, 2 * step);
         }},
        {"lose",
         [](double t, double length, Noise&) {
             const double step = length / 4;
             double sum = 0;
             const double falling[] = {392, 349, 294, 247};
             for (int i = 0; i < 4; ++i) {
                 // The first three notes ring 20% into the next; the last has no room and ends
                 // with the sound.
                 sum += note(falling[i], t - i * step, i == 3 ? step : step * 1.2);
             }
             return sum * 0.8;
         }},
    };
    return table;
}

// A loop: a drone whose cycles fit the length exactly and a pentatonic tune, each note dying
// away inside its step, so the end meets the start without a click. A march doubles the steps
// and beats a drum on every other one.
double music(double t, double length, uint32_t seed, bool march) {
    static const double scale[] = {262, 294, 330, 392, 440, 523, 587, 659};
    // Rounds to whole cycles: at 4.01 s, 441.1 becomes 441, about 109.98 Hz.
    const double drone = std::round(110 * length) / length;
    double value = 0.25 * sine(drone, t) + 0.1 * sine(drone * 1.5, t);
    const int steps = march ? 32 : 16;
    const double step = length / steps;
    const int index = std::min(steps - 1, static_cast<int>(t / step));
    // Takes a different 4 bits of the seed for each of eight steps, with a shift of at most 28. As
    // 8 * 7 is a multiple of 8, the tune repeats every eight steps.
    const uint32_t pick = (seed >> (index % 8 * 4)) + index * 7;
    const double at = t - index * step;
    value += 0.6 * note(scale[pick % 8], at, step * 0.9);
    if (march && index % 2 == 0) {
        value += 0.8 * decay(at, 0.04) * sine(70 + 50 * decay(at, 0.02), at);
    }
    return value;
}

void putLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

std::string soundWav(const Entry& entry) {
    const int count = static_cast<int>(entry.seconds * kRate);
    std::vector<double> samples(static_cast<size_t>(count));
    Noise noise;
    const uint32_t seed = hashOf(entry.name());
    const bool march = entry.setting("mood") == "march";
    // Effects of one use differ a little in pitch by name, so two skills are told apart too.
    const double pitch = 0.85 + (seed % 31) / 100.0;
    const auto voice = voices().find(entry.kind);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Scaling time and length together shifts the pitch yet still ends the voice on time: at
        // 1.1, 880 Hz sounds as 968. Music is left unscaled, so its loop still fits.
        samples[i] = voice == voices().end()
                         ? music(t, entry.seconds, seed, march)
                         : voice->second(t * pitch, entry.seconds * pitch, noise);
    }
    // Same loudness for every sound; short fades at both ends keep a cut from clicking.
    double peak = 1e-9;
    for (double s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // At most 110 samples, about 5 ms, or a quarter of a very short sound. Music gets none, since
    // a dip would be heard at each loop.
    const int fade = entry.kind == "music" ? 0 : std::min(count / 4, kRate / 200);
    std::string data;
    data.reserve(samples.size() * 2);
    for (int i = 0; i < count; ++i) {
        const double edge = fade ? std::min(1.0, std::min(i, count - 1 - i) / double(fade)) : 1;
        // The peak lands at 18000, well inside the 16-bit range.
        putLittle(data,
                  static_cast<uint16_t>(static_cast<int16_t>(samples[i] / peak * edge * 18000)), 2);
    }
    std::string wav = "RIFF";
    // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header, then
    // the samples.
    putLittle(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    putLittle(wav, 16, 4);
    putLittle(wav, 1, 2);  // PCM
    putLittle(wav, 1, 2);  // mono
    putLittle(wav, kRate, 4);
    putLittle(wav, kRate * 2, 4);
    putLittle(wav, 2, 2);
    putLittle(wav, 16, 2);
    wav += "data";
    putLittle(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

}  // namespace art
