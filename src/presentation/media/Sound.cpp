#include "presentation/media/Sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <array>
#include <utility>

#include "presentation/AssetNames.h"
#include "presentation/media/LoopingPcmDevice.h"
#include "presentation/media/SoundResources.h"
#include "presentation/media/WavClip.h"

namespace korvel {
namespace {

bool HaveAudioOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

QByteArray ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QUrl SourceUrl(const QString& path) {
    if (path.startsWith(QLatin1Char(':'))) {
        return QUrl(QStringLiteral("qrc") + path);
    }
    return QUrl::fromLocalFile(path);
}

QAudioFormat::SampleFormat SampleFormatOf(const WavInfo& info) {
    if (info.formatTag == 1) {
        switch (info.bitsPerSample) {
            case 8: return QAudioFormat::UInt8;
            case 16: return QAudioFormat::Int16;
            case 32: return QAudioFormat::Int32;
            default: break;
        }
    }
    if (info.formatTag == 3 && info.bitsPerSample == 32) {
        return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

}  // namespace

std::string VoiceClipName(Language language, int clipSet, std::string_view squareName) {
    static constexpr std::array<std::string_view, kLanguageCount> kSpeakers = {"EngM", "RusM", "DeuM", "FraF"};
    std::string name = "W";
    name += kSpeakers[static_cast<std::size_t>(LanguageIndex(language))];
    name += std::to_string(clipSet);
    name += squareName;
    return name;
}

Sound::Sound(SoundSources sources, QObject* parent) : QObject(parent), m_sources(std::move(sources)) {}

Sound::~Sound() {
    if (m_rainSink != nullptr) {
        m_rainSink->stop();
    }
}

void Sound::setRainOn(bool on) {
    m_rainOn = on;
    if (!on) {
        RainSound(false);
    }
}

bool Sound::PlaySoundNamed(const QString& name, bool wait) {
    if (!m_soundOn) {
        return false;
    }
    return PlayClip(ResourcePath(m_sources.sounds, name), wait);
}

bool Sound::SpeakSquare(Language language, int clipSet, std::string_view squareName, bool wait) {
    if (!m_voiceOn) {
        return false;
    }
    const QString clipName = QString::fromStdString(VoiceClipName(language, clipSet, squareName));
    return PlayClip(ResourcePath(m_sources.speech, clipName), wait);
}

Sound::Clip* Sound::FindClip(const QString& resourcePath) {
    auto found = m_clips.find(resourcePath);
    if (found == m_clips.end()) {
        // Misses are not remembered: the speech bundle may be registered later.
        const std::optional<WavInfo> info = ReadWavInfo(ReadResource(resourcePath));
        if (!info) {
            return nullptr;
        }
        found = m_clips.insert(resourcePath, Clip{info->durationMs, nullptr});
    }
    Clip& clip = found.value();
    if (clip.effect.isNull() && (m_playWithoutDevice || HaveAudioOutput())) {
        clip.effect = new QSoundEffect(this);
        clip.effect->setSource(SourceUrl(resourcePath));
    }
    return &clip;
}

bool Sound::PlayClip(const QString& resourcePath, bool wait) {
    const Clip* clip = FindClip(resourcePath);
    if (clip == nullptr) {
        return false;
    }
    // Copies: a nested play during the wait may add clips and move the table's entries.
    const QPointer<QSoundEffect> effect = clip->effect;
    const int durationMs = clip->durationMs;
    if (effect) {
        effect->play();
    }
    if (wait) {
        WaitForClip(effect, durationMs);
    }
    return true;
}

void Sound::WaitForClip(QSoundEffect* effect, int durationMs) {
    if (durationMs <= 0) {
        return;
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    int boundMs = durationMs;
    if (effect != nullptr) {
        // A real output reports the end; the bound only guards against one that never does.
        boundMs += kWaitMarginMs;
        const QPointer<QSoundEffect> watched = effect;
        connect(effect, &QSoundEffect::playingChanged, &loop, [&loop, watched] {
            if (!watched || !watched->isPlaying()) {
                loop.quit();
            }
        });
        connect(effect, &QSoundEffect::statusChanged, &loop, [&loop, watched] {
            if (!watched || watched->status() == QSoundEffect::Error) {
                loop.quit();
            }
        });
        connect(effect, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    limit.start(boundMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool Sound::OpenRainStream() {
    if (m_rainSink != nullptr) {
        return true;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return false;
    }
    const QByteArray bytes = ReadResource(ResourcePath(m_sources.sounds, kSoundRain));
    const std::optional<WavInfo> info = ReadWavInfo(bytes);
    if (!info || SampleFormatOf(*info) == QAudioFormat::Unknown || info->dataSize == 0) {
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(info->sampleRate);
    format.setChannelCount(info->channels);
    format.setSampleFormat(SampleFormatOf(*info));
    m_rainStream = new LoopingPcmDevice(bytes.mid(info->dataOffset, info->dataSize), info->blockAlign, this);
    m_rainStream->open(QIODevice::ReadOnly);
    m_rainSink = new QAudioSink(device, format, this);
    m_rainSink->setVolume(kRainVolume);
    return true;
}

void Sound::RainSound(bool on) {
    if (on) {
        if (!m_rainOn || m_rainPlaying) {
            return;
        }
        m_rainPlaying = true;
        if (!OpenRainStream()) {
            return;
        }
        if (m_rainSink->state() == QAudio::SuspendedState) {
            m_rainSink->resume();
        } else {
            m_rainSink->start(m_rainStream);
        }
        return;
    }
    if (!m_rainPlaying) {
        return;
    }
    m_rainPlaying = false;
    if (m_rainSink != nullptr) {
        // Suspending keeps the stream where it is, so the next start resumes the rain there.
        m_rainSink->suspend();
    }
}

}  // namespace korvel
