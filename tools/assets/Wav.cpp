#include "Wav.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assets {

namespace {

void Put32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}
void Put16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

}  // namespace

std::vector<double> PaddedForPlayback(const std::vector<double>& samples, int sampleRate) {
    std::vector<double> out(static_cast<size_t>(std::lround(kLeadSilenceSeconds * sampleRate)), 0.0);
    out.insert(out.end(), samples.begin(), samples.end());
    out.resize(out.size() + static_cast<size_t>(std::lround(kTailSilenceSeconds * sampleRate)), 0.0);
    return out;
}

QByteArray EncodeWav(const std::vector<double>& samples, int sampleRate) {
    const quint32 dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray b;
    b.append("RIFF", 4);
    Put32(b, 36 + dataBytes);
    b.append("WAVEfmt ", 8);
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<quint32>(sampleRate));
    Put32(b, static_cast<quint32>(sampleRate * 2));
    Put16(b, 2);
    Put16(b, 16);
    b.append("data", 4);
    Put32(b, dataBytes);
    for (double s : samples) {
        const auto v = static_cast<qint16>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        Put16(b, static_cast<quint16>(v));
    }
    return b;
}

bool DecodeWav(const QByteArray& wav, std::vector<double>* samples, int* sampleRate) {
    if (wav.size() < 12 || std::memcmp(wav.constData(), "RIFF", 4) != 0 ||
        std::memcmp(wav.constData() + 8, "WAVE", 4) != 0) {
        return false;
    }
    qsizetype pos = 12;
    int channels = 0, bits = 0;
    while (pos + 8 <= wav.size()) {
        const char* id = wav.constData() + pos;
        quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16 && body + 16 <= wav.size()) {
            channels = qFromLittleEndian<quint16>(wav.constData() + body + 2);
            *sampleRate = static_cast<int>(qFromLittleEndian<quint32>(wav.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(wav.constData() + body + 14);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (channels != 1 || bits != 16) {
                return false;
            }
            // espeak-ng writes a huge size when it streams to a pipe: take what is there.
            const qsizetype available = wav.size() - body;
            const qsizetype bytes = std::min<qsizetype>(available, size) & ~qsizetype(1);
            samples->clear();
            for (qsizetype i = 0; i < bytes; i += 2) {
                samples->push_back(qFromLittleEndian<qint16>(wav.constData() + body + i) / 32768.0);
            }
            return true;
        }
        if (size > static_cast<quint32>(wav.size())) {
            return false;
        }
        pos = body + size + (size & 1);
    }
    return false;
}

}  // namespace assets
