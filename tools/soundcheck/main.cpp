// korvel-soundcheck MONITOR [PROGRAM-FOLDER [SOUNDS-FOLDER]]
//
// Plays the short clips of the game (the move click, the capture knock and spoken squares in the four
// languages) one after another through `Sound`, exactly as the game does, while `parec` records the
// PulseAudio source MONITOR (the monitor of the sink the program plays to). The recording is cut into
// sounds at the pauses between the clips, and each recorded sound must last as long as the sound in its
// clip: a clip whose end or start the output drops is reported. PROGRAM-FOLDER holds the speech bundle;
// SOUNDS-FOLDER, when given, holds the clips "WHod.wav" and "WRub.wav" to play instead of the program's own
// (to compare other versions of the clips).
// Prints one line per clip; the exit status is 0 when every clip was heard whole.

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "KorvelAssets.h"
#include "presentation/ResourceBundle.h"
#include "presentation/media/Sound.h"
#include "presentation/media/SoundResources.h"
#include "presentation/media/WavClip.h"

namespace {

using korvel::ResourcePath;

constexpr int kRecordRate = 44100;
// A level above this counts as sound (about -40 dB of full scale).
constexpr double kSoundLevel = 0.01;
// Clips are played this far apart; a silence this long inside the recording separates two clips.
constexpr int kPauseMs = 700;
constexpr int kSeparatingSilenceMs = 350;
// A recorded sound may be this much shorter than its clip's sound (the level crossing of a fading end).
constexpr int kToleranceMs = 15;

struct Clip {
    QString label;
    QString name;
    QString path;
    std::optional<korvel::Language> language;  // a spoken square: its language, set and square
    int clipSet = 0;
    std::string square;
};

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The length of the sound in a clip, from its first to its last sample above the level, in ms.
std::optional<int> SoundLengthMs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::optional<korvel::WavInfo> info = korvel::ReadWavInfo(bytes);
    if (!info || info->bitsPerSample != 16 || info->channels != 1) return std::nullopt;
    const qsizetype samples = info->dataSize / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < samples; ++i) {
        const double v = std::abs(qFromLittleEndian<qint16>(bytes.constData() + info->dataOffset + 2 * i)) / 32768.0;
        if (v > kSoundLevel) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return 0;
    return static_cast<int>(std::lround(1000.0 * static_cast<double>(last - first + 1) / info->sampleRate));
}

