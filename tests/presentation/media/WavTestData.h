#pragma once
// WAV files made by the tests themselves.

#include <QByteArray>
#include <QtEndian>

namespace korvel::testing {

inline void AppendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline void AppendU16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline QByteArray FormatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    QByteArray chunk("fmt ");
    AppendU32(chunk, 16);
    AppendU16(chunk, tag);
    AppendU16(chunk, channels);
    AppendU32(chunk, rate);
    const quint16 blockAlign = static_cast<quint16>(channels * bits / 8);
    AppendU32(chunk, rate * blockAlign);
    AppendU16(chunk, blockAlign);
    AppendU16(chunk, bits);
    return chunk;
}

inline QByteArray Riff(const QByteArray& chunks) {
    QByteArray file("RIFF");
    AppendU32(file, static_cast<quint32>(chunks.size() + 4));
    file += "WAVE";
    file += chunks;
    return file;
}

// A quiet 16-bit mono tone of the given length at 8000 samples per second.
inline QByteArray ToneWav(int milliseconds) {
    const int frames = 8000 * milliseconds / 1000;
    QByteArray samples;
    for (int i = 0; i < frames; ++i) {
        AppendU16(samples, static_cast<quint16>((i / 8) % 2 == 0 ? 2000 : -2000));
    }
    QByteArray data("data");
    AppendU32(data, static_cast<quint32>(samples.size()));
    return Riff(FormatChunk(1, 1, 8000, 16) + data + samples);
}

}  // namespace korvel::testing
