// The spoken squares: for each of the 32 dark squares ("A1", "C1", ... "H8": letter and digit both odd
// or both even, the same names under either orientation) and each language, two clips spoken by
// espeak-ng: "1" for the square a piece leaves, said with a rising, unfinished tone, and "2" for the
// square it reaches, said with a falling, final tone. Each clip is cut to its sound and levelled, so a
// move is announced briskly.

#include <QProcess>

#include <algorithm>
#include <cmath>

#include "Generators.h"
#include "Wav.h"

namespace assets {

namespace {

struct Language {
    const char* code;        // "EngM"
    const char* voice;       // espeak-ng voice and variant
    const char* letters[8];  // how the letters A..H are said
    const char* digits[8];   // how the digits 1..8 are said
};

const Language kLanguages[] = {
    {"EngM",
     "en-gb+m3",
     {"ay", "bee", "see", "dee", "ee", "eff", "jee", "aitch"},
     {"one", "two", "three", "four", "five", "six", "seven", "eight"}},
    {"RusM",
     "ru+m3",
     {"а", "бэ", "цэ", "дэ", "е", "эф", "жэ", "аш"},
     {"один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь"}},
    {"DeuM",
     "de+m3",
     {"a", "be", "ce", "de", "e", "eff", "ge", "ha"},
     {"eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht"}},
    {"FraF",
     "fr+f3",
     {"a", "bé", "cé", "dé", "euh", "effe", "gé", "ache"},
     {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit"}},
};

// Cuts leading and trailing silence (keeping a short breath), fades the ends and levels the peak.
std::vector<double> Trim(const std::vector<double>& in, int rate) {
    const double threshold = 0.03;
    size_t first = 0;
    while (first < in.size() && std::fabs(in[first]) < threshold) {
        ++first;
    }
    size_t last = in.size();
    while (last > first && std::fabs(in[last - 1]) < threshold) {
        --last;
    }
    const size_t pad = static_cast<size_t>(rate * 0.015);
    first = first > pad ? first - pad : 0;
    last = std::min(in.size(), last + pad);
    std::vector<double> out(in.begin() + static_cast<std::ptrdiff_t>(first),
                            in.begin() + static_cast<std::ptrdiff_t>(last));
    double peak = 0;
    for (double v : out) {
        peak = std::max(peak, std::fabs(v));
    }
    const size_t fade = std::min(out.size() / 2, static_cast<size_t>(rate * 0.005));
    for (size_t i = 0; i < fade; ++i) {
        const double t = static_cast<double>(i) / fade;
        out[i] *= t;
        out[out.size() - 1 - i] *= t;
    }
    if (peak > 0) {
        for (double& v : out) {
            v *= 0.85 / peak;
        }
    }
    return out;
}

bool Speak(const Language& language, const QString& text, bool rising, QByteArray* wav, QString* error) {
    QProcess process;
    // Clip 1 a little higher and quicker than clip 2.
    const QStringList args = {QStringLiteral("-v"),       QString::fromLatin1(language.voice),
                              QStringLiteral("-p"),       rising ? QStringLiteral("58") : QStringLiteral("46"),
                              QStringLiteral("-s"),       rising ? QStringLiteral("185") : QStringLiteral("165"),
                              QStringLiteral("--stdout"), text};
    process.start(QStringLiteral("espeak-ng"), args);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("espeak-ng failed for \"%1\": %2")
                     .arg(text, QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    std::vector<double> samples;
    int rate = 0;
    if (!DecodeWav(process.readAllStandardOutput(), &samples, &rate)) {
        *error = QStringLiteral("espeak-ng gave no usable sound for \"%1\"").arg(text);
        return false;
    }
    *wav = EncodeWav(PaddedForPlayback(Trim(samples, rate), rate), rate);
    return true;
}

}  // namespace

bool AddSpeech(Catalog& catalog, QString* error) {
    for (const Language& language : kLanguages) {
        for (int letter = 0; letter < 8; ++letter) {
            for (int digit = 0; digit < 8; ++digit) {
                if ((letter + digit) % 2 != 0) {
                    continue;  // a light square: never announced
                }
                const QString square = QLatin1Char(static_cast<char>('A' + letter)) + QString::number(digit + 1);
                const QString words = QString::fromUtf8(language.letters[letter]) + QLatin1Char(' ') +
                                      QString::fromUtf8(language.digits[digit]);
                for (int clip = 1; clip <= 2; ++clip) {
                    QByteArray wav;
                    const QString text = words + (clip == 1 ? QStringLiteral(",") : QStringLiteral("."));
                    if (!Speak(language, text, clip == 1, &wav, error)) {
                        return false;
                    }
                    const QString name =
                        QLatin1Char('W') + QLatin1String(language.code) + QString::number(clip) + square;
                    catalog.addWav(QStringLiteral("speech"), name, wav);
                }
            }
        }
    }
    return true;
}

}  // namespace assets
