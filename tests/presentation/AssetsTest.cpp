// The generated resources as the game reads them: the board bundle and the speech bundle from the
// program folder, the program's own pictures, animations and sounds, through the same loader and frame
// player the windows use.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

#include "KorvelAssets.h"
#include "presentation/AssetNames.h"
#include "presentation/BoardGeometry.h"
#include "presentation/FramePlayer.h"
#include "presentation/ResourceBundle.h"

using namespace korvel;

namespace {

const QString kDistDir = QStringLiteral(KORVEL_TEST_DIST_DIR);

// Peak and length of a mono 16-bit WAV file, and the silence before and after its sound.
struct WavInfo {
    bool ok = false;
    double seconds = 0;
    double peak = 0;
    double leadSilence = 0;
    double tailSilence = 0;
    double audible() const { return seconds - leadSilence - tailSilence; }
};

WavInfo ReadWav(const QString& path) {
    QFile file(path);
    WavInfo info;
    if (!file.open(QIODevice::ReadOnly)) {
        return info;
    }
    const QByteArray b = file.readAll();
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE" || b.mid(36, 4) != "data") {
        return info;
    }
    const int channels = qFromLittleEndian<quint16>(b.constData() + 22);
    const int rate = static_cast<int>(qFromLittleEndian<quint32>(b.constData() + 24));
    const int bits = qFromLittleEndian<quint16>(b.constData() + 34);
    const qsizetype bytes = qFromLittleEndian<quint32>(b.constData() + 40);
    if (channels != 1 || bits != 16 || rate <= 0 || 44 + bytes != b.size()) {
        return info;
    }
    const qsizetype samples = bytes / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < samples; ++i) {
        const double v = std::abs(qFromLittleEndian<qint16>(b.constData() + 44 + 2 * i)) / 32768.0;
        info.peak = std::max(info.peak, v);
        if (v > 0.001) {
            if (first < 0) first = i;
            last = i;
        }
    }
    info.seconds = static_cast<double>(samples) / rate;
    info.leadSilence = static_cast<double>(std::max<qsizetype>(first, 0)) / rate;
    info.tailSilence = static_cast<double>(samples - 1 - last) / rate;
    info.ok = true;
    return info;
}

// Mean colour of the 5 x 5 pixels around a point.
QColor MeanAround(const QImage& image, int x, int y) {
    int r = 0, g = 0, b = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QRgb c = image.pixel(x + dx, y + dy);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    }
    return QColor(r / 25, g / 25, b / 25);
}

double Distance(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

}  // namespace

class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bundlesAreFoundBesideTheProgramOrInItsParentFolder();
    void anInstalledCopyFindsItsBundlesWhereItWasDelivered();
    void aMissingBundleIsReported();
    void boardPicturesHaveTheSizesOfTheGeometry();
    void piecesLandOnDarkSquaresOfEveryBoard();
    void labelStripsReplaceOnlyTheLabels();
    void piecesHaveTheirSizes();
    void picturesHaveTheirSizes_data();
    void picturesHaveTheirSizes();
    void flagsCoverEveryCountryEntry();
    void soundsAreAudible();
    void everyNameOfTheTableIsThere();
    void everyDarkSquareIsSpokenInEveryLanguage();
    void animationsHaveTheirFramesAndStops_data();
    void animationsHaveTheirFramesAndStops();
    void framePlayerPlaysToAFrameAndStops();
    void framePlayerPlaysOnceOrInALoop();

private:
    ResourceBundle m_boards;
    ResourceBundle m_speech;
};

void AssetsTest::initTestCase() {
    InitKorvelAssets();
    QVERIFY2(m_boards.load(kBoardBundleName, kDistDir), "the board bundle is missing from the program folder");
    QVERIFY2(m_speech.load(kSpeechBundleName, kDistDir), "the speech bundle is missing from the program folder");
}

