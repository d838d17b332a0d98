#pragma once
// Mono 16-bit PCM WAV files: writing samples and reading them back (for trimming speech).

#include <QByteArray>

#include <vector>

namespace assets {

constexpr int kSampleRate = 22050;

// Samples in -1..1 (clipped), written as a canonical 44-byte-header WAV file.
QByteArray EncodeWav(const std::vector<double>& samples, int sampleRate = kSampleRate);
// Reads a mono 16-bit PCM WAV file; false when it is anything else.
bool DecodeWav(const QByteArray& wav, std::vector<double>* samples, int* sampleRate);

}  // namespace assets
