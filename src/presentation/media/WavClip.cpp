#include "presentation/media/WavClip.h"

#include <cstdint>

namespace korvel {
namespace {

std::uint32_t ReadU32(QByteArrayView bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

std::uint16_t ReadU16(QByteArrayView bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

constexpr int kExtensibleFormat = 0xFFFE;

}  // namespace

std::optional<WavInfo> ReadWavInfo(QByteArrayView bytes) {
    if (bytes.size() < 12 || bytes.first(4) != QByteArrayView("RIFF") || bytes.sliced(8, 4) != QByteArrayView("WAVE")) {
        return std::nullopt;
    }
    WavInfo info;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArrayView id = bytes.sliced(at, 4);
        const qsizetype size = static_cast<qsizetype>(ReadU32(bytes, at + 4));
        const qsizetype body = at + 8;
        const qsizetype available = bytes.size() - body;
        if (id == QByteArrayView("fmt ")) {
            if (size < 16 || size > available) {
                return std::nullopt;
            }
            info.formatTag = ReadU16(bytes, body);
            info.channels = ReadU16(bytes, body + 2);
            info.sampleRate = static_cast<int>(ReadU32(bytes, body + 4) & 0x7FFFFFFF);
            info.blockAlign = ReadU16(bytes, body + 12);
            info.bitsPerSample = ReadU16(bytes, body + 14);
            if (info.formatTag == kExtensibleFormat && size >= 26) {
                // The subformat GUID begins with the plain format tag.
                info.formatTag = ReadU16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (id == QByteArrayView("data")) {
            if (!haveFormat || info.channels == 0 || info.sampleRate == 0 || info.blockAlign == 0) {
                return std::nullopt;
            }
            info.dataOffset = body;
            info.dataSize = size < available ? size : available;
            info.dataSize -= info.dataSize % info.blockAlign;
            const qint64 bytesPerSecond = static_cast<qint64>(info.sampleRate) * info.blockAlign;
            info.durationMs = static_cast<int>((info.dataSize * 1000 + bytesPerSecond - 1) / bytesPerSecond);
            return info;
        }
        if (size > available) {
            return std::nullopt;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

}  // namespace korvel