void AssetsTest::bundlesAreFoundBesideTheProgramOrInItsParentFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Korvel")));
    QVERIFY(QFile::copy(QDir(kDistDir).filePath(QStringLiteral("VyxBoards02.rcc")),
                        dir.filePath(QStringLiteral("VyxBoards02.rcc"))));
    // Only the parent folder of the program folder holds the bundle.
    ResourceBundle bundle;
    QVERIFY(bundle.load(QStringLiteral("VyxBoards02"), dir.filePath(QStringLiteral("Korvel"))));
    QCOMPARE(bundle.filePath(), QFileInfo(dir.filePath(QStringLiteral("VyxBoards02.rcc"))).absoluteFilePath());
    QCOMPARE(bundle.entryPath(QStringLiteral("BoD3Maple")), QStringLiteral(":/VyxBoards02/BoD3Maple"));
    QVERIFY(!QImage(bundle.entryPath(QStringLiteral("BoD3Maple"))).isNull());
}

void AssetsTest::anInstalledCopyFindsItsBundlesWhereItWasDelivered() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The player's folder (and its parent) hold no bundle; the installation's shared folder does.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data/Korvel/game")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("share/korvel")));
    QVERIFY(QFile::copy(QDir(kDistDir).filePath(QStringLiteral("VyxBSpeech2.rcc")),
                        dir.filePath(QStringLiteral("share/korvel/VyxBSpeech2.rcc"))));
    const QString player = dir.filePath(QStringLiteral("data/Korvel/game"));
    ResourceBundle bundle;
    QVERIFY(!bundle.load(QStringLiteral("VyxBSpeech2"), player));
    ResourceBundle::SetDeliveredFolder(dir.filePath(QStringLiteral("share/korvel")));
    const bool loaded = bundle.load(QStringLiteral("VyxBSpeech2"), player);
    const QString path = bundle.filePath();
    bundle.unload();
    ResourceBundle::SetDeliveredFolder(QString());
    QVERIFY(loaded);
    QCOMPARE(path, QFileInfo(dir.filePath(QStringLiteral("share/korvel/VyxBSpeech2.rcc"))).absoluteFilePath());
    // The program folder still comes first.
    QVERIFY(QFile::copy(QDir(kDistDir).filePath(QStringLiteral("VyxBSpeech2.rcc")),
                        QDir(player).filePath(QStringLiteral("VyxBSpeech2.rcc"))));
    ResourceBundle::SetDeliveredFolder(dir.filePath(QStringLiteral("share/korvel")));
    QVERIFY(bundle.load(QStringLiteral("VyxBSpeech2"), player));
    ResourceBundle::SetDeliveredFolder(QString());
    QCOMPARE(bundle.filePath(), QFileInfo(QDir(player).filePath(QStringLiteral("VyxBSpeech2.rcc"))).absoluteFilePath());
}

