#pragma once
// The samples of a clip served round and round for an audio output pulling from it: the rain's endless
// stream. Reading goes on from where the last read stopped, so pausing the output and starting it again
// resumes the rain where it was.

#include <QByteArray>
#include <QIODevice>

namespace korvel {

class LoopingPcmDevice : public QIODevice {
    Q_OBJECT
public:
    // frameBytes: the bytes of one frame (all channels); the loop is cut to whole frames.
    LoopingPcmDevice(QByteArray samples, int frameBytes, QObject* parent = nullptr);

    // The offset in the samples where the next read begins.
    qsizetype loopPosition() const { return m_position; }

    // Always unbuffered: the position is where the output has read to, not where a read-ahead stopped.
    bool open(OpenMode mode) override { return QIODevice::open(mode | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_samples;
    qsizetype m_position = 0;
};

}  // namespace korvel
