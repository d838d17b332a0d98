// The game's sounds, synthesised: a wooden click for a step, a sharper knock for a capture, a brass
// fanfare for a win, a falling low phrase for a loss, chimes for the top ten and for a chat message, a
// harp run for the About window and a rain loop whose end joins its beginning without a seam.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Generators.h"
#include "Paint.h"
#include "Wav.h"
#include "presentation/AssetNames.h"

namespace assets {

namespace {

using Samples = std::vector<double>;

constexpr double kRate = kSampleRate;

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

void MixInto(Samples& out, const Samples& in, double at, double gain = 1.0) {
    const auto start = static_cast<size_t>(at * kRate);
    if (out.size() < start + in.size()) {
        out.resize(start + in.size(), 0.0);
    }
    for (size_t i = 0; i < in.size(); ++i) {
        out[start + i] += in[i] * gain;
    }
}

void Normalise(Samples& s, double peak = 0.7) {
    double m = 0;
    for (double v : s) {
        m = std::max(m, std::fabs(v));
    }
    if (m > 0) {
        for (double& v : s) {
            v *= peak / m;
        }
    }
}

// A struck wooden or hollow body: a few decaying partials and a burst of filtered noise.
Samples Knock(double pitch, double decay, double noiseAmount, double length, std::uint32_t seed) {
    Samples s(static_cast<size_t>(length * kRate));
    Rng rng(seed);
    double lp = 0;
    const double partials[] = {1.0, 2.76, 5.4};
    const double weights[] = {1.0, 0.5, 0.25};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            v += weights[k] * std::sin(2 * M_PI * pitch * partials[k] * t) * std::exp(-t * decay * (1 + k));
        }
        const double noise = rng.range(-1, 1);
        lp += 0.35 * (noise - lp);
        v += noiseAmount * lp * std::exp(-t * decay * 3.5);
        s[i] = v * std::min(1.0, t * kRate / 8.0);
    }
    return s;
}

// A brass-like tone: odd and even harmonics with a soft attack and a little vibrato.
Samples Brass(double freq, double length, double brightness = 1.0) {
    Samples s(static_cast<size_t>(length * kRate));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / kRate;
        const double vib = 1.0 + 0.004 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t * 3);
        phase += 2 * M_PI * freq * vib / kRate;
        double v = 0;
        for (int h = 1; h <= 8; ++h) {
            v += std::sin(phase * h) / std::pow(h, 1.6 - 0.4 * brightness);
        }
        const double attack = std::min(1.0, t / 0.03);
        const double release = std::min(1.0, (length - t) / 0.08);
        s[i] = v * attack * std::max(0.0, release) * (0.85 + 0.15 * std::exp(-t * 6));
    }
    return s;
}

// A bell: inharmonic partials with long decays.
Samples Bell(double freq, double length) {
    Samples s(static_cast<size_t>(length * kRate));
    const double ratios[] = {1.0, 2.0, 2.4, 3.0, 4.5, 5.2};
    const double weights[] = {1.0, 0.6, 0.45, 0.3, 0.2, 0.12};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / kRate;
        double v = 0;
        for (int k = 0; k < 6; ++k) {
            v += weights[k] * std::sin(2 * M_PI * freq * ratios[k] * t) * std::exp(-t * (2.2 + k * 1.3));
        }
        s[i] = v * std::min(1.0, t * kRate / 30.0);
    }
    return s;
}

// A plucked string (Karplus-Strong with a fixed seed).
Samples Pluck(double freq, double length, std::uint32_t seed) {
    Samples s(static_cast<size_t>(length * kRate));
    const auto period = static_cast<size_t>(kRate / freq);
    std::vector<double> line(period);
    Rng rng(seed);
    for (double& v : line) {
        v = rng.range(-1, 1);
    }
    size_t idx = 0;
    for (double& out : s) {
        const double a = line[idx];
        const double b = line[(idx + 1) % period];
        line[idx] = 0.996 * 0.5 * (a + b);
        out = a;
        idx = (idx + 1) % period;
    }
    return s;
}

Samples Hod() {
    Samples s = Knock(620, 38, 0.9, 0.12, 11);
    MixInto(s, Knock(170, 30, 0.0, 0.12, 12), 0, 0.6);
    Normalise(s, 0.75);
    return s;
}

Samples Rub() {
    Samples s = Knock(1150, 30, 1.4, 0.1, 21);
    MixInto(s, Knock(780, 26, 1.0, 0.16, 22), 0.07, 0.9);
    MixInto(s, Knock(220, 20, 0.0, 0.2, 23), 0.0, 0.5);
    Normalise(s, 0.85);
    return s;
}

