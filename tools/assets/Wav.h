#pragma once
// Mono 16-bit PCM WAV files: writing samples and reading them back (for trimming speech).

#include <QByteArray>

#include <vector>

namespace assets {

constexpr int kSampleRate = 22050;

// Silence around every short clip. Audio outputs start a new stream late and stop it early (the first
// milliseconds and the last tenth of a second of a clip go unheard through some of them), so a clip carries
// its own lead-in and tail of silence and every sound in it is heard whole.
constexpr double kLeadSilenceSeconds = 0.03;
constexpr double kTailSilenceSeconds = 0.15;
std::vector<double> PaddedForPlayback(const std::vector<double>& samples, int sampleRate = kSampleRate);

// Samples in -1..1 (clipped), written as a canonical 44-byte-header WAV file.
QByteArray EncodeWav(const std::vector<double>& samples, int sampleRate = kSampleRate);
// Reads a mono 16-bit PCM WAV file; false when it is anything else.
bool DecodeWav(const QByteArray& wav, std::vector<double>* samples, int* sampleRate);

}  // namespace assets
