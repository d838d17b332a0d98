#pragma once
// Where every picture, animation and sound lives among the program's resources and the two resource
// bundles. The program's own resources (compiled in from the `korvel_assets` library; call
// `InitKorvelAssets()` once at start-up) hold pictures under ":/img/", animations under ":/anim/", sounds
// under ":/snd/", pieces under ":/pieces/", the own boards of styles 0 and 7 under ":/boards/" and the
// 14 x 12 flags under ":/flags/". The board bundle "VyxBoards02.rcc" appears under ":/VyxBoards02/" and the
// speech bundle "VyxBSpeech2.rcc" under ":/VyxBSpeech2/" once `ResourceBundle` has registered them. Each
// name is the one the game uses ("FonB", "GPopR", "WHod", "BoD3Maple", "WEngM1A1"); files carry no
// extension, their format is read from their content. The asset generator writes exactly these names: it
// refuses to finish when its pictures, animations or sounds differ from the tables below.

#include <QString>
#include <QStringList>

#include "presentation/BoardGeometry.h"

namespace korvel {

inline const QString kBoardBundleName = QStringLiteral("VyxBoards02");
inline const QString kSpeechBundleName = QStringLiteral("VyxBSpeech2");

// A picture such as "FonB", "Logo", "Earth48", "LampR24", "CAPVELEG", "CURSOR1".
inline QString PicturePath(const QString& name) { return QStringLiteral(":/img/") + name; }
// An animation such as "GPopR": a PNG frame strip, see FramePlayer.
inline QString AnimationPath(const QString& name) { return QStringLiteral(":/anim/") + name; }
// A WAV sound such as "WHod" or "SRain".
inline QString SoundPath(const QString& name) { return QStringLiteral(":/snd/") + name; }

// The sounds, by what they mean.
inline const QString kSoundStep = QStringLiteral("WHod");
inline const QString kSoundCapture = QStringLiteral("WRub");
inline const QString kSoundWon = QStringLiteral("WWin");
inline const QString kSoundLost = QStringLiteral("WBad");
inline const QString kSoundTopTenIn = QStringLiteral("STop10Y");
inline const QString kSoundTopTenOut = QStringLiteral("STop10N");
inline const QString kSoundMessage = QStringLiteral("SMessage");
inline const QString kSoundAbout = QStringLiteral("WAbout");
inline const QString kSoundRain = QStringLiteral("SRain");  // the looping rain of the menu screen
inline const QStringList kSoundNames = {kSoundStep,      kSoundCapture, kSoundWon,   kSoundLost, kSoundTopTenIn,
                                        kSoundTopTenOut, kSoundMessage, kSoundAbout, kSoundRain};

// Every animation under ":/anim/".
inline const QStringList kAnimationNames = {
    QStringLiteral("GBack"),    QStringLiteral("GExit"),    QStringLiteral("GExit2"),   QStringLiteral("GFDeu"),
    QStringLiteral("GFEng"),    QStringLiteral("GFFra"),    QStringLiteral("GFRus"),    QStringLiteral("GHand"),
    QStringLiteral("GKamin"),   QStringLiteral("GLarezR"),  QStringLiteral("GOptions"), QStringLiteral("GOptionsSm"),
    QStringLiteral("GPCL"),     QStringLiteral("GPCR"),     QStringLiteral("GPopB"),    QStringLiteral("GPopF"),
    QStringLiteral("GPopR"),    QStringLiteral("GPopW"),    QStringLiteral("GPopY"),    QStringLiteral("GRose"),
    QStringLiteral("GSafeEBg"), QStringLiteral("GSafeMBg"), QStringLiteral("GSafeMSm"), QStringLiteral("GVyxsGIF"),
    QStringLiteral("GWelcome"), QStringLiteral("GWin"),     QStringLiteral("GWindow"),  QStringLiteral("GWon"),
    QStringLiteral("GZnak1"),   QStringLiteral("GZnak2"),   QStringLiteral("StarG0"),   QStringLiteral("StarR0"),
    QStringLiteral("StarY0")};

// Every picture under ":/img/" (the captions are named by `CaptionPictureName`).
inline const QStringList kPictureNames = {
    QStringLiteral("Account48"),     QStringLiteral("AdvButG"),     QStringLiteral("AdvButR"),
    QStringLiteral("Android"),       QStringLiteral("Attention48"), QStringLiteral("BGAccount"),
    QStringLiteral("CAPVELDG"),      QStringLiteral("CAPVELDY"),    QStringLiteral("CAPVELEG"),
    QStringLiteral("CAPVELEY"),      QStringLiteral("CAPVELFG"),    QStringLiteral("CAPVELFY"),
    QStringLiteral("CAPVELRG"),      QStringLiteral("CAPVELRY"),    QStringLiteral("CURSOR1"),
    QStringLiteral("Earth48"),       QStringLiteral("FaceMan16"),   QStringLiteral("FaceWoman16"),
    QStringLiteral("FonB"),          QStringLiteral("FonG"),        QStringLiteral("GAcAbout"),
    QStringLiteral("GAcEMail"),      QStringLiteral("GAcFaceBook"), QStringLiteral("GAcFrame"),
    QStringLiteral("GAcInstagramm"), QStringLiteral("GAcName1"),    QStringLiteral("GAcName2"),
    QStringLiteral("GAcNoF"),        QStringLiteral("GAcNoM"),      QStringLiteral("GAcOK"),
    QStringLiteral("GAcSkype"),      QStringLiteral("GAcTelegram"), QStringLiteral("GAcTelephone"),
    QStringLiteral("GAcTwitter"),    QStringLiteral("GAcVK"),       QStringLiteral("GAcWebSite"),
    QStringLiteral("GAcYouTube"),    QStringLiteral("GChat048"),    QStringLiteral("GSvitokBg"),
    QStringLiteral("GVyxs128"),      QStringLiteral("GVyxsT128"),   QStringLiteral("Help48"),
    QStringLiteral("LampG24"),       QStringLiteral("LampR24"),     QStringLiteral("LampY24"),
    QStringLiteral("Logo"),          QStringLiteral("Sprite1"),     QStringLiteral("Sprite2"),
    QStringLiteral("Stat48"),        QStringLiteral("Store48"),     QStringLiteral("WTour48"),
    QStringLiteral("Windows")};

// The caption picture: "CAPVEL" + E/R/D/F for `Language` 0..3 + "Y" (red-yellow menu screen) or "G".
inline QString CaptionPictureName(int language, bool yellow) {
    static const char kLetters[] = "ERDF";
    const int i = language >= 0 && language < 4 ? language : 0;
    return QStringLiteral("CAPVEL") + QLatin1Char(kLetters[i]) + (yellow ? QLatin1Char('Y') : QLatin1Char('G'));
}

// Piece images. Sets 0..2 are the program's own images "P<set>Check<colour>" / "P<set>Damka<colour>"
// (colour A the first mover, B the second mover), set 3 the PNG pictures "G1CheckB", "G1DamkaB" (first
// mover), "G1CheckR", "G1DamkaR" (second mover). The small 25 x 25 images of the pieces strip append "Sm".
inline QString PieceName(int set, bool firstMover, bool king, bool small) {
    QString name;
    if (set == 3) {
        name = QStringLiteral("G1") + (king ? QStringLiteral("Damka") : QStringLiteral("Check")) +
               (firstMover ? QLatin1Char('B') : QLatin1Char('R'));
    } else {
        const int s = set >= 0 && set <= 2 ? set : 0;
        name = QLatin1Char('P') + QString::number(s) + (king ? QStringLiteral("Damka") : QStringLiteral("Check")) +
               (firstMover ? QLatin1Char('A') : QLatin1Char('B'));
    }
    return small ? name + QStringLiteral("Sm") : name;
}
inline QString PiecePath(int set, bool firstMover, bool king, bool small) {
    return QStringLiteral(":/pieces/") + PieceName(set, firstMover, king, small);
}

// A board picture of a style: suffix "" for the board, "V" for the digits strip, "G" for the letters strip
// of the reversed orientation. Styles 0 and 7 come from the program, the others from the board bundle.
inline QString BoardPicturePath(int style, const QString& suffix = QString()) {
    const QString name = QString::fromLatin1(BoardPictureName(style)) + suffix;
    if (IsOwnBoardStyle(style)) {
        return QStringLiteral(":/boards/") + name;
    }
    return QStringLiteral(":/") + kBoardBundleName + QLatin1Char('/') + name;
}

// A spoken square: "W" + "EngM"/"RusM"/"DeuM"/"FraF" for `Language` 0..3 + "1" (the square a piece
// leaves) or "2" (the square it reaches) + the square's name such as "C3".
inline QString SpeechClipName(int language, int clipSet, const QString& square) {
    static const char* const kCodes[] = {"EngM", "RusM", "DeuM", "FraF"};
    const int i = language >= 0 && language < 4 ? language : 0;
    return QLatin1Char('W') + QLatin1String(kCodes[i]) + QString::number(clipSet == 1 ? 1 : 2) + square;
}
inline QString SpeechClipPath(const QString& clipName) {
    return QStringLiteral(":/") + kSpeechBundleName + QLatin1Char('/') + clipName;
}

// The 14 x 12 flag of entry `number` of continent `continent` (1..6): ":/flags/1-001". Entry 0 is the
// picture for "Unknown".
inline QString FlagPath(int continent, int number) {
    return QStringLiteral(":/flags/%1-%2").arg(continent).arg(number, 3, 10, QLatin1Char('0'));
}

}  // namespace korvel