void AssetsTest::aMissingBundleIsReported() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    ResourceBundle bundle;
    QVERIFY(!bundle.load(QStringLiteral("VyxBoards02"), dir.filePath(QStringLiteral("a/b"))));
    QVERIFY(!bundle.isLoaded());
    QCOMPARE(QStringLiteral("Can`t find ") + bundle.fileName(), QStringLiteral("Can`t find VyxBoards02.rcc"));
    // A file that is not a resource bundle does not register either.
    QFile junk(dir.filePath(QStringLiteral("a/b/VyxBSpeech2.rcc")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a bundle");
    junk.close();
    QVERIFY(!bundle.load(QStringLiteral("VyxBSpeech2"), dir.filePath(QStringLiteral("a/b"))));
}

void AssetsTest::boardPicturesHaveTheSizesOfTheGeometry() {
    for (int style = 0; style < kBoardStyleCount; ++style) {
        const TBoardGeometry& g = BoardGeometry(style);
        const QImage board(BoardPicturePath(style));
        QVERIFY2(!board.isNull(), qPrintable(BoardPicturePath(style)));
        QCOMPARE(board.size(), QSize(g.ImageWidth, g.ImageHeight));
        const QImage letters(BoardPicturePath(style, QStringLiteral("G")));
        const QImage digits(BoardPicturePath(style, QStringLiteral("V")));
        QVERIFY(!letters.isNull() && !digits.isNull());
        QVERIFY(
            QRect(0, 0, g.ImageWidth, g.ImageHeight).contains(QRect(QPoint(g.LettersX, g.LettersY), letters.size())));
        QVERIFY(QRect(0, 0, g.ImageWidth, g.ImageHeight).contains(QRect(QPoint(g.DigitsX, g.DigitsY), digits.size())));
        if (IsPerspectiveStyle(style)) {
            QCOMPARE(board.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);  // the transparent colour around the board
        }
    }
}

void AssetsTest::piecesLandOnDarkSquaresOfEveryBoard() {
    for (int style = 0; style < kBoardStyleCount; ++style) {
        const QImage board = QImage(BoardPicturePath(style)).convertToFormat(QImage::Format_RGB32);
        // Sample every cell where a piece is centred, then check that each sample is nearer the mean
        // of its own kind of square than the mean of the other kind.
        QColor samples[8][8];
        double dark[3] = {0, 0, 0}, light[3] = {0, 0, 0};
        for (int row = 3; row <= 10; ++row) {
            for (int col = 3; col <= 10; ++col) {
                const PixelPoint o = CellOrigin(style, row, col);
                const QColor c = MeanAround(board, o.x + 20, o.y + 20);
                samples[row - 3][col - 3] = c;
                double* sum = (row + col) % 2 == 1 ? dark : light;
                sum[0] += c.red();
                sum[1] += c.green();
                sum[2] += c.blue();
            }
        }
        const QColor darkMean(dark[0] / 32, dark[1] / 32, dark[2] / 32);
        const QColor lightMean(light[0] / 32, light[1] / 32, light[2] / 32);
        QVERIFY2(Distance(darkMean, lightMean) > 60,
                 qPrintable(QStringLiteral("style %1: squares too alike").arg(style)));
        for (int row = 3; row <= 10; ++row) {
            for (int col = 3; col <= 10; ++col) {
                const QColor c = samples[row - 3][col - 3];
                const bool isDark = (row + col) % 2 == 1;
                const bool nearerDark = Distance(c, darkMean) < Distance(c, lightMean);
                QVERIFY2(isDark == nearerDark,
                         qPrintable(QStringLiteral("style %1 cell %2,%3").arg(style).arg(row).arg(col)));
                if (isDark) {
                    // The centre of a dark square is never lighter than the light squares' mean.
                    QVERIFY(c.lightness() < lightMean.lightness());
                }
            }
        }
    }
}

void AssetsTest::labelStripsReplaceOnlyTheLabels() {
    // Drawing the strips and then the saved parts under them back restores the board exactly, and the
    // strips differ from what lies under them (they carry the other labels).
    for (int style = 0; style < kBoardStyleCount; ++style) {
        const TBoardGeometry& g = BoardGeometry(style);
        const QImage board = QImage(BoardPicturePath(style)).convertToFormat(QImage::Format_RGB32);
        const QImage letters =
            QImage(BoardPicturePath(style, QStringLiteral("G"))).convertToFormat(QImage::Format_RGB32);
        const QImage digits =
            QImage(BoardPicturePath(style, QStringLiteral("V"))).convertToFormat(QImage::Format_RGB32);
        const QImage lettersUnder = board.copy(QRect(QPoint(g.LettersX, g.LettersY), letters.size()));
        const QImage digitsUnder = board.copy(QRect(QPoint(g.DigitsX, g.DigitsY), digits.size()));
        QVERIFY2(letters != lettersUnder, qPrintable(QString::number(style)));
        QVERIFY2(digits != digitsUnder, qPrintable(QString::number(style)));
        // Outside the label glyphs the strips match the board: at least 70% of their pixels are equal.
        int same = 0;
        for (int y = 0; y < letters.height(); ++y) {
            for (int x = 0; x < letters.width(); ++x) {
                same += letters.pixel(x, y) == lettersUnder.pixel(x, y);
            }
        }
        QVERIFY2(same > 0.7 * letters.width() * letters.height(), qPrintable(QString::number(style)));
    }
}

void AssetsTest::piecesHaveTheirSizes() {
    for (int set = 0; set < 4; ++set) {
        for (bool first : {true, false}) {
            for (bool king : {false, true}) {
                for (bool small : {false, true}) {
                    const QImage piece(PiecePath(set, first, king, small));
                    QVERIFY2(!piece.isNull(), qPrintable(PiecePath(set, first, king, small)));
                    QCOMPARE(piece.size(), small ? QSize(25, 25) : QSize(40, 40));
                    QVERIFY(piece.hasAlphaChannel());
                    QCOMPARE(qAlpha(piece.pixel(0, 0)), 0);
                }
            }
        }
    }
    QCOMPARE(PiecePath(3, true, true, true), QStringLiteral(":/pieces/G1DamkaBSm"));
    // The pieces of sets 1 and 2 stand on perspective boards, whose squares are redrawn 40 x 32 from
    // row 4: nothing of them may lie above or below that band.
    for (int set : {1, 2}) {
        for (bool king : {false, true}) {
            const QImage piece(PiecePath(set, false, king, false));
            for (int x = 0; x < 40; ++x) {
                for (int y : {0, 1, 2, 3, 36, 37, 38, 39}) {
                    QVERIFY2(qAlpha(piece.pixel(x, y)) == 0,
                             qPrintable(QStringLiteral("set %1 at %2,%3").arg(set).arg(x).arg(y)));
                }
            }
        }
    }
}

void AssetsTest::picturesHaveTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("FonB") << QStringLiteral("FonB") << QSize(900, 600);
    QTest::newRow("FonG") << QStringLiteral("FonG") << QSize(900, 600);
    for (int language = 0; language < 4; ++language) {
        for (bool yellow : {false, true}) {
            const QString name = CaptionPictureName(language, yellow);
            QTest::newRow(qPrintable(name)) << name << QSize(600, 60);
        }
    }
    for (const char* icon : {"Earth48", "GChat048", "Android", "Account48", "Stat48", "WTour48", "Help48", "Store48",
                             "Windows", "Attention48"}) {
        QTest::newRow(icon) << QString::fromLatin1(icon) << QSize(48, 48);
    }
    for (const char* lamp : {"LampR24", "LampY24", "LampG24"}) {
        QTest::newRow(lamp) << QString::fromLatin1(lamp) << QSize(24, 24);
    }
    QTest::newRow("FaceMan16") << QStringLiteral("FaceMan16") << QSize(16, 16);
    QTest::newRow("FaceWoman16") << QStringLiteral("FaceWoman16") << QSize(16, 16);
    QTest::newRow("CURSOR1") << QStringLiteral("CURSOR1") << QSize(32, 32);
    QTest::newRow("AdvButR") << QStringLiteral("AdvButR") << QSize(51, 51);
    QTest::newRow("AdvButG") << QStringLiteral("AdvButG") << QSize(51, 51);
    QTest::newRow("GSvitokBg") << QStringLiteral("GSvitokBg") << QSize(630, 500);
    QTest::newRow("BGAccount") << QStringLiteral("BGAccount") << QSize(730, 610);
    QTest::newRow("GVyxs128") << QStringLiteral("GVyxs128") << QSize(128, 128);
    QTest::newRow("GVyxsT128") << QStringLiteral("GVyxsT128") << QSize(128, 128);
    QTest::newRow("GAcFrame") << QStringLiteral("GAcFrame") << QSize(240, 290);
    QTest::newRow("GAcNoM") << QStringLiteral("GAcNoM") << QSize(200, 250);
    QTest::newRow("GAcNoF") << QStringLiteral("GAcNoF") << QSize(200, 250);
    for (const char* icon :
         {"GAcName1", "GAcName2", "GAcAbout", "GAcTelephone", "GAcEMail", "GAcWebSite", "GAcSkype", "GAcOK", "GAcVK",
          "GAcTelegram", "GAcFaceBook", "GAcTwitter", "GAcInstagramm", "GAcYouTube"}) {
        QTest::newRow(icon) << QString::fromLatin1(icon) << QSize(32, 32);
    }
    QTest::newRow("Logo") << QStringLiteral("Logo") << QSize(72, 72);
}