Samples Win() {
    Samples s = Silence(1.9);
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    MixInto(s, Brass(Note(notes[0]), 0.16), 0.00);
    MixInto(s, Brass(Note(notes[0]), 0.16), 0.18);
    MixInto(s, Brass(Note(notes[0]), 0.16), 0.36);
    MixInto(s, Brass(Note(notes[1]), 0.5), 0.54);
    MixInto(s, Brass(Note(notes[2]), 0.2), 1.02, 0.9);
    MixInto(s, Brass(Note(notes[3]), 0.75, 1.3), 1.15);
    MixInto(s, Brass(Note(notes[1]), 0.75), 1.15, 0.5);
    MixInto(s, Brass(Note(notes[2]), 0.75), 1.15, 0.45);
    Normalise(s);
    return s;
}

Samples Bad() {
    Samples s = Silence(2.0);
    const int notes[] = {-14, -15, -16, -17};  // G3 F#3 F3 E3: the sad slide down
    const double lengths[] = {0.38, 0.38, 0.38, 0.9};
    double at = 0;
    for (int i = 0; i < 4; ++i) {
        MixInto(s, Brass(Note(notes[i]), lengths[i], 0.6), at);
        at += lengths[i] + 0.02;
    }
    Normalise(s, 0.65);
    return s;
}

Samples Top10Yes() {
    Samples s = Silence(1.6);
    const int notes[] = {3, 7, 10, 15, 19, 22};
    for (int i = 0; i < 6; ++i) {
        MixInto(s, Bell(Note(notes[i]), 1.0), i * 0.09, 0.8);
    }
    Rng rng(31);
    for (int i = 0; i < 14; ++i) {
        MixInto(s, Bell(Note(24 + rng.below(12)), 0.3), 0.5 + rng.range(0, 0.7), 0.15);
    }
    Normalise(s);
    return s;
}

Samples Top10No() {
    Samples s = Silence(1.2);
    MixInto(s, Brass(Note(-2), 0.42, 0.5), 0.0);
    MixInto(s, Brass(Note(-6), 0.7, 0.4), 0.45);
    Normalise(s, 0.6);
    return s;
}

Samples Message() {
    Samples s = Silence(0.9);
    MixInto(s, Bell(Note(11), 0.8), 0.0);
    MixInto(s, Bell(Note(7), 0.8), 0.16, 0.9);
    Normalise(s, 0.6);
    return s;
}

Samples About() {
    Samples s = Silence(2.6);
    const int notes[] = {-9, -5, -2, 3, 7, 10, 15, 19};
    for (int i = 0; i < 8; ++i) {
        MixInto(s, Pluck(Note(notes[i]), 1.8, 40 + i), i * 0.1, 0.7);
    }
    Normalise(s, 0.6);
    return s;
}

// Rain: filtered noise with scattered drops. The last half-second is blended into the first, so the
// loop plays without a click where it wraps.
Samples Rain() {
    const double seconds = 6.0;
    const double fade = 0.5;
    const auto n = static_cast<size_t>(seconds * kRate);
    const auto f = static_cast<size_t>(fade * kRate);
    Samples s(n + f, 0.0);
    Rng rng(51);
    double lp1 = 0, lp2 = 0, hp = 0, prev = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double white = rng.range(-1, 1);
        lp1 += 0.45 * (white - lp1);
        lp2 += 0.08 * (white - lp2);
        hp = lp1 - prev;
        prev = lp1;
        s[i] = 0.35 * lp1 + 0.5 * lp2 + 0.2 * hp;
    }
    for (int i = 0; i < 900; ++i) {
        const double at = rng.range(0, seconds + fade - 0.05);
        const double pitch = rng.range(1800, 4200);
        Samples drop = Knock(pitch, 120, 0.4, 0.04, 60 + i);
        MixInto(s, drop, at, rng.range(0.05, 0.22));
    }
    s.resize(n + f);
    Samples loop(n);
    for (size_t i = 0; i < n; ++i) {
        loop[i] = s[i];
    }
    for (size_t i = 0; i < f; ++i) {
        const double t = static_cast<double>(i) / f;
        loop[i] = s[i] * t + s[n + i] * (1 - t);
    }
    Normalise(loop, 0.5);
    return loop;
}

}  // namespace

void AddSounds(Catalog& catalog) {
    const QString folder = QStringLiteral("snd");
    catalog.addWav(folder, korvel::kSoundStep, EncodeWav(PaddedForPlayback(Hod())));
    catalog.addWav(folder, korvel::kSoundCapture, EncodeWav(PaddedForPlayback(Rub())));
    catalog.addWav(folder, korvel::kSoundWon, EncodeWav(PaddedForPlayback(Win())));
    catalog.addWav(folder, korvel::kSoundLost, EncodeWav(PaddedForPlayback(Bad())));
    catalog.addWav(folder, korvel::kSoundTopTenIn, EncodeWav(PaddedForPlayback(Top10Yes())));
    catalog.addWav(folder, korvel::kSoundTopTenOut, EncodeWav(PaddedForPlayback(Top10No())));
    catalog.addWav(folder, korvel::kSoundMessage, EncodeWav(PaddedForPlayback(Message())));
    catalog.addWav(folder, korvel::kSoundAbout, EncodeWav(PaddedForPlayback(About())));
    catalog.addWav(folder, korvel::kSoundRain, EncodeWav(Rain()));
}

}  // namespace assets