// The sounds of a mono 16-bit recording: [start, end) in ms, split at silences of kSeparatingSilenceMs.
std::vector<std::pair<int, int>> SoundsIn(const QByteArray& raw) {
    std::vector<std::pair<int, int>> sounds;
    const qsizetype samples = raw.size() / 2;
    const qsizetype gap = kRecordRate * kSeparatingSilenceMs / 1000;
    qsizetype start = -1, last = -1;
    for (qsizetype i = 0; i < samples; ++i) {
        const double v = std::abs(qFromLittleEndian<qint16>(raw.constData() + 2 * i)) / 32768.0;
        if (v <= kSoundLevel) continue;
        if (start >= 0 && i - last > gap) {
            sounds.emplace_back(static_cast<int>(1000 * start / kRecordRate),
                                static_cast<int>(1000 * (last + 1) / kRecordRate));
            start = -1;
        }
        if (start < 0) start = i;
        last = i;
    }
    if (start >= 0) {
        sounds.emplace_back(static_cast<int>(1000 * start / kRecordRate),
                            static_cast<int>(1000 * (last + 1) / kRecordRate));
    }
    return sounds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: korvel-soundcheck MONITOR-SOURCE [PROGRAM-FOLDER [SOUNDS-FOLDER]]\n");
        return 2;
    }
    korvel::InitKorvelAssets();
    korvel::ResourceBundle speech;
    const bool haveSpeech = speech.load(QStringLiteral("VyxBSpeech2"), args.value(2));

    korvel::SoundSources sources;
    QTemporaryDir copies;
    if (args.size() > 3) {
        // `Sound` reads its clips by name, without an extension.
        sources.sounds = copies.path() + QLatin1Char('/');
        for (const char* name : {"WHod", "WRub"})
            QFile::copy(args[3] + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".wav"),
                        sources.sounds + QLatin1String(name));
    }
    std::vector<Clip> clips;
    for (const char* name : {"WHod", "WRub", "WHod"}) {
        const QString n = QString::fromLatin1(name);
        clips.push_back({n == QStringLiteral("WRub") ? QStringLiteral("capture knock") : QStringLiteral("move click"),
                         n,
                         ResourcePath(sources.sounds, n),
                         std::nullopt,
                         0,
                         {}});
    }
    if (haveSpeech) {
        const struct {
            korvel::Language language;
            int clipSet;
            const char* square;
        } spoken[] = {{korvel::Language::English, 1, "C3"},
                      {korvel::Language::Russian, 2, "E5"},
                      {korvel::Language::German, 1, "A1"},
                      {korvel::Language::French, 2, "H8"}};
        for (const auto& s : spoken) {
            const QString n = QString::fromStdString(korvel::VoiceClipName(s.language, s.clipSet, s.square));
            clips.push_back({QStringLiteral("spoken square"), n, ResourcePath(korvel::kSpeechResourcePrefix, n),
                             s.language, s.clipSet, s.square});
        }
    }

    QProcess recorder;
    QByteArray recording;
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput,
                     [&] { recording += recorder.readAllStandardOutput(); });
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("-d"), args[1], QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                    QStringLiteral("--rate=%1").arg(kRecordRate), QStringLiteral("--channels=1"),
                    QStringLiteral("--latency-msec=20")});
    if (!recorder.waitForStarted(3000)) {
        std::fprintf(stderr, "parec did not start\n");
        return 2;
    }
    // The clips start once the recorder delivers: half a second of the sink's silence has arrived.
    for (int i = 0; i < 100 && recording.size() < kRecordRate; ++i) Wait(50);
    if (recording.size() < kRecordRate) {
        std::fprintf(stderr, "parec records nothing from %s\n", qPrintable(args[1]));
        return 2;
    }

    korvel::Sound sound(sources);
    for (const Clip& clip : clips) {
        if (clip.language) {
            sound.SpeakSquare(*clip.language, clip.clipSet, clip.square, true);
        } else {
            sound.PlaySoundNamed(clip.name, true);
        }
        Wait(kPauseMs);
    }
    Wait(500);
    recorder.terminate();
    recorder.waitForFinished(3000);
    recording += recorder.readAllStandardOutput();

    if (const QString keep = qEnvironmentVariable("KORVEL_SOUNDCHECK_RECORDING"); !keep.isEmpty()) {
        // The raw recording (mono, 16 bit, 44.1 kHz), to listen to or to look at.
        QFile out(keep);
        if (out.open(QIODevice::WriteOnly)) out.write(recording);
    }
    const auto sounds = SoundsIn(recording);
    bool ok = sounds.size() == clips.size();
    if (!ok) {
        std::printf("%zu sounds recorded for %zu clips:", sounds.size(), clips.size());
        for (const auto& [start, end] : sounds) std::printf(" %d..%d ms", start, end);
        std::printf("\n");
    }
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::optional<int> expected = SoundLengthMs(clips[i].path);
        const int recorded = i < sounds.size() ? sounds[i].second - sounds[i].first : 0;
        const bool whole = expected && recorded >= *expected - kToleranceMs;
        ok = ok && whole;
        std::printf("%-9s %-14s %4d ms in the clip, %4d ms heard: %s\n", qPrintable(clips[i].name),
                    qPrintable(clips[i].label), expected.value_or(-1), recorded, whole ? "whole" : "CUT");
    }
    return ok ? 0 : 1;
}