void AssetsTest::picturesHaveTheirSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image(PicturePath(name));
    QVERIFY2(!image.isNull(), qPrintable(PicturePath(name)));
    QCOMPARE(image.size(), size);
}

void AssetsTest::flagsCoverEveryCountryEntry() {
    const int entries[] = {49, 52, 36, 15, 24, 55};
    for (int continent = 1; continent <= 6; ++continent) {
        for (int n = 0; n < entries[continent - 1]; ++n) {
            const QImage flag(FlagPath(continent, n));
            QVERIFY2(!flag.isNull(), qPrintable(FlagPath(continent, n)));
            QCOMPARE(flag.size(), QSize(14, 12));
            // Every country has its own flag; only "Unknown" shows the neutral picture.
            if (n > 0) QVERIFY2(flag != QImage(FlagPath(continent, 0)), qPrintable(FlagPath(continent, n)));
            for (int y = 0; y < 12; ++y) {
                for (int x = 0; x < 14; ++x) {
                    const QRgb c = flag.pixel(x, y);
                    QVERIFY(!(qAlpha(c) == 255 && (c & 0xFFFFFF) == 0xFF0000));  // pure red is the picker's hole
                }
            }
        }
        QVERIFY(!QFile::exists(FlagPath(continent, entries[continent - 1])));
    }
}

