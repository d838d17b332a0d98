#include "presentation/media/LoopingPcmDevice.h"

#include <algorithm>
#include <cstring>

namespace korvel {

LoopingPcmDevice::LoopingPcmDevice(QByteArray samples, int frameBytes, QObject* parent)
    : QIODevice(parent), m_samples(std::move(samples)) {
    if (frameBytes > 0) {
        m_samples.truncate(m_samples.size() - m_samples.size() % frameBytes);
    }
}

qint64 LoopingPcmDevice::bytesAvailable() const {
    // An endless stream: a full loop is always ready.
    return m_samples.size() + QIODevice::bytesAvailable();
}

qint64 LoopingPcmDevice::readData(char* data, qint64 maxSize) {
    if (m_samples.isEmpty()) {
        return 0;
    }
    qint64 done = 0;
    while (done < maxSize) {
        const qint64 chunk = std::min<qint64>(maxSize - done, m_samples.size() - m_position);
        std::memcpy(data + done, m_samples.constData() + m_position, static_cast<std::size_t>(chunk));
        done += chunk;
        m_position = (m_position + chunk) % m_samples.size();
    }
    return done;
}

qint64 LoopingPcmDevice::writeData(const char*, qint64) { return -1; }

}  // namespace korvel
