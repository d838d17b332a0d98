#pragma once
// What the program needs to know of a WAV file: the sample format and where the samples are, so that a
// clip's length is known without playing it and the rain can be streamed by hand.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace korvel {

struct WavInfo {
    int formatTag = 0;  // 1 integer PCM, 3 floating point; the subformat's tag for an extensible header
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;  // bytes per frame, all channels
    qsizetype dataOffset = 0;
    qsizetype dataSize = 0;  // the bytes of samples actually present in the file
    int durationMs = 0;      // rounded up
};

// Reads the header of a RIFF/WAVE file. Nothing for bytes that are not one, or whose format or sample
// chunk is missing or malformed. A sample chunk that claims more bytes than the file holds (a recording cut
// short, or a streamed header) counts the bytes that are there.
std::optional<WavInfo> ReadWavInfo(QByteArrayView bytes);

}  // namespace korvel