void AssetsTest::soundsAreAudible() {
    for (const QString& soundName : kSoundNames) {
        const QByteArray nameBytes = soundName.toLatin1();
        const char* name = nameBytes.constData();
        const WavInfo info = ReadWav(SoundPath(soundName));
        QVERIFY2(info.ok, name);
        QVERIFY2(info.peak > 0.2, name);
        QVERIFY2(info.seconds > 0.05 && info.seconds < 10, name);
        // The outputs drop the first milliseconds and the last tenth of a second of a stream: every clip
        // but the rain loop brings its own silence, so its sound is heard whole.
        if (soundName != kSoundRain) {
            QVERIFY2(info.leadSilence >= 0.025 && info.tailSilence >= 0.14, name);
        }
    }
    const WavInfo click = ReadWav(SoundPath(kSoundStep));
    QVERIFY(click.audible() > 0.1 && click.audible() < 0.3);  // a step is a short click, heard whole
    QVERIFY(ReadWav(SoundPath(kSoundRain)).seconds >= 4);
}

void AssetsTest::everyNameOfTheTableIsThere() {
    for (const QString& name : kPictureNames) QVERIFY2(!QImage(PicturePath(name)).isNull(), qPrintable(name));
    for (const QString& name : kAnimationNames) QVERIFY2(!QImage(AnimationPath(name)).isNull(), qPrintable(name));
    for (const QString& name : kSoundNames) QVERIFY2(QFile::exists(SoundPath(name)), qPrintable(name));
}

void AssetsTest::everyDarkSquareIsSpokenInEveryLanguage() {
    int clips = 0;
    for (int language = 0; language < 4; ++language) {
        for (int set = 1; set <= 2; ++set) {
            for (char letter = 'A'; letter <= 'H'; ++letter) {
                for (int digit = 1; digit <= 8; ++digit) {
                    const bool dark = (letter - 'A' + digit - 1) % 2 == 0;  // A1, C1, ..., H8
                    const QString name = SpeechClipName(language, set, QLatin1Char(letter) + QString::number(digit));
                    const WavInfo info = ReadWav(SpeechClipPath(name));
                    if (!dark) {
                        QVERIFY2(!info.ok, qPrintable(name));
                        continue;
                    }
                    QVERIFY2(info.ok, qPrintable(name));
                    QVERIFY2(info.peak > 0.5, qPrintable(name));
                    QVERIFY2(info.audible() > 0.2 && info.audible() < 1.6, qPrintable(name));
                    QVERIFY2(info.leadSilence >= 0.025 && info.tailSilence >= 0.14, qPrintable(name));
                    ++clips;
                }
            }
        }
    }
    QCOMPARE(clips, 4 * 2 * 32);
    QCOMPARE(SpeechClipName(3, 1, QStringLiteral("C3")), QStringLiteral("WFraF1C3"));
}

