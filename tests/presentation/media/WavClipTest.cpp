#include <QtTest>

#include "WavTestData.h"
#include "presentation/media/LoopingPcmDevice.h"
#include "presentation/media/WavClip.h"

namespace korvel {

using testing::AppendU16;
using testing::AppendU32;
using testing::FormatChunk;
using testing::Riff;

namespace {

QByteArray DataChunk(quint32 declaredSize, int presentBytes) {
    QByteArray chunk("data");
    AppendU32(chunk, declaredSize);
    chunk += QByteArray(presentBytes, '\x10');
    return chunk;
}

}  // namespace

class WavClipTest : public QObject {
    Q_OBJECT

private slots:
    void readsLengthAndFormat_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<qsizetype>("dataSize");
        QTest::addColumn<int>("durationMs");

        QTest::newRow("made tone, 300 ms") << testing::ToneWav(300) << 1 << 16 << qsizetype(4800) << 300;
        QTest::newRow("stereo 44.1 kHz, one second")
            << Riff(FormatChunk(1, 2, 44100, 16) + DataChunk(176400, 176400)) << 2 << 16 << qsizetype(176400) << 1000;
        QTest::newRow("length rounded up")
            << Riff(FormatChunk(1, 1, 8000, 8) + DataChunk(12, 12)) << 1 << 8 << qsizetype(12) << 2;
        QByteArray list("LIST");
        AppendU32(list, 3);
        list += "abc";
        list += '\0';  // padding to an even length
        QTest::newRow("odd chunk before the samples")
            << Riff(FormatChunk(1, 1, 8000, 16) + list + DataChunk(1600, 1600)) << 1 << 16 << qsizetype(1600) << 100;
        QTest::newRow("samples cut short")
            << Riff(FormatChunk(1, 1, 8000, 16) + DataChunk(16000, 801)) << 1 << 16 << qsizetype(800) << 50;
        QTest::newRow("streamed header") << Riff(FormatChunk(1, 1, 8000, 16) + DataChunk(0xFFFFFFFF, 160)) << 1 << 16
                                         << qsizetype(160) << 10;
    }
    void readsLengthAndFormat() {
        QFETCH(QByteArray, file);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(qsizetype, dataSize);
        QFETCH(int, durationMs);
        const std::optional<WavInfo> info = ReadWavInfo(file);
        QVERIFY(info.has_value());
        QCOMPARE(info->channels, channels);
        QCOMPARE(info->bitsPerSample, bits);
        QCOMPARE(info->dataSize, dataSize);
        QCOMPARE(info->durationMs, durationMs);
        QCOMPARE(file.mid(info->dataOffset - 8, 4), QByteArray("data"));
    }

    void extensibleHeaderGivesThePlainTag() {
        QByteArray fmt = FormatChunk(0xFFFE, 2, 48000, 32);
        fmt[4] = 40;  // chunk size 40: cbSize, valid bits, channel mask and the subformat GUID follow
        AppendU16(fmt, 22);
        AppendU16(fmt, 32);
        AppendU32(fmt, 3);
        AppendU16(fmt, 3);  // the GUID of floating-point samples begins with tag 3
        fmt += QByteArray(14, '\0');
        const std::optional<WavInfo> info = ReadWavInfo(Riff(fmt + DataChunk(384, 384)));
        QVERIFY(info.has_value());
        QCOMPARE(info->formatTag, 3);
        QCOMPARE(info->durationMs, 1);
    }

    void refusesWhatIsNotAWav_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not RIFF") << QByteArray("RIFX\x10\0\0\0WAVEfmt ", 16);
        QTest::newRow("not WAVE") << Riff(QByteArray()).replace("WAVE", "AVI ");
        QTest::newRow("no samples") << Riff(FormatChunk(1, 1, 8000, 16));
        QTest::newRow("samples before format") << Riff(DataChunk(16, 16) + FormatChunk(1, 1, 8000, 16));
        QTest::newRow("format cut short") << Riff(FormatChunk(1, 1, 8000, 16).left(14));
        QTest::newRow("zero channels") << Riff(FormatChunk(1, 0, 8000, 16) + DataChunk(16, 16));
        QTest::newRow("zero rate") << Riff(FormatChunk(1, 1, 0, 16) + DataChunk(16, 16));
        QByteArray huge("JUNK");
        AppendU32(huge, 0x7FFFFFF0);
        QTest::newRow("chunk larger than the file") << Riff(FormatChunk(1, 1, 8000, 16) + huge);
    }
    void refusesWhatIsNotAWav() {
        QFETCH(QByteArray, file);
        QVERIFY(!ReadWavInfo(file).has_value());
    }

    void loopGoesRoundAndRemembersWhereItStopped() {
        LoopingPcmDevice loop(QByteArray("abcdefg"), 2);  // whole frames only: "abcdef"
        QVERIFY(loop.open(QIODevice::ReadOnly));
        QCOMPARE(loop.read(4), QByteArray("abcd"));
        QCOMPARE(loop.read(4), QByteArray("efab"));
        QCOMPARE(loop.loopPosition(), qsizetype(2));
        QCOMPARE(loop.read(13), QByteArray("cdefabcdefabc"));
        QVERIFY(loop.bytesAvailable() > 0);
    }

    void emptyLoopGivesNothing() {
        LoopingPcmDevice loop(QByteArray(), 2);
        QVERIFY(loop.open(QIODevice::ReadOnly));
        QCOMPARE(loop.read(8), QByteArray());
    }
};

}  // namespace korvel

QTEST_GUILESS_MAIN(korvel::WavClipTest)
#include "WavClipTest.moc"
