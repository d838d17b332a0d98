#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "WavTestData.h"
#include "presentation/media/Sound.h"

namespace korvel {

class SoundTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    SoundSources m_sources;

    void writeClip(const QString& path, int milliseconds) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(testing::ToneWav(milliseconds));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sounds")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("speech")));
        m_sources.sounds = m_dir.filePath(QStringLiteral("sounds/"));
        m_sources.speech = m_dir.filePath(QStringLiteral("speech/"));
        writeClip(m_sources.sounds + QStringLiteral("WTone300.wav"), 300);
        writeClip(m_sources.speech + QStringLiteral("WRusM2C3.wav"), 40);
        QFile junk(m_sources.sounds + QStringLiteral("WJunk.wav"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a sound at all");
    }

    void sourcesDefaultToTheResourcePrefixes() {
        const SoundSources defaults;
        QCOMPARE(defaults.sounds, QStringLiteral(":/sounds/"));
        QCOMPARE(defaults.speech, QStringLiteral(":/VyxBSpeech2/"));
        QCOMPARE(ResourcePath(kSoundResourcePrefix, u"WHod"), QStringLiteral(":/sounds/WHod.wav"));
    }

    void missingOrBrokenClipIsHarmless() {
        Sound sound(m_sources);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sound.PlaySoundNamed(QStringLiteral("NoSuchSound"), true));
        QVERIFY(!sound.PlaySoundNamed(QStringLiteral("NoSuchSound"), false));
        QVERIFY(!sound.PlaySoundNamed(QStringLiteral("WJunk"), true));
        QVERIFY(!Sound().PlaySoundNamed(QStringLiteral("WHod"), true));  // no program resources here
        QVERIFY(clock.elapsed() < 250);
    }

    // A wait ends with the clip's own length, whether the machine has no audio device (nothing is played)
    // or has an output that never reports the end (one made without a device reports playing for ever),
    // and it keeps serving timers meanwhile.
    void waitLastsTheClipsLength_data() {
        QTest::addColumn<bool>("outputWithoutDevice");
        QTest::newRow("no output") << false;
        QTest::newRow("output that never ends") << true;
    }
    void waitLastsTheClipsLength() {
        QFETCH(bool, outputWithoutDevice);
        Sound sound(m_sources);
        sound.setPlayWithoutDevice(outputWithoutDevice);
        bool timerServed = false;
        QTimer::singleShot(50, this, [&timerServed] { timerServed = true; });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sound.PlaySoundNamed(QStringLiteral("WTone300"), true));
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 290, qPrintable(QString::number(elapsed)));
        // The margin, plus room for a busy machine's scheduling.
        QVERIFY2(elapsed <= 300 + Sound::kWaitMarginMs + 300, qPrintable(QString::number(elapsed)));
        QVERIFY(timerServed);
    }

    void playingWithoutWaitReturnsAtOnce() {
        Sound sound(m_sources);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(sound.PlaySoundNamed(QStringLiteral("WTone300"), false));
        QVERIFY(clock.elapsed() < 250);
    }

    void soundOffReturnsAtOnce() {
        Sound sound(m_sources);
        sound.setSoundOn(false);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sound.PlaySoundNamed(QStringLiteral("WTone300"), true));
        QVERIFY(clock.elapsed() < 250);
    }

    void voiceClipNames_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("clipSet");
        QTest::addColumn<QString>("square");
        QTest::addColumn<QString>("name");
        QTest::newRow("English, leaving") << 0 << 1 << QStringLiteral("C3") << QStringLiteral("WEngM1C3");
        QTest::newRow("Russian, reaching") << 1 << 2 << QStringLiteral("D4") << QStringLiteral("WRusM2D4");
        QTest::newRow("German, leaving") << 2 << 1 << QStringLiteral("H8") << QStringLiteral("WDeuM1H8");
        QTest::newRow("French, reaching") << 3 << 2 << QStringLiteral("A1") << QStringLiteral("WFraF2A1");
    }
    void voiceClipNames() {
        QFETCH(int, language);
        QFETCH(int, clipSet);
        QFETCH(QString, square);
        QFETCH(QString, name);
        const std::string clip = VoiceClipName(*LanguageFromIndex(language), clipSet, square.toStdString());
        QCOMPARE(QString::fromStdString(clip), name);
    }

    void speakSquareFindsTheClipOfTheLanguage() {
        Sound sound(m_sources);
        QVERIFY(sound.SpeakSquare(Language::Russian, 2, "C3", true));
        QVERIFY(!sound.SpeakSquare(Language::English, 2, "C3", false));  // no English clip made
        sound.setSoundOn(false);                                         // the voice has its own option
        QVERIFY(sound.SpeakSquare(Language::Russian, 2, "C3", false));
        sound.setVoiceOn(false);
        QVERIFY(!sound.SpeakSquare(Language::Russian, 2, "C3", true));
    }

    void rainFollowsItsOption() {
        Sound sound(m_sources);
        sound.setRainOn(false);
        sound.RainSound(true);
        QVERIFY(!sound.rainPlaying());
        sound.setRainOn(true);
        QVERIFY(!sound.rainPlaying());  // the option alone starts nothing
        sound.RainSound(true);
        QVERIFY(sound.rainPlaying());
        sound.setRainOn(false);
        QVERIFY(!sound.rainPlaying());
        sound.setRainOn(true);
        sound.RainSound(true);
        sound.RainSound(false);
        QVERIFY(!sound.rainPlaying());
        QCOMPARE(Sound::kRainVolume, 0.3);
    }
};

}  // namespace korvel

QTEST_GUILESS_MAIN(korvel::SoundTest)
#include "SoundTest.moc"