void AssetsTest::animationsHaveTheirFramesAndStops_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rest");
    QTest::addColumn<int>("raised");
    QTest::addColumn<int>("restAgain");  // another frame that must look at rest, or -1
    QTest::newRow("GRose") << QStringLiteral("GRose") << 0 << 10 << -1;
    QTest::newRow("GExit") << QStringLiteral("GExit") << 7 << 3 << -1;
    QTest::newRow("GOptions") << QStringLiteral("GOptions") << 5 << 2 << -1;
    for (const char* pop : {"GPopR", "GPopW", "GPopB", "GPopF", "GPopY"}) {
        QTest::newRow(pop) << QString::fromLatin1(pop) << 0 << 4 << 8;
    }
    QTest::newRow("GPCL") << QStringLiteral("GPCL") << 5 << 11 << -1;
    QTest::newRow("GPCR") << QStringLiteral("GPCR") << 5 << 11 << -1;
    QTest::newRow("GSafeMSm") << QStringLiteral("GSafeMSm") << 0 << 10 << 14;
    QTest::newRow("GLarezR") << QStringLiteral("GLarezR") << 0 << 8 << -1;
    QTest::newRow("GWin") << QStringLiteral("GWin") << 0 << 14 << -1;
    QTest::newRow("GWon") << QStringLiteral("GWon") << 0 << 14 << -1;
    QTest::newRow("GSafeMBg") << QStringLiteral("GSafeMBg") << 0 << 10 << -1;
    QTest::newRow("GSafeEBg") << QStringLiteral("GSafeEBg") << 0 << 10 << -1;
    for (const char* loop : {"GWindow", "GKamin", "GExit2", "GBack", "GZnak1", "GZnak2", "GWelcome", "GOptionsSm",
                             "GFEng", "GFRus", "GFDeu", "GFFra", "StarR0", "StarY0", "StarG0", "GVyxsGIF", "GHand"}) {
        QTest::newRow(loop) << QString::fromLatin1(loop) << -1 << -1 << -1;
    }
}

void AssetsTest::animationsHaveTheirFramesAndStops() {
    QFETCH(QString, name);
    QFETCH(int, rest);
    QFETCH(int, raised);
    QFETCH(int, restAgain);
    FramePlayer player;
    QVERIFY2(player.load(name), qPrintable(name));
    QVERIFY(player.frameCount() >= 15);
    QCOMPARE(player.size(), player.frameSize());
    QVERIFY(player.frameDelay(0) >= 20);
    // A still frame would make a dead animation.
    bool moves = false;
    for (int f = 1; f < player.frameCount(); ++f) {
        moves = moves || player.frame(f) != player.frame(0);
    }
    QVERIFY(moves);
    if (rest >= 0) {
        QVERIFY(player.frame(rest) != player.frame(raised));
    }
    if (restAgain >= 0) {
        QCOMPARE(player.frame(restAgain), player.frame(rest));
    }
}

void AssetsTest::framePlayerPlaysToAFrameAndStops() {
    FramePlayer player;
    QVERIFY(player.load(QStringLiteral("GExit")));
    player.setCurrentFrame(7);
    QSignalSpy changed(&player, &FramePlayer::frameChanged);
    QSignalSpy stopped(&player, &FramePlayer::stopped);
    player.playTo(3);  // from the rest frame 7 through the end of the strip to the raised frame 3
    QVERIFY(player.isAnimating());
    while (player.isAnimating()) {
        player.advance();
    }
    QCOMPARE(player.currentFrame(), 3);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(changed.count(), player.frameCount() - 7 + 3);
    QCOMPARE(changed.last().first().toInt(), 3);
    // Playing to the frame already shown while stopped does nothing.
    player.playTo(3);
    QVERIFY(!player.isAnimating());
}

void AssetsTest::framePlayerPlaysOnceOrInALoop() {
    FramePlayer player;
    QVERIFY(player.load(QStringLiteral("GKamin")));
    const int last = player.frameCount() - 1;
    player.setLoop(false);
    player.start();
    for (int i = 0; i < last && player.isAnimating(); ++i) {
        player.advance();
    }
    QVERIFY(!player.isAnimating());
    QCOMPARE(player.currentFrame(), last);
    player.setLoop(true);
    player.start();  // from the last frame on, wrapping
    player.advance();
    QCOMPARE(player.currentFrame(), 0);
    QVERIFY(player.isAnimating());
    player.stop();
    QVERIFY(!player.isAnimating());
    QVERIFY(!player.load(QStringLiteral("NoSuchAnimation")));
    QCOMPARE(player.frameCount(), 0);
}

QTEST_MAIN(AssetsTest)
#include "AssetsTest.moc"
